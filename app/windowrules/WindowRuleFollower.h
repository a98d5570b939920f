#pragma once
// Applies the window rules to windows as they appear. A WinEvent hook (EVENT_OBJECT_CREATE
// and EVENT_OBJECT_SHOW, out of context: the events arrive through this thread's message
// queue) tells of every new window and of its showing; the first time a window that was
// not there when following began shows as a titled task window of another process, the
// first rule that matches it applies:
//   - pinned: the window stays on every desktop (pinned and journalled);
//   - a desktop other than the one on screen: the window is recorded for that desktop and
//     journalled, and only then hidden, as the switch does; entering the desktop shows it.
//     With "switch to it" that desktop is entered at once, so the window stays in sight;
//   - the desktop on screen: the window stays where it is.
// A window is decided once: shown again later (by a switch, by its program) it is left
// alone. Windows that arrive while a switch or a change of the desktop count runs wait
// until it is done.
#include "DesktopModel.h"
#include "ScopedHandle.h"
#include "SystemWindows.h"
#include "WindowRule.h"

#include <windows.h>

#include <cstdint>
#include <set>
#include <vector>

// What the rules need of the running tray.
class WindowRuleHost {
public:
    // A switch or a change of the desktop count is under way: the model is half changed.
    virtual bool RulesMustWait() const = 0;
    // Enters desktop as the tray's switch request does (a password is asked for).
    virtual void SwitchForRule(int16_t desktop) = 0;
    // A window hide did not take on: the tray tells the user.
    virtual void TellWindowsThatCannotMove() = 0;

protected:
    ~WindowRuleHost() = default;
};

// How often windows that wait for a switch to end look again.
inline constexpr UINT kRuleWaitMs = 15;

class WindowRuleFollower {
public:
    // Starts following on the calling thread, which must run a message loop. Every
    // window that exists now is left alone. windows and host must outlive it.
    WindowRuleFollower(std::vector<WindowRule> rules, const SystemWindows& windows, WindowRuleHost& host);
    ~WindowRuleFollower();
    WindowRuleFollower(const WindowRuleFollower&) = delete;
    WindowRuleFollower& operator=(const WindowRuleFollower&) = delete;

    // The rules from now on (the options dialog changed them).
    void SetRules(std::vector<WindowRule> rules) { rules_ = std::move(rules); }
    const std::vector<WindowRule>& Rules() const { return rules_; }
    // The hook is installed (the system may refuse it; then no rule applies).
    bool Following() const { return static_cast<bool>(hook_); }

    // A window was made: a handle the system reuses is a new window.
    void WindowCreated(HWND window);
    // A window was shown: the rules decide it, once.
    void WindowShown(HWND window);
    void WindowDestroyed(HWND window);

private:
    static void CALLBACK OnWindowEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                                       DWORD thread, DWORD time);
    static void CALLBACK OnWaitTimer(HWND window, UINT message, UINT_PTR timer, DWORD time);

    // The window as just looked at (a task window of another process).
    void Decide(const RecordedWindow& window);
    void ApplyWaiting();

    std::vector<WindowRule> rules_;
    const SystemWindows& windows_;
    WindowRuleHost& host_;
    WinEventHook hook_;
    // Made since the follower started (seen by their creation): every other window was
    // there at the start, and the rules leave it alone. Knowing the new ones asks the
    // system nothing about the windows already there, however many there are.
    std::set<HWND> madeSinceStart_;
    std::set<HWND> decided_;
    std::vector<HWND> waiting_;
    UINT_PTR waitTimer_ = 0;
    // A window is being decided: moving it waits for its program, and the events and
    // timers that arrive meanwhile must not move another window (or switch) inside it.
    bool deciding_ = false;
};

// The file name of the executable of a window's process ("notepad.exe"); empty when it
// cannot be learnt.
std::wstring ProgramFileNameOf(DWORD processId);
