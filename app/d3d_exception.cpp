/*
 * Shows the exception's message to the user in an error box.
 */
#include "app/d3d_exception.h"

#include "platform/windows.h"

void D3DException::Show() const {
    MessageBoxA(nullptr, message.c_str(), "An Exception has Occurred!!!", MB_ICONERROR);
}
