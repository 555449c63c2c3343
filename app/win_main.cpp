// The entry point: runs the one static application object.
#include "app/d3d_base_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CD3DBaseApp* app = TheApplication();
    return app ? RunApplication(*app, instance) : 0;
}
