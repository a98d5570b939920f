/*
 * Grays and disables the Close item of a window's system menu and gives it a new identifier. The
 * item is read first, so only its state and id change.
 */
#include "CloseCommand.h"

bool DisableCloseCommand(HWND window) {
    HMENU systemMenu = GetSystemMenu(window, FALSE);
    if (!systemMenu) return false;
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE | MIIM_ID;
    if (!GetMenuItemInfoA(systemMenu, SC_CLOSE, FALSE, &item)) return false;
    item.fState = MFS_GRAYED | MFS_DISABLED;
    item.wID = kDisabledCloseId;
    return SetMenuItemInfoA(systemMenu, SC_CLOSE, FALSE, &item) != FALSE;
}
