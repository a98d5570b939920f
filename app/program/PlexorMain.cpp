// Plexor: the tray program. PlexorApp owns its parts and runs it.
#include "CommandRequest.h"
#include "EngineLocations.h"
#include "PlexorApp.h"
#include "ProgramInstance.h"

#include <windows.h>
#include <ole2.h>

#include <optional>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    // A command ("/exit", "/switch N", ...) goes to the running copy; it starts nothing.
    if (const std::optional<int> exitCode = RunCommandLine(arguments)) return *exitCode;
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
