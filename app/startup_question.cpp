// The start-up question: full screen, windowed, or no run at all.
#include <cstdlib>

#include "app/d3d_base_app.h"

namespace {
constexpr int kExitCancelled = 5;
constexpr int kExitNoDialog = 10;
}  // namespace

BYTE CD3DBaseApp::AskFullScreen() {
    const int answer = MessageBoxA(nullptr, "Desea ejecutar en Pantalla Completa?", "Modo de Ejecuci\xF3n",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
    switch (answer) {
        case IDYES:
            return 1;
        case IDNO:
            return 0;
        case 0:
            OutputDebugStringA("No se pudo crear cuadro de dialogo");
            std::exit(kExitNoDialog);
        default:  // IDCANCEL: Cancel, Escape or the box closed
            MessageBoxA(nullptr, "Ejecuci\xF3n Abortada", "Abortar", MB_OK);
            std::exit(kExitCancelled);
    }
}
