// The process entry point: hands over to WinMain as Windows would.
#include "platform/windows.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace {
char emptyCommandLine[] = "";
}

int main() {
    static int moduleAnchor;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&moduleAnchor);
    return WinMain(instance, nullptr, emptyCommandLine, SW_SHOW);
}
