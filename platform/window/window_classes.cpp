// RegisterClassA and UnregisterClassA.
#include "platform/kernel/kernel_api.h"
#include "platform/window/window_api.h"
#include "platform/window/window_registry.h"
#include "platform/window/window_seams.h"

WORD RegisterClassA(const WNDCLASSA* windowClass) {
    // These checks run before the fault seam, so an invalid call never consumes an armed
    // RegisterClass fault.
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc || !*windowClass->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (window_layer::TakeFault(wintest::WindowFault::RegisterClass)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    WORD atom = 0;
    // Atoms count up from 0xC000, one per successful registration; a duplicate leaves the counter
    // alone.
    if (!window_layer::AddClass(*windowClass, &atom)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    if (!className) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // An armed fault fires before any lookup, so even a call naming an unknown class fails with
    // ERROR_ACCESS_DENIED.
    if (window_layer::TakeFault(wintest::WindowFault::UnregisterClass)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD error = ERROR_SUCCESS;
    // RemoveClass supplies the code: ERROR_CLASS_HAS_WINDOWS while a window of the class exists,
    // ERROR_CLASS_DOES_NOT_EXIST otherwise.
    if (!window_layer::RemoveClass(className, instance, &error)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
