// The smallest program that only waits on a handle: it opens the process whose id it is
// given and waits for its end, as the watchdog waits for Plexor. The idle benchmark measures
// its private memory beside the watchdog's: the least a program of this toolchain holds
// while it waits.
//
//   wait_on_handle <process id>
#include <windows.h>

#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    const DWORD processId = static_cast<DWORD>(std::wcstoul(commandLine, nullptr, 10));
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (!process) return 2;
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    return 0;
}
