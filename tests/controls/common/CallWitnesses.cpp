/*
 * Watches what a call leaves behind on its thread. ModalWindowWatch starts a windowless thread
 * timer whose callback runs from any message loop of the thread, modal ones included. The callback
 * posts cancel and close to each visible window other than the form and tooltips, and records each
 * one. It finds the record through the file-level watchedWindows pointer, hence one watch at a
 * time. CurrentObjectCounts snapshots GUI objects and thread windows; GrowthOf reports only
 * increases.
 */
#include "CallWitnesses.h"

#include <cwchar>

namespace {

// A window a call opens is closed within about this many milliseconds, once some message loop
// runs.
constexpr UINT kWatchMilliseconds = 50;

// The windows of the watch now running.
ModalWindowWatch::Windows* watchedWindows = nullptr;

// Returns TRUE in every case so the enumeration goes on; exceptions are swallowed so they never
// unwind through the system's callback.
BOOL CALLBACK CloseOneModalWindow(HWND window, LPARAM) {
    try {
        if (!watchedWindows || window == watchedWindows->form || !IsWindowVisible(window)) return TRUE;
        wchar_t className[64] = {};
        wchar_t title[128] = {};
        GetClassNameW(window, className, 64);
        if (std::wcscmp(className, L"tooltips_class32") == 0) return TRUE;
        GetWindowTextW(window, title, 128);
        watchedWindows->closed.push_back(std::wstring(className) + L" \"" + title + L"\"");
        // IDCANCEL ends a dialog as its Cancel button would, and WM_CLOSE covers other windows.
        // Both are posted, so each window handles them in its own loop.
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        PostMessageW(window, WM_CLOSE, 0, 0);
    } catch (...) {
    }
    return TRUE;
}

// Runs in every message loop of this thread, also in the modal loop of a box or dialog a
// call opened: closes each visible window other than the form.
void CALLBACK CloseModalWindows(HWND, UINT, UINT_PTR, DWORD) {
    try {
        EnumThreadWindows(GetCurrentThreadId(), &CloseOneModalWindow, 0);
    } catch (...) {
    }
}

}  // namespace

// With no window and id 0, SetTimer returns a fresh id, and DispatchMessage in any loop of this
// thread calls the callback.
ModalWindowWatch::ModalWindowWatch(HWND form) : timer_(SetTimer(nullptr, 0, kWatchMilliseconds, &CloseModalWindows)) {
    windows_.form = form;
    watchedWindows = &windows_;
}

// Killing the timer also drops WM_TIMER messages still queued, so no callback sees the cleared
// pointer's old target.
ModalWindowWatch::~ModalWindowWatch() {
    KillTimer(nullptr, timer_);
    watchedWindows = nullptr;
}

size_t ModalWindowWatch::Closed() const { return windows_.closed.size(); }

const std::wstring& ModalWindowWatch::ClosedWindow(size_t index) const { return windows_.closed[index]; }

namespace {

// No recursion is needed here: EnumChildWindows already visits all descendants. A window with two
// children and one grandchild counts 4.
BOOL CALLBACK CountOneWindow(HWND, LPARAM counter) {
    ++*reinterpret_cast<long*>(counter);
    return TRUE;
}

BOOL CALLBACK CountWindowAndChildren(HWND window, LPARAM counter) {
    ++*reinterpret_cast<long*>(counter);
    EnumChildWindows(window, &CountOneWindow, counter);
    return TRUE;
}

}  // namespace

ObjectCounts CurrentObjectCounts() {
    ObjectCounts counts;
    counts.gui = CurrentGuiObjectCounts();
    EnumThreadWindows(GetCurrentThreadId(), &CountWindowAndChildren, reinterpret_cast<LPARAM>(&counts.windows));
    return counts;
}

// Shrinkage is ignored, and each part starts with a space: GDI going from 10 to 12 with USER
// unchanged gives " GDI +2".
std::wstring GrowthOf(const ObjectCounts& before, const ObjectCounts& after) {
    std::wstring growth;
    if (after.gui.gdi > before.gui.gdi) growth += L" GDI +" + std::to_wstring(after.gui.gdi - before.gui.gdi);
    if (after.gui.user > before.gui.user) growth += L" USER +" + std::to_wstring(after.gui.user - before.gui.user);
    if (after.windows > before.windows) growth += L" windows +" + std::to_wstring(after.windows - before.windows);
    return growth;
}
