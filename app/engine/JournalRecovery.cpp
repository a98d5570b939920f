#include "JournalRecovery.h"

#include "SystemText.h"

#include <string>

namespace {

template <typename Call>
bool Bind(HMODULE library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return call != nullptr;
}

}  // namespace

int ShowJournalledWindows(const HiddenWindowsJournal& journal, const JournalRecoveryCalls& calls) {
    int shown = 0;
    for (const JournalWindow& entry : journal.windows) {
        const HWND hwnd = entry.window.hwnd;
        // Still the recorded window: a handle is reused once its window closes.
        if (!hwnd || !calls.isWindow(hwnd)) continue;
        DWORD processId = 0;
        calls.windowThreadProcessId(hwnd, &processId);
        if (processId == 0 || processId != entry.window.processId) continue;
        if ((calls.windowStyle(hwnd, GWL_STYLE) & WS_VISIBLE) == 0) {
            calls.showWindowAsync(hwnd, SW_SHOW);
            ++shown;
            continue;
        }
        // On screen now, but the hide the ended program asked for may still be queued
        // with the window's program (one that is slow to answer takes it later): a show
        // queued behind it brings the window back, and changes nothing for a window that
        // stays on screen.
        calls.showWindowAsync(hwnd, SW_SHOWNA);
    }
    return shown;
}

LoadedWindowCalls::LoadedWindowCalls() {
    const std::wstring path = SystemFolderFile(L"user32.dll");
    if (path.empty()) return;
    library_.Reset(LoadLibraryExW(path.c_str(), nullptr, 0));
    if (!library_) return;
    const HMODULE library = library_.Get();
    loaded_ = Bind(library, "IsWindow", calls_.isWindow) &&
              Bind(library, "GetWindowThreadProcessId", calls_.windowThreadProcessId) &&
              Bind(library, "GetWindowLongW", calls_.windowStyle) &&
              Bind(library, "ShowWindowAsync", calls_.showWindowAsync);
}
