#pragma once
// Where the shell keeps the desktop's icons, as Plexor and the icon hook both find them:
// the view "SHELLDLL_DefView" and, inside it, the list view "SysListView32". The view
// lives in one of three places:
//   - "Progman" ("Program Manager") → view (the classic desktop);
//   - "Progman" → view, with a "WorkerW" child beside it (Windows 11 24H2 and later);
//   - a top-level "WorkerW" of Progman's process → view (Windows 10/11 once the wallpaper
//     slideshow or Task View has run; Progman then holds no view).
// Explorer may rebuild the view at any time: callers find it again rather than keep it.
#include <windows.h>

namespace dtophook {

struct DesktopIconView {
    HWND view = nullptr;      // 0 when no view was found
    HWND listView = nullptr;  // 0 when the view holds none
};

inline HWND FindProgmanWindow() { return FindWindowExW(GetDesktopWindow(), nullptr, L"Progman", L"Program Manager"); }

inline HWND FindViewIn(HWND parent) {
    return parent ? FindWindowExW(parent, nullptr, L"SHELLDLL_DefView", nullptr) : nullptr;
}

inline DesktopIconView FindDesktopIconView() {
    DesktopIconView found;
    HWND progman = FindProgmanWindow();
    found.view = FindViewIn(progman);
    if (!found.view) {
        // The top-level WorkerW windows of the shell: the one holding the view.
        DWORD shell = 0;
        if (progman) GetWindowThreadProcessId(progman, &shell);
        for (HWND worker = FindWindowExW(nullptr, nullptr, L"WorkerW", nullptr); worker && !found.view;
             worker = FindWindowExW(nullptr, worker, L"WorkerW", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(worker, &owner);
            if (progman && owner != shell) continue;
            found.view = FindViewIn(worker);
        }
    }
    if (found.view) found.listView = FindWindowExW(found.view, nullptr, L"SysListView32", nullptr);
    return found;
}

}  // namespace dtophook
