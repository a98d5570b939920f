/*
 * Follows window creation, destruction and showing through a WinEvent hook and applies the first
 * matching rule once per window. The static callbacks find their follower through two process-wide
 * maps, one keyed by hook handle and one by thread timer id, which each follower fills and clears
 * itself. A window made after construction is decided on its first show as a task window of
 * another process. It is queued instead while a decision runs, while the host says rules must
 * wait, or while others already wait. A 15 ms timer then retries the queue in arrival order.
 */
#include "WindowRuleFollower.h"

#include "CallbackBoundary.h"
#include "DesktopModel.h"
#include "TaskWindows.h"
#include "WindowsOnDesktops.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr FailureSite kWindowEventSite{L"OnWindowEvent", ModuleKind::ClassModule, L"WindowRuleFollower"};
constexpr FailureSite kWaitSite{L"OnWaitTimer", ModuleKind::ClassModule, L"WindowRuleFollower"};

// The followers of this process by their hook and by their thread timer: neither
// procedure gets data of its own.
std::map<HWINEVENTHOOK, WindowRuleFollower*>& Followers() {
    static std::map<HWINEVENTHOOK, WindowRuleFollower*> followers;
    return followers;
}

std::map<UINT_PTR, WindowRuleFollower*>& WaitingFollowers() {
    static std::map<UINT_PTR, WindowRuleFollower*> followers;
    return followers;
}

bool IsTopLevel(HWND window) { return GetAncestor(window, GA_PARENT) == GetDesktopWindow(); }

std::wstring ClassOf(HWND window) {
    // 257 holds the longest class name of 256 characters plus its terminator; a failed call leaves
    // the buffer zeroed and gives an empty class.
    wchar_t name[257] = {};
    GetClassNameW(window, name, 257);
    return name;
}

}  // namespace

std::wstring ProgramFileNameOf(DWORD processId) {
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    // On success length comes back as the characters written without the terminator, so the string
    // below holds exactly the path.
    if (!QueryFullProcessImageNameW(process.Get(), 0, path, &length)) return {};
    const std::wstring full(path, length);
    const size_t slash = full.find_last_of(L"\\/");
    // Keeps what follows the last separator, e.g. "C:\Tools\notepad.exe" gives "notepad.exe", the
    // form rules compare against.
    return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

WindowRuleFollower::WindowRuleFollower(std::vector<WindowRule> rules, const SystemWindows& windows,
                                       WindowRuleHost& host)
    : rules_(std::move(rules)), windows_(windows), host_(host) {
    // The windows there now belong where the user put them: no rule moves them. Only
    // windows whose creation the hook reports from here on are decided.
    hook_.Reset(SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, nullptr, OnWindowEvent, 0, 0,
                                WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
    // Only an installed hook is registered, and OnWindowEvent ignores any hook it cannot find in
    // the map.
    if (hook_) Followers()[hook_.Get()] = this;
}

WindowRuleFollower::~WindowRuleFollower() {
    if (hook_) Followers().erase(hook_.Get());
    if (waitTimer_) {
        KillTimer(nullptr, waitTimer_);
        WaitingFollowers().erase(waitTimer_);
    }
}

void WindowRuleFollower::WindowCreated(HWND window) {
    // Erasing the handle from decided_ and waiting_ lets the new window behind a reused handle be
    // decided on its own show.
    madeSinceStart_.insert(window);
    decided_.erase(window);
    std::erase(waiting_, window);
}

void WindowRuleFollower::WindowDestroyed(HWND window) {
    madeSinceStart_.erase(window);
    decided_.erase(window);
    std::erase(waiting_, window);
}

void WindowRuleFollower::WindowShown(HWND window) {
    if (!madeSinceStart_.contains(window) || decided_.contains(window) || !IsTopLevel(window)) return;
    // Shown before it has a title or a caption, it is decided when it shows as one.
    const std::optional<RecordedWindow> now = TaskWindowNow(window, windows_.cloaking);
    if (!now || now->processId == GetCurrentProcessId()) return;
    // Marked decided before the rule list is checked, so a window shown while there are no rules
    // is not decided later when rules are set.
    decided_.insert(window);
    if (rules_.empty()) return;
    // A non-empty queue also makes this window wait, so windows are decided in the order they were
    // shown.
    if (deciding_ || host_.RulesMustWait() || !waiting_.empty()) {
        waiting_.push_back(window);
        if (!waitTimer_) {
            waitTimer_ = SetTimer(nullptr, 0, kRuleWaitMs, OnWaitTimer);
            if (waitTimer_) WaitingFollowers()[waitTimer_] = this;
        }
        return;
    }
    // Decided at once, nothing has run since the look above: it is still as seen there.
    Decide(*now);
}

void WindowRuleFollower::Decide(const RecordedWindow& now) {
    deciding_ = true;
    struct DecidedAtTheEnd {
        bool& deciding;
        ~DecidedAtTheEnd() { deciding = false; }
    } decided{deciding_};
    const RuledWindow ruled{ProgramFileNameOf(now.processId), ClassOf(now.hwnd), now.caption};
    const std::optional<WindowRule> rule = FirstMatchingRule(rules_, ruled);
    if (!rule) return;
    DesktopModel& model = TheDesktopModel();
    if (rule->pinned) {
        SetWindowPinned(now, true);
        return;
    }
    const int16_t desktop = RuleDesktop(*rule, model.desktopCount);
    // Already on the desktop on screen: nothing moves, and there is no switch even with
    // switchToIt.
    if (desktop == model.currentDesktop) return;
    const bool moved = MoveWindowToDesktop(now, desktop, windows_);
    // Called after every move attempt, moved or not, so the host can report hides that did not
    // take.
    host_.TellWindowsThatCannotMove();
    if (moved && rule->switchToIt) host_.SwitchForRule(desktop);
}

void WindowRuleFollower::ApplyWaiting() {
    // Everything stays queued while a decision runs or the host still waits; the timer keeps
    // firing and retries.
    if (deciding_ || host_.RulesMustWait()) return;
    if (waitTimer_) {
        KillTimer(nullptr, waitTimer_);
        WaitingFollowers().erase(waitTimer_);
        waitTimer_ = 0;
    }
    // A rule's own switch may make the next window wait again.
    while (!waiting_.empty() && !host_.RulesMustWait()) {
        const HWND window = waiting_.front();
        waiting_.erase(waiting_.begin());
        // Closed, hidden or cloaked while it waited: nothing to decide.
        if (const std::optional<RecordedWindow> now = TaskWindowNow(window, windows_.cloaking)) Decide(*now);
    }
    // Windows left because a switch began again need a new timer, since the old one was killed
    // above.
    if (!waiting_.empty() && !waitTimer_) {
        waitTimer_ = SetTimer(nullptr, 0, kRuleWaitMs, OnWaitTimer);
        if (waitTimer_) WaitingFollowers()[waitTimer_] = this;
    }
}

void CALLBACK WindowRuleFollower::OnWindowEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                                                DWORD, DWORD) {
    CallbackBoundary(kWindowEventSite, [&] {
        // Only events for a window object itself are handled, not those for its parts or child
        // elements.
        if (object != OBJID_WINDOW || child != CHILDID_SELF || !window) return;
        auto follower = Followers().find(hook);
        if (follower == Followers().end()) return;
        switch (event) {
        case EVENT_OBJECT_CREATE: follower->second->WindowCreated(window); break;
        case EVENT_OBJECT_DESTROY: follower->second->WindowDestroyed(window); break;
        case EVENT_OBJECT_SHOW: follower->second->WindowShown(window); break;
        default: break;
        }
    });
}

void CALLBACK WindowRuleFollower::OnWaitTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    CallbackBoundary(kWaitSite, [&] {
        auto follower = WaitingFollowers().find(timer);
        if (follower != WaitingFollowers().end()) follower->second->ApplyWaiting();
    });
}
