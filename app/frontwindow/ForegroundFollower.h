#pragma once
// Follows the foreground with a WinEvent hook (EVENT_SYSTEM_FOREGROUND, out of context:
// the events arrive through this thread's message queue) and remembers the last window
// that counts as the window in front: a titled task window of another process that is
// not the taskbar, and not cloaked. By the time the tray menu opens the program itself has the
// foreground, so the window cannot be asked for then.
//
// Some systems never raise that event (Wine reports no foreground changes), so a thread
// timer also looks at the foreground window a few times a second; on a system that
// raises the event the timer only finds what the hook already saw.
#include "ScopedHandle.h"
#include "WindowCloaking.h"
#include "WindowInFront.h"

#include <windows.h>

#include <optional>

// How often the foreground window is looked at besides the hook.
inline constexpr UINT kForegroundSampleMs = 250;

class ForegroundFollower final : public WindowInFront {
public:
    // Starts following on the calling thread, which must run a message loop; the window
    // in the foreground now is the first candidate. cloaking tells windows the user does
    // not see; it must outlive the follower.
    explicit ForegroundFollower(const WindowCloaking& cloaking);
    ~ForegroundFollower();
    ForegroundFollower(const ForegroundFollower&) = delete;
    ForegroundFollower& operator=(const ForegroundFollower&) = delete;

    std::optional<RecordedWindow> Current() override;
    // The hook is installed (the system may refuse it; then only the first candidate counts).
    bool Following() const { return static_cast<bool>(hook_); }

    // A window came to the foreground: remembered when it counts as a window in front.
    void Consider(HWND window);

private:
    static void CALLBACK OnForegroundEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                                           DWORD thread, DWORD time);
    static void CALLBACK OnSampleTimer(HWND window, UINT message, UINT_PTR timer, DWORD time);

    const WindowCloaking& cloaking_;
    WinEventHook hook_;
    UINT_PTR sampleTimer_ = 0;
    std::optional<RecordedWindow> last_;
};

// A window counts as a window in front: a titled task window (so not cloaked), not of
// this process and not the taskbar.
bool CountsAsWindowInFront(HWND window, const WindowCloaking& cloaking);
