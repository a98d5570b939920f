// Idle memory of a program: starts it, lets it settle, and prints its private memory
// (the bytes only this process uses: PrivateUsage) and its working set, then the line
// "settled" and holds the program for five more seconds, so that a script can read the
// figures the system keeps elsewhere (under Wine PrivateUsage of another process reads 0:
// bench/run-idle-memory reads the Linux process's own figures then). The program is then
// asked to close (WM_CLOSE to its top-level windows) and ended if it does not, at once when
// it has no window to close.
//
//   idle_memory <settle seconds> <program> [arguments...]
// An argument "{pid}" stands for idle_memory's own process id (a program that waits on a
// process, such as wait_on_handle, waits on idle_memory's); arguments without a blank go
// unquoted.
#include "ProcessMemory.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring Argument(const std::wstring& text) {
    if (text == L"{pid}") return std::to_wstring(GetCurrentProcessId());
    return text.find(L' ') == std::wstring::npos && !text.empty() ? text : Quoted(text);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: idle_memory <settle seconds> <program> [arguments...]\n");
        return 2;
    }
    const DWORD settleMs = static_cast<DWORD>(_wtoi(argv[1])) * 1000;
    std::wstring commandLine = Quoted(argv[2]);
    for (int i = 3; i < argc; ++i) commandLine += L" " + Argument(argv[i]);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls (error %lu)\n", argv[2], GetLastError());
        return 1;
    }
    WaitForInputIdle(process.hProcess, 30000);
    Sleep(settleMs);

    const int status = PrintMemoryOf(argv[2], process.hProcess) ? 0 : 1;

    std::printf("settled\n");
    std::fflush(stdout);
    Sleep(5000);

    const DWORD closeWaitMs = AskToClose(process.dwProcessId) > 0 ? 15000 : 0;
    if (WaitForSingleObject(process.hProcess, closeWaitMs) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}
