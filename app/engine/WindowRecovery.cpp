#include "WindowRecovery.h"

#include "JournalRecovery.h"

#include <algorithm>
#include <map>

namespace {

// Windows that had not followed a request to show or hide when the wait ran out, with the
// state asked for. The requests stay queued with their programs, in order.
std::map<HWND, bool>& PendingRequests() {
    static std::map<HWND, bool> pending;
    return pending;
}

// Whether the window's program takes messages again. Once it does, it has taken the
// request too: from then on the window is as its program keeps it (it may have hidden or
// shown it itself since).
constexpr UINT kAnswerProbeMs = 30;

bool Answers(HWND hwnd) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerProbeMs, &result) != 0;
}

bool HasFollowed(HWND hwnd, bool shown) {
    if (!IsWindow(hwnd)) return true;  // closed meanwhile: nothing left to wait for
    return ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0) == shown;
}

// How long the programs of windows still on screen after the wait are given in all to
// show that they answer, before they count as hanging.
constexpr UINT kAnswerProbe = 100;

// The program of a window answers a message; the requests queued before it have been
// handled by then. A message the system refuses to pass (an elevated program's window)
// counts as answered: that program has seen no request either.
bool ProgramAnswers(HWND hwnd, UINT timeout) {
    DWORD_PTR result = 0;
    SetLastError(ERROR_SUCCESS);
    if (SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, timeout, &result)) return true;
    return GetLastError() == ERROR_ACCESS_DENIED;
}

// A request to show (shown = true) or hide a window.
struct AskedState {
    HWND hwnd;
    bool shown;
};

// Waits as SetWindowsShown describes for windows asked before; returns the requests not
// yet followed when the wait was used up.
std::vector<AskedState> WaitUntilFollowed(const std::vector<AskedState>& asked, WindowAnswerWait& wait) {
    std::vector<AskedState> pending;
    for (const AskedState& request : asked)
        if (!HasFollowed(request.hwnd, request.shown)) pending.push_back(request);
    auto followed = [](const AskedState& request) { return HasFollowed(request.hwnd, request.shown); };
    while (!pending.empty() && wait.Remaining() > 0) {
        // A program hiding or showing its window may send this thread a message (a change
        // of the active window): it is answered, as it would be during a SendMessage.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        pending.erase(std::remove_if(pending.begin(), pending.end(), followed), pending.end());
    }
    for (const AskedState& request : asked) PendingRequests().erase(request.hwnd);
    for (const AskedState& request : pending) PendingRequests()[request.hwnd] = request.shown;
    return pending;
}

// Asks for each window through request, then waits as SetWindowsShown describes; returns
// the windows that had not followed when the wait was used up.
template <typename Request>
std::vector<HWND> RequestAndWait(const std::vector<HWND>& windows, bool shown, WindowAnswerWait& wait,
                                 Request&& request) {
    std::vector<AskedState> asked;
    asked.reserve(windows.size());
    for (HWND hwnd : windows) {
        // A window of this thread changes at once; any other is changed by its own thread.
        request(hwnd);
        asked.push_back({hwnd, shown});
    }
    std::vector<HWND> pending;
    for (const AskedState& request : WaitUntilFollowed(asked, wait)) pending.push_back(request.hwnd);
    return pending;
}

// The windows among hidden (asked to hide, not yet hidden when the wait was over) whose
// hide did not take: their program answers, and they are still on screen. Each program
// thread is asked once, and all of them within kAnswerProbe in all, so that programs
// that hang cost that much together, not each; a thread not asked in that time counts as
// hanging (its windows stay recorded and hide when it answers).
std::vector<HWND> RefusedHides(const std::vector<HWND>& hidden) {
    std::vector<HWND> refused;
    std::map<DWORD, bool> threadAnswers;
    WindowAnswerWait probe(kAnswerProbe);
    for (HWND hwnd : hidden) {
        const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
        auto known = threadAnswers.find(thread);
        if (known == threadAnswers.end()) {
            const bool answers = probe.Remaining() > 0 && ProgramAnswers(hwnd, probe.Remaining());
            known = threadAnswers.emplace(thread, answers).first;
        }
        if (!known->second || HasFollowed(hwnd, false)) continue;  // hangs, or hid meanwhile
        // Not about to hide: it is on screen and stays there.
        PendingRequests().erase(hwnd);
        refused.push_back(hwnd);
    }
    return refused;
}

// A window's style as this program last asked for it, with GetWindowLongW's signature.
LONG WINAPI StyleAsRequestedNow(HWND hwnd, int index) {
    return static_cast<LONG>(StyleAsRequested(hwnd, GetWindowLongPtrW(hwnd, index)));
}

}  // namespace

WindowAnswerWait::WindowAnswerWait(DWORD milliseconds) : deadline_(GetTickCount64() + milliseconds) {}

DWORD WindowAnswerWait::Remaining() const {
    const ULONGLONG now = GetTickCount64();
    return now >= deadline_ ? 0 : static_cast<DWORD>(deadline_ - now);
}

void SetWindowsShown(const std::vector<HWND>& windows, bool shown, WindowAnswerWait& wait) {
    RequestAndWait(windows, shown, wait, [shown](HWND hwnd) { ShowWindowAsync(hwnd, shown ? SW_SHOW : SW_HIDE); });
}

std::vector<HWND> HideWindows(const std::vector<HWND>& windows, WindowHiding& hiding, WindowAnswerWait& wait) {
    return RefusedHides(RequestAndWait(windows, false, wait, [&hiding](HWND hwnd) { hiding.RequestHide(hwnd); }));
}

std::vector<HWND> HideAndShowWindows(const std::vector<HWND>& hide, WindowHiding& hiding,
                                     const std::vector<HWND>& show, WindowAnswerWait& wait) {
    std::vector<AskedState> asked;
    asked.reserve(hide.size() + show.size());
    // Every request goes out before any is waited for: each program follows in its own
    // time, side by side with the others. Both lists run front to back (as recorded); the
    // requests go back to front. The window in front hides last, so its program hands the
    // activation on once and not once for every window it hides; the windows shown come
    // up each in front of the one before without being activated, the front one last and
    // active: the desktop comes back in the order it was left.
    for (auto hwnd = hide.rbegin(); hwnd != hide.rend(); ++hwnd) hiding.RequestHide(*hwnd);
    for (auto hwnd = show.rbegin(); hwnd != show.rend(); ++hwnd)
        ShowWindowAsync(*hwnd, hwnd + 1 == show.rend() ? SW_SHOW : SW_SHOWNA);
    // A window in both lists ends as the later request has it: shown. (A switch never asks
    // so: a window on screen when its desktop is left belongs to that desktop alone.)
    for (HWND hwnd : hide)
        if (std::find(show.begin(), show.end(), hwnd) == show.end()) asked.push_back({hwnd, false});
    for (HWND hwnd : show) asked.push_back({hwnd, true});
    std::vector<HWND> hidesPending;
    for (const AskedState& request : WaitUntilFollowed(asked, wait))
        if (!request.shown) hidesPending.push_back(request.hwnd);
    return RefusedHides(hidesPending);
}

LONG_PTR StyleAsRequested(HWND hwnd, LONG_PTR style) {
    auto& requests = PendingRequests();
    auto request = requests.find(hwnd);
    if (request == requests.end()) return style;
    const bool visible = (style & WS_VISIBLE) != 0;
    if (visible == request->second) {
        requests.erase(request);  // followed meanwhile
        return style;
    }
    if (Answers(hwnd)) {
        // Its program has taken every request by now: the style read before may show a
        // state between two of them (shown again on the way to its last hide).
        requests.erase(request);
        return GetWindowLongPtrW(hwnd, GWL_STYLE);
    }
    return request->second ? (style | WS_VISIBLE) : (style & ~static_cast<LONG_PTR>(WS_VISIBLE));
}

bool StillTheRecordedWindow(const RecordedWindow& window) {
    if (!window.hwnd || !IsWindow(window.hwnd)) return false;
    DWORD processId = 0;
    GetWindowThreadProcessId(window.hwnd, &processId);
    return processId != 0 && processId == window.processId;
}

bool StillHiddenRecordedWindow(const RecordedWindow& window) {
    return StillTheRecordedWindow(window) &&
           (StyleAsRequested(window.hwnd, GetWindowLongPtrW(window.hwnd, GWL_STYLE)) & WS_VISIBLE) == 0;
}

int ShowJournalledWindows(const HiddenWindowsJournal& journal) {
    JournalRecoveryCalls calls;
    calls.isWindow = IsWindow;
    calls.windowThreadProcessId = GetWindowThreadProcessId;
    calls.windowStyle = StyleAsRequestedNow;
    calls.showWindowAsync = ShowWindowAsync;
    return ShowJournalledWindows(journal, calls);
}

int ShowStrandedWindows(const DesktopModel& model) {
    std::vector<HWND> stranded;
    for (int desktop = 0; desktop < kDesktopLimit; ++desktop) {
        if (desktop == model.currentDesktop) continue;
        for (const RecordedWindow& window : model.Recorded(desktop)) {
            if (StillHiddenRecordedWindow(window)) stranded.push_back(window.hwnd);
        }
    }
    WindowAnswerWait wait;
    SetWindowsShown(stranded, true, wait);
    return static_cast<int>(stranded.size());
}
