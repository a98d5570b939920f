#pragma once
// The window style of the native tab window, from the tab strip's switches.
#include <windows.h>

struct TabStripSwitches {
    bool hotTracking = false;
    bool buttons = false;
    bool flatButtons = false;
    bool multiLine = false;
    bool ownerDraw = false;
    long tabAlign = 0;  // ETabAlignConstants
    bool showTooltips = true;
    bool showFocus = false;
};

// A click gives the tab window the focus only when the control shows focus or is a row of
// buttons (TCS_FOCUSNEVER otherwise).
// forCreation: the style the window is created with (TCS_TOOLTIPS when tooltips are
// shown); otherwise the style a running window is rewritten to, without TCS_TOOLTIPS,
// which only takes effect at creation.
DWORD TabWindowStyle(const TabStripSwitches& switches, bool forCreation);
