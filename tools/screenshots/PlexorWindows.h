#pragma once
// Plexor's windows seen from another program of the same Wine prefix: the visible
// top-level windows of its process, found by window class and by a control they hold,
// waits for them that always end, and a click on a tab as the mouse gives it.
#include <windows.h>

// The visible top-level window of the process with that class that holds a child window
// with controlId (0: any window of the class); nullptr when there is none.
HWND VisibleWindowOf(DWORD processId, const wchar_t* className, int controlId);
// The same, waiting up to timeoutMs for it to come; nullptr when it did not.
HWND WaitForWindowOf(DWORD processId, const wchar_t* className, int controlId, DWORD timeoutMs);
// True once the window is gone or hidden, false when it still shows after timeoutMs.
bool WaitUntilGone(HWND window, DWORD timeoutMs);
// The first window of that class among the descendants of parent; nullptr when none.
HWND DescendantOfClass(HWND parent, const wchar_t* className);
// Waits until the window's thread has handled what was queued before (at most
// timeoutMs), then settleMs more for its painting.
void LetSettle(HWND window, DWORD settleMs, DWORD timeoutMs = 10000);
// Brings the window to the front of the screen, as a click on it would.
void BringToFront(HWND window);
// Presses and releases the left mouse button on tab index of a native tab control of
// process, whose rectangle is read through memory lent in that process.
bool ClickTab(HANDLE process, HWND tabControl, int index);
