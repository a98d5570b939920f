#include "TaskWindows.h"

#include "WindowRecovery.h"

#include <algorithm>

namespace {

// A window's title, read with one call to the system where it fits a title bar's length
// (each call about another program's window is a round trip to the window manager).
std::wstring WindowTitle(HWND hwnd) {
    constexpr int kUsualLength = 256;
    std::wstring text(kUsualLength, L'\0');
    int n = GetWindowTextW(hwnd, text.data(), kUsualLength);
    if (n >= kUsualLength - 1) {
        text.assign(static_cast<size_t>(std::max(GetWindowTextLengthW(hwnd), n)) + 1, L'\0');
        n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    }
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// A window's style as the user sees it: a window whose program has not yet followed a
// request to show or hide counts as it was asked to be, and a cloaked window as not
// visible. The only place that asks whether a window is cloaked.
LONG_PTR StyleAsSeen(HWND hwnd, const WindowCloaking& cloaking) {
    LONG_PTR style = StyleAsRequested(hwnd, GetWindowLongPtrW(hwnd, GWL_STYLE));
    if (IsTaskWindowStyle(style) && cloaking.IsCloaked(hwnd)) style &= ~static_cast<LONG_PTR>(WS_VISIBLE);
    return style;
}

struct Collection {
    const WindowCloaking& cloaking;
    std::vector<TopLevelWindow> windows;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
    auto& collection = *reinterpret_cast<Collection*>(param);
    TopLevelWindow window;
    window.hwnd = hwnd;
    window.style = StyleAsSeen(hwnd, collection.cloaking);
    if (IsTaskWindowStyle(window.style)) {
        GetWindowThreadProcessId(hwnd, &window.processId);
        window.title = WindowTitle(hwnd);
    }
    collection.windows.push_back(std::move(window));
    return TRUE;
}

}  // namespace

bool IsTaskWindowStyle(LONG_PTR style) { return (style & kTaskWindowStyle) == kTaskWindowStyle; }

std::vector<TopLevelWindow> ListTopLevelWindows(const WindowCloaking& cloaking) {
    // EnumWindows takes its list in one go, so windows closing during the walk cannot
    // cut it short the way a GetWindow(GW_HWNDNEXT) chain can.
    Collection collection{cloaking, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&collection));
    return std::move(collection.windows);
}

std::vector<RecordedWindow> ChooseWindowsToHide(const std::vector<TopLevelWindow>& windows, HWND mainForm,
                                                const std::vector<RecordedWindow>& onEveryDesktop) {
    auto isOnEveryDesktop = [&](const TopLevelWindow& window) {
        for (const RecordedWindow& kept : onEveryDesktop)
            if (kept.hwnd == window.hwnd && kept.processId == window.processId) return true;
        return false;
    };
    std::vector<RecordedWindow> chosen;
    for (const TopLevelWindow& window : windows) {
        if (window.hwnd == mainForm || !IsTaskWindowStyle(window.style)) continue;
        // A pinned window, or one that cannot be hidden, stays on screen on every desktop.
        if (isOnEveryDesktop(window)) continue;
        // Windows without a title stay visible on every desktop.
        if (window.title.empty()) continue;
        // Past the last slot a window cannot be recorded, so it is left on screen.
        if (chosen.size() == static_cast<size_t>(kWindowSlotLimit)) break;
        chosen.push_back({window.hwnd, window.processId, window.title});
    }
    return chosen;
}

std::optional<RecordedWindow> TaskWindowNow(HWND hwnd, const WindowCloaking& cloaking) {
    if (!hwnd || !IsWindow(hwnd) || GetAncestor(hwnd, GA_ROOT) != hwnd) return std::nullopt;
    if (!IsTaskWindowStyle(StyleAsSeen(hwnd, cloaking))) return std::nullopt;
    RecordedWindow window{hwnd, 0, WindowTitle(hwnd)};
    GetWindowThreadProcessId(hwnd, &window.processId);
    if (window.caption.empty() || window.processId == 0) return std::nullopt;
    return window;
}
