/*
 * Wraps the dtophook locator functions to find the shell's desktop windows, stores the located
 * view and list view in the process-wide TheDesktopViewWindows(), and answers questions about
 * them. DesktopIconCount reads the stored list view, so it reflects the last LocateDesktopWindows
 * call; IsActiveDesktop and IsDesktopDialogOpen search again on each call.
 */
#include "DesktopWindows.h"

#include "Background.h"
#include "DesktopIconView.h"

#include <commctrl.h>
#include <cstring>

namespace {

bool IsVisibleDialog(HWND window) {
    // Seven characters hold "#32770" and its terminating null.
    char className[7] = {};
    GetClassNameA(window, className, sizeof className);
    return IsWindowVisible(window) && std::strcmp(className, "#32770") == 0;
}

}  // namespace

HWND FindProgman() { return dtophook::FindProgmanWindow(); }

void LocateDesktopWindows() {
    const dtophook::DesktopIconView found = dtophook::FindDesktopIconView();
    DesktopViewWindows& windows = TheDesktopViewWindows();
    windows.desktopView = found.view;
    windows.desktopListView = found.listView;
}

bool IsActiveDesktop() {
    HWND view = dtophook::FindDesktopIconView().view;
    return view && FindWindowExA(view, nullptr, "Internet Explorer_Server", nullptr) != nullptr;
}

int DesktopIconCount() {
    HWND listView = TheDesktopViewWindows().desktopListView;
    return listView ? static_cast<int>(SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

bool IsDesktopDialogOpen() {
    HWND progman = FindProgman();
    if (!progman) return false;
    HWND popup = GetLastActivePopup(progman);
    if (popup && popup != progman && IsVisibleDialog(popup)) return true;
    // Besides the last active popup, walks every window above Progman in z-order and looks for a
    // visible dialog that Progman owns.
    for (HWND window = GetWindow(progman, GW_HWNDPREV); window; window = GetWindow(window, GW_HWNDPREV))
        if (GetParent(window) == progman && IsVisibleDialog(window)) return true;
    return false;
}
