#pragma once
// Bringing back windows the program hid. A recorded handle is only trusted while it still
// names the window that was hidden: the system reuses the handle of a closed window, and a
// handle that now belongs to another process names some other program's window.
#include "DesktopModel.h"
#include "HiddenWindowsJournal.h"
#include "WindowHiding.h"

#include <windows.h>

#include <vector>

// How long a switch, or the exit, waits in all for the windows it hides and shows to
// follow. A program that does not answer costs at most this much; its windows follow
// when it answers again.
inline constexpr DWORD kWindowAnswerWait = 300;

// A time a caller is prepared to wait for other programs' windows, shared by several calls.
class WindowAnswerWait {
public:
    explicit WindowAnswerWait(DWORD milliseconds = kWindowAnswerWait);
    // Milliseconds left; 0 once the time is up.
    DWORD Remaining() const;

private:
    ULONGLONG deadline_;
};

// Shows (shown = true) or hides windows of any program without ever blocking on one that
// does not answer: each owner is asked to do it in its own time (ShowWindowAsync), then
// the call waits until the windows have followed or the wait is used up, answering the
// messages other programs send to this thread meanwhile.
void SetWindowsShown(const std::vector<HWND>& windows, bool shown, WindowAnswerWait& wait);

// Hides windows of other programs as SetWindowsShown does, asking through hiding, and
// returns the windows whose hide did not take: still on screen once the wait is over
// although their program answers (or the system refuses to pass it a message), as with
// an elevated program's windows, which a program without elevation cannot hide. A window
// whose program does not answer counts as hiding, as with SetWindowsShown.
std::vector<HWND> HideWindows(const std::vector<HWND>& windows, WindowHiding& hiding, WindowAnswerWait& wait);

// The switch's windows: hides the windows of hide (asking through hiding) and shows those
// of show, every request out before any is waited for, so that each program follows in
// its own time beside the others; then waits for all of them as SetWindowsShown does and
// returns the windows of hide whose hide did not take, as HideWindows does. A program that
// hangs costs at most the wait and one short probe of all such programs together. Both
// lists go front to back (as the desktop's windows are recorded): the windows hide back to
// front, the front one last, and show back to front without being activated but the front
// one, shown last: the desktop comes back stacked as it was left.
std::vector<HWND> HideAndShowWindows(const std::vector<HWND>& hide, WindowHiding& hiding,
                                     const std::vector<HWND>& show, WindowAnswerWait& wait);

// A window's style as this program last asked for it: while a window has not yet followed
// a request of SetWindowsShown (its program hangs), WS_VISIBLE is what was asked, so a
// switch neither misses a window about to be shown nor records one about to hide again.
// style is the window's GWL_STYLE as just read; once its program answers, the style it
// has then.
LONG_PTR StyleAsRequested(HWND hwnd, LONG_PTR style);

// The window exists and still belongs to the process that owned it when it was hidden.
bool StillTheRecordedWindow(const RecordedWindow& window);
// ... and is hidden at the moment.
bool StillHiddenRecordedWindow(const RecordedWindow& window);

// Shows the windows of the journal as JournalRecovery.h's ShowJournalledWindows does, with
// user32's calls; a window this program asked to change and that has not yet followed
// counts as it was asked. Returns how many hidden windows were shown.
int ShowJournalledWindows(const HiddenWindowsJournal& journal);

// Shows every recorded window of every desktop but the shown one that is still the
// recorded window and still hidden (SetWindowsShown). The shown desktop's records are stale:
// a window of it that is hidden now was hidden by its own program. Returns how many.
int ShowStrandedWindows(const DesktopModel& model);
