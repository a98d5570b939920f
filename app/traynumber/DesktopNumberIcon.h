#pragma once
// The tray icon that shows which desktop is on screen: its number as the tray menu counts
// desktops (the main desktop is 1), in white segment digits on the program's dark blue
// tile, drawn at run time for the size the taskbar shows.
#include "ScopedHandle.h"

// Desktop numbers as the user sees them: 1 … 1024.
inline constexpr int kHighestShownDesktopNumber = 1024;

// The number (1 … 1024; anything else is drawn as the nearest of them) in a square icon of
// size pixels. Every digit keeps its own columns, so that 4 digits stay apart at 16 pixels.
ScopedIcon CreateDesktopNumberIcon(int shownNumber, int size);
