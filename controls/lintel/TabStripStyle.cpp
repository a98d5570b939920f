/*
 * Turns the tab strip's switches into the native tab window's style bits; flat buttons count only
 * together with buttons.
 */
#include "TabStripStyle.h"

#include <commctrl.h>

DWORD TabWindowStyle(const TabStripSwitches& switches, bool forCreation) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (switches.hotTracking) style |= TCS_HOTTRACK;
    if (switches.buttons) {
        style |= TCS_BUTTONS;
        if (switches.flatButtons) style |= TCS_FLATBUTTONS;
    }
    if (switches.multiLine) style |= TCS_MULTILINE;
    if (switches.ownerDraw) style |= TCS_OWNERDRAWFIXED;
    // Align 3 sets TCS_VERTICAL and TCS_RIGHT together; any value outside 1 to 3 leaves the tabs
    // on top.
    switch (switches.tabAlign) {
    case 1: style |= TCS_VERTICAL; break;
    case 2: style |= TCS_BOTTOM; break;
    case 3: style |= TCS_VERTICAL | TCS_RIGHT; break;
    default: break;
    }
    if (!switches.showFocus && !switches.buttons) style |= TCS_FOCUSNEVER;
    if (forCreation && switches.showTooltips) style |= TCS_TOOLTIPS;
    return style;
}
