// Plexor: the tray program. PlexorApp owns its parts and runs it.
#include "EngineLocations.h"
#include "ExitRequest.h"
#include "PlexorApp.h"
#include "ProgramInstance.h"

#include <windows.h>
#include <ole2.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    // "/exit" ends the running copy (showing every hidden window) and starts nothing.
    if (IsExitRequest(arguments)) return RequestRunningCopiesToExit();
    // A second copy in the same logon session ends before it touches anything.
    ProgramInstance instance(ProgramEngineLocations().appKey);
    if (!instance.IsOnlyOne()) return 0;
    // The forms host ActiveX controls: the thread is an OLE apartment for its whole life.
    HRESULT ole = OleInitialize(nullptr);
    {
        PlexorApp app(TheSystemShellNotifyIcon(), ShellAboutActions());
        app.Run();
    }
    if (SUCCEEDED(ole)) OleUninitialize();
    return 0;
}
