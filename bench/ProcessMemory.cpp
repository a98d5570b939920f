/*
 * Reads another process's memory counters and prints them, and asks a process to end by posting
 * WM_CLOSE to its top-level windows. AskToClose passes a Closing record through the LPARAM of
 * EnumWindows to AskWindowToClose. That callback counts each window whose owning process matches.
 */
#include "ProcessMemory.h"

#include <psapi.h>

#include <cstdio>

namespace {

struct Closing {
    DWORD processId;
    int asked;
};

BOOL CALLBACK AskWindowToClose(HWND hwnd, LPARAM param) {
    auto& closing = *reinterpret_cast<Closing*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == closing.processId) {
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
        ++closing.asked;
    }
    // Returning TRUE keeps the enumeration going, so every top-level window is checked, not just
    // the first match.
    return TRUE;
}

}  // namespace

bool PrintMemoryOf(const wchar_t* name, HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    // The EX layout carries PrivateUsage; cb and the size passed tell the call to fill that larger
    // layout.
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
        std::printf("%ls: no memory figures (error %lu)\n", name, GetLastError());
        return false;
    }
    // A zero PrivateUsage is treated as unreadable rather than as a real figure, and the
    // working-set figures are printed either way.
    if (counters.PrivateUsage > 0)
        std::printf("%ls: PrivateUsage %.1f MB, ", name, counters.PrivateUsage / 1048576.0);
    else
        std::printf("%ls: PrivateUsage not readable from another process here, ", name);
    std::printf("working set %.1f MB, peak working set %.1f MB\n", counters.WorkingSetSize / 1048576.0,
                counters.PeakWorkingSetSize / 1048576.0);
    return true;
}

int AskToClose(DWORD processId) {
    Closing closing{processId, 0};
    EnumWindows(AskWindowToClose, reinterpret_cast<LPARAM>(&closing));
    return closing.asked;
}
