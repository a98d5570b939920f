#pragma once
// The switch from one desktop to another: hides and records the task windows of the
// desktop left, saves its wallpaper, colour and display mode, shows the windows of the
// desktop entered, applies its wallpaper and display mode, and swaps the small files of
// the desktop folder through the store folders.
#include <windows.h>

#include <cstdint>

// Keeps the desktop icon layout of a desktop that is being left (the desktop icons part).
class IconLayoutSaver {
public:
    virtual void SaveIconLayout(int16_t desktop) = 0;

protected:
    ~IconLayoutSaver() = default;
};

// Switches from desktop from to desktop to (from = to is allowed). keptWindow (the main
// form's own window; nullptr: none) is never hidden; layouts saves the icon layout of the
// desktop left. Every action that fails is reported and the switch goes on with the next
// one; returns the number of the last error, 0 when every action succeeded. Afterwards
// currentDesktop = to and previousDesktop = from.
long SwitchDesktop(int16_t from, int16_t to, HWND keptWindow, IconLayoutSaver& layouts);
