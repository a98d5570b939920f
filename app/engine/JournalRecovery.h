#pragma once
// Bringing back the windows of a hidden windows journal through the few window-manager
// calls it takes, passed in: the program passes user32's own, the watchdog binds them only
// when it must recover, so that while it waits it imports nothing but the kernel.
#include "HiddenWindowsJournal.h"
#include "ScopedHandle.h"

#include <windows.h>

struct JournalRecoveryCalls {
    BOOL(WINAPI* isWindow)(HWND) = nullptr;
    DWORD(WINAPI* windowThreadProcessId)(HWND, LPDWORD) = nullptr;
    // GetWindowLongW's signature, asked for GWL_STYLE only.
    LONG(WINAPI* windowStyle)(HWND, int) = nullptr;
    BOOL(WINAPI* showWindowAsync)(HWND, int) = nullptr;
};

// Shows every window of the journal that still exists, still belongs to its recorded
// process and is still hidden (ShowWindowAsync: a program that hangs cannot hold up the
// others). A journalled window on screen is asked to show too, without being activated:
// the hide asked for by the program that ended may still be on its way to it. Returns how
// many hidden windows were shown.
int ShowJournalledWindows(const HiddenWindowsJournal& journal, const JournalRecoveryCalls& calls);

// user32's calls for the recovery, loaded by the library's full path in the system folder.
class LoadedWindowCalls {
public:
    LoadedWindowCalls();
    // False when the library or one of its calls could not be loaded.
    bool Loaded() const { return loaded_; }
    const JournalRecoveryCalls& Calls() const { return calls_; }

private:
    LoadedModule library_;
    JournalRecoveryCalls calls_;
    bool loaded_ = false;
};
