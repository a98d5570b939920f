#pragma once
// The window in front sent to another desktop, and windows pinned to every desktop. Both
// go through the model and the journal of hidden windows, so a crash loses neither: a
// window sent away is recorded and journalled before it hides, and the pins are
// journalled so that a start after a crash does not hide them.
#include "DesktopModel.h"
#include "SystemWindows.h"

#include <cstdint>

// Sends window (as noted when it was in front) from the desktop on screen to desktop:
// it is recorded at the end of that desktop's row, the journal is written, and then it
// hides; entering the desktop shows it again. A pin it had goes. Nothing happens (false)
// when the window closed, its process ended, it is no longer a titled task window (or is
// cloaked), or desktop is the one on screen. A desktop outside 0 … desktopCount − 1 or a
// full row raises error 9; a journal that cannot be written raises its file error, and
// the window then stays on screen, recorded nowhere. A window whose hide does not take
// (windows.hiding) stays on every desktop, noted once as unhideable, and the journal is
// written again without it (false); one noted before is not asked again (false).
bool MoveWindowToDesktop(const RecordedWindow& window, int16_t desktop, const SystemWindows& windows);

// Pins window (pinned = true) or takes its pin away, and writes the journal. False, and
// nothing changes, when the window closed or its process ended. A journal that cannot be
// written raises its file error; the pin is changed all the same (nothing is hidden by it).
bool SetWindowPinned(const RecordedWindow& window, bool pinned);

// Forgets every recorded and pinned window that closed or whose handle now names another
// process's window.
void ForgetClosedWindows(DesktopModel& model);
