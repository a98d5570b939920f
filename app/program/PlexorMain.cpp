// Plexor: the tray program. PlexorApp owns its parts and runs it.
#include "PlexorApp.h"

#include <windows.h>
#include <ole2.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The forms host ActiveX controls: the thread is an OLE apartment for its whole life.
    HRESULT ole = OleInitialize(nullptr);
    {
        PlexorApp app(TheSystemShellNotifyIcon());
        app.Run();
    }
    if (SUCCEEDED(ole)) OleUninitialize();
    return 0;
}
