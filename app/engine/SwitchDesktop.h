#pragma once
// The switch from one desktop to another: hides and records the task windows of the
// desktop left, saves its wallpaper, colour and display mode, shows the windows of the
// desktop entered, applies its wallpaper and display mode, and swaps the small files of
// the desktop folder through the store folders.
#include "LeftBehindFiles.h"
#include "SystemWindows.h"

#include <windows.h>

#include <cstdint>

// Keeps the desktop icon layout of a desktop that is being left (the desktop icons part).
class IconLayoutSaver {
public:
    virtual void SaveIconLayout(int16_t desktop) = 0;

protected:
    ~IconLayoutSaver() = default;
};

// Switches from desktop from to desktop to (from = to is allowed, and moves no window).
// The windows move first: the journal is written once, then every hide and show is asked
// of its program at once and confirmed within a short wait; the settings of the desktop
// left are kept afterwards, and the wallpaper of to is applied only when another is in force. keptWindow (the main
// form's own window; nullptr: none) is never hidden; layouts saves the icon layout of the
// desktop left; windows tells cloaked windows (never recorded or hidden) and hides the
// others. A window whose hide did not take is recorded nowhere and stays on every desktop
// (the model's unhideable windows, noted once each for telling the user). Every action
// that fails is reported and the switch goes on with the next one; returns the number of
// the last error, 0 when every action succeeded. Afterwards currentDesktop = to and
// previousDesktop = from. Desktop files that cannot move are named in one box in the
// words of wording.
long SwitchDesktop(int16_t from, int16_t to, HWND keptWindow, IconLayoutSaver& layouts, const SystemWindows& windows,
                   const StuckFilesWording& wording);

// The first switch of a run, to desktop 0. desktopInPlace is the desktop whose files,
// wallpaper and display mode a previous run left in place (0 after a normal end): they go
// back to that desktop's store and settings, and desktop 0's come. Every window on screen
// belongs to the main desktop now, so no window is hidden or shown.
long SwitchDesktopAtStart(int16_t desktopInPlace, HWND keptWindow, IconLayoutSaver& layouts,
                          const SystemWindows& windows, const StuckFilesWording& wording);
