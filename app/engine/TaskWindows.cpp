#include "TaskWindows.h"

#include "WindowRecovery.h"

namespace {

std::wstring WindowTitle(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
    auto& windows = *reinterpret_cast<std::vector<TopLevelWindow>*>(param);
    TopLevelWindow window;
    window.hwnd = hwnd;
    // A window whose program has not yet followed a request to show or hide counts as it
    // was asked to be.
    window.style = StyleAsRequested(hwnd, GetWindowLongPtrW(hwnd, GWL_STYLE));
    if (IsTaskWindowStyle(window.style)) {
        GetWindowThreadProcessId(hwnd, &window.processId);
        window.title = WindowTitle(hwnd);
    }
    windows.push_back(std::move(window));
    return TRUE;
}

}  // namespace

bool IsTaskWindowStyle(LONG_PTR style) { return (style & kTaskWindowStyle) == kTaskWindowStyle; }

std::vector<TopLevelWindow> ListTopLevelWindows() {
    // EnumWindows takes its list in one go, so windows closing during the walk cannot
    // cut it short the way a GetWindow(GW_HWNDNEXT) chain can.
    std::vector<TopLevelWindow> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<RecordedWindow> ChooseWindowsToHide(const std::vector<TopLevelWindow>& windows, HWND mainForm,
                                                const std::vector<RecordedWindow>& pinned) {
    auto isPinned = [&](const TopLevelWindow& window) {
        for (const RecordedWindow& kept : pinned)
            if (kept.hwnd == window.hwnd && kept.processId == window.processId) return true;
        return false;
    };
    std::vector<RecordedWindow> chosen;
    for (const TopLevelWindow& window : windows) {
        if (window.hwnd == mainForm || !IsTaskWindowStyle(window.style)) continue;
        // A pinned window stays on screen on every desktop.
        if (isPinned(window)) continue;
        // Windows without a title stay visible on every desktop.
        if (window.title.empty()) continue;
        // Past the last slot a window cannot be recorded, so it is left on screen.
        if (chosen.size() == static_cast<size_t>(kWindowSlotLimit)) break;
        chosen.push_back({window.hwnd, window.processId, window.title});
    }
    return chosen;
}

std::optional<RecordedWindow> TaskWindowNow(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd) || GetAncestor(hwnd, GA_ROOT) != hwnd) return std::nullopt;
    if (!IsTaskWindowStyle(StyleAsRequested(hwnd, GetWindowLongPtrW(hwnd, GWL_STYLE)))) return std::nullopt;
    RecordedWindow window{hwnd, 0, WindowTitle(hwnd)};
    GetWindowThreadProcessId(hwnd, &window.processId);
    if (window.caption.empty() || window.processId == 0) return std::nullopt;
    return window;
}
