#pragma once
// The program's end asked for from outside (its uninstaller) does not wait for the user:
// every dialog and message box the program has on screen is closed as if cancelled, so
// that the code that showed it goes on and the end can run. A dialog can tell it was
// closed so by its result.
#include <windows.h>

// The result of a dialog or message box the program's end closed (no button has this id).
inline constexpr INT_PTR kClosedByProgramEnd = 0x4558;

// Closes every dialog and message box of this thread that is on screen (modeless dialogs
// are hidden, to be unloaded by the end) and the menu being tracked, if any.
void CloseOpenDialogsForProgramEnd();
