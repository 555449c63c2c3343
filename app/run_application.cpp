// What WinMain does with the application object.
#include "app/d3d_base_app.h"

int RunApplication(CD3DBaseApp& app, HINSTANCE instance) {
    try {
        app.Create(instance);
        app.Run();
    } catch (D3DException exception) {
        app.HandleException(exception);
    }
    return 0;
}
