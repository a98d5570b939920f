/*
 * Looks up windows of another process and waits on them. EnumWindows and EnumChildWindows run a
 * callback that tests each window against a search struct passed through the LPARAM, and the
 * callback stops the enumeration at the first match by returning FALSE. The waiting functions poll
 * those lookups every 50 ms until a deadline taken from GetTickCount, so each one returns even
 * when the other process never answers. ClickTab lends memory in the target process because the
 * tab control writes its answer into its own address space.
 */
#include "PlexorWindows.h"

#include "ScopedHandle.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

// Criteria in, result out; found stays nullptr when no window passed every test.
struct TopLevelSearch {
    DWORD processId;
    const wchar_t* className;
    int controlId;
    HWND found = nullptr;
};

// GetClassNameW cuts names to 63 characters and leaves name empty when it fails, so such windows
// never match.
bool HasClass(HWND window, const wchar_t* className) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return std::wstring(name) == className;
}

BOOL CALLBACK MatchTopLevelWindow(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<TopLevelSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !IsWindowVisible(window) || !HasClass(window, search.className)) return TRUE;
    // A controlId of 0 skips this test; GetDlgItem looks only at direct children.
    if (search.controlId != 0 && !GetDlgItem(window, search.controlId)) return TRUE;
    search.found = window;
    return FALSE;
}

struct DescendantSearch {
    const wchar_t* className;
    HWND found = nullptr;
};

BOOL CALLBACK MatchDescendant(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<DescendantSearch*>(param);
    if (!HasClass(window, search.className)) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

HWND VisibleWindowOf(DWORD processId, const wchar_t* className, int controlId) {
    TopLevelSearch search{processId, className, controlId};
    EnumWindows(MatchTopLevelWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForWindowOf(DWORD processId, const wchar_t* className, int controlId, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND window = VisibleWindowOf(processId, className, controlId)) return window;
        // Unsigned subtraction keeps the elapsed time right across the tick counter's wraparound:
        // a start of 0xFFFFFF00 and a now of 0x100 give 512 ms.
        if (GetTickCount() - start > timeoutMs) return nullptr;
        Sleep(50);
    }
}

bool WaitUntilGone(HWND window, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

HWND DescendantOfClass(HWND parent, const wchar_t* className) {
    DescendantSearch search{className};
    EnumChildWindows(parent, MatchDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void LetSettle(HWND window, DWORD settleMs, DWORD timeoutMs) {
    DWORD_PTR answer = 0;
    // The result is ignored, so a thread judged hung (SMTO_ABORTIFHUNG) or a timeout still leads
    // to the sleep.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &answer);
    Sleep(settleMs);
}

void BringToFront(HWND window) {
    SetForegroundWindow(window);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool ClickTab(HANDLE process, HWND tabControl, int index) {
    RemoteAllocation lent(
        RemoteMemory{process, VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)});
    if (!lent) {
        fwprintf(stderr, L"no memory in Plexor's process for the tab's rectangle\n");
        return false;
    }
    DWORD_PTR found = 0;
    RECT tab = {};
    if (!SendMessageTimeoutW(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(lent.Get().address), SMTO_ABORTIFHUNG, 10000, &found) ||
        !found || !ReadProcessMemory(process, lent.Get().address, &tab, sizeof tab, nullptr)) {
        fwprintf(stderr, L"tab %d has no rectangle\n", index);
        return false;
    }
    // The tab's centre in the control's client coordinates: the rectangle 10,2,80,22 gives x 45, y
    // 12.
    const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    return PostMessageW(tabControl, WM_LBUTTONDOWN, MK_LBUTTON, at) && PostMessageW(tabControl, WM_LBUTTONUP, 0, at);
}
