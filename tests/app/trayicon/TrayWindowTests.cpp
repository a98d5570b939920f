/*
 * Tests the tray animation and the tray icon's shell records against windows made by this process.
 * FakeTaskbar builds a Shell_TrayWnd with a TrayNotifyWnd child, and each animation test first
 * checks that FindNotificationArea returns that child. MinimizeAnimated and RestoreAnimated are
 * then driven on a TraceWindow and judged by visibility, iconic state and window rectangle. The
 * last test waits for the real taskbar and checks the add and delete records that RecordingShell
 * saw.
 */
#include "RecordingShell.h"
#include "TestWindows.h"
#include "TrayAnimation.h"
#include "TrayIcon.h"

#include <gtest/gtest.h>

namespace {

// Default handling only; the fake windows need just their class names and positions.
LRESULT CALLBACK PlainProcedure(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// If an earlier test already registered the class, RegisterClassW fails and CreateWindowExW uses
// the existing class, which has the same procedure.
HWND CreatePlain(const wchar_t* className, DWORD style, RECT r, HWND parent) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    // Width and height come from the rectangle: {0, 700, 1024, 740} gives 1024 by 40.
    return CreateWindowExW(0, className, L"", style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, nullptr, windowClass.hInstance, nullptr);
}

// A taskbar of this process with a notification area at (900, 700)-(1000, 740), found
// before the system's own because it is the newest.
class FakeTaskbar {
public:
    FakeTaskbar() {
        taskbar_ = CreatePlain(L"Shell_TrayWnd", WS_POPUP, {0, 700, 1024, 740}, nullptr);
        // Child coordinates are relative to the taskbar, so (900, 0)-(1000, 40) lands at (900,
        // 700)-(1000, 740) on the screen.
        area_ = CreatePlain(L"TrayNotifyWnd", WS_CHILD | WS_VISIBLE, {900, 0, 1000, 40}, taskbar_);
    }
    // Destroying the parent also destroys its child, so the area needs no DestroyWindow of its
    // own.
    ~FakeTaskbar() { DestroyWindow(taskbar_); }
    HWND Area() const { return area_; }

private:
    HWND taskbar_ = nullptr;
    HWND area_ = nullptr;
};

RECT WindowRect(HWND hWnd) {
    RECT r{};
    GetWindowRect(hWnd, &r);
    return r;
}

// RECT has no equality operator, so the fields are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(TrayAnimation, MinimisedWindowIsRefusedAndLeftAsItIs) {
    FakeTaskbar taskbar;
    // Precondition: the lookup must pick the fake area, so the animation never aims at the real
    // tray.
    ASSERT_EQ(FindNotificationArea(), taskbar.Area());
    Trace trace;
    TraceWindow window(trace);
    // Starts the window minimised without activating it, so MinimizeAnimated meets an iconic
    // window.
    ShowWindow(window.Handle(), SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(IsIconic(window.Handle()));

    TrayIcon tray;
    EXPECT_FALSE(tray.MinimizeAnimated(window.Handle()));
    EXPECT_TRUE(IsIconic(window.Handle()));
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
}

TEST(TrayAnimation, WindowGoesIntoTheTrayOnceAndComesBackToItsPlace) {
    FakeTaskbar taskbar;
    ASSERT_EQ(FindNotificationArea(), taskbar.Area());
    Trace trace;
    TraceWindow window(trace);
    ShowWindow(window.Handle(), SW_SHOWNORMAL);
    // Taken while the window is normal, so the restore can be checked against this exact position.
    const RECT before = WindowRect(window.Handle());

    RecordingShell shell;
    // Takes the recording shell so the test can check at the end that the animation sent it no
    // records.
    TrayIcon tray(shell);
    EXPECT_FALSE(tray.RestoreAnimated(window.Handle()));  // not minimised
    ASSERT_TRUE(tray.MinimizeAnimated(window.Handle()));
    // Minimising into the tray both hides the window and makes it iconic.
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
    EXPECT_TRUE(IsIconic(window.Handle()));

    // Already minimised (and hidden): refused.
    EXPECT_FALSE(tray.MinimizeAnimated(window.Handle()));
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
    EXPECT_TRUE(IsIconic(window.Handle()));

    ASSERT_TRUE(tray.RestoreAnimated(window.Handle()));
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    EXPECT_FALSE(IsIconic(window.Handle()));
    // Restoring puts the window back at its exact rectangle from before.
    EXPECT_TRUE(SameRect(WindowRect(window.Handle()), before));
    EXPECT_TRUE(shell.calls.empty());
}

TEST(TrayAnimation, WithoutANotificationAreaTheWindowIsLeftAlone) {
    // Wine's own taskbar has no notification area child.
    ASSERT_EQ(FindNotificationArea(), nullptr);
    Trace trace;
    TraceWindow window(trace);
    ShowWindow(window.Handle(), SW_SHOWNORMAL);
    TrayIcon tray;
    // With no area found, the call is refused before anything changes the window.
    EXPECT_FALSE(tray.MinimizeAnimated(window.Handle()));
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    EXPECT_FALSE(IsIconic(window.Handle()));
}

TEST(SystemTray, IconIsAddedToAndRemovedFromTheRealTray) {
    // The desktop process creates the taskbar while the first program starts: wait for it.
    for (int tries = 0; tries < 200 && !FindWindowW(L"Shell_TrayWnd", nullptr); ++tries) Sleep(50);
    // After up to 200 waits of 50 ms, about ten seconds, the test fails if no taskbar has
    // appeared.
    ASSERT_NE(FindWindowW(L"Shell_TrayWnd", nullptr), nullptr);

    Trace trace;
    TraceWindow window(trace);
    RecordingShell shell(true);
    {
        // The inner scope ends the TrayIcon before the records are counted, so anything its
        // destructor sends is counted too.
        TrayIcon tray(shell);
        tray.InitializeTray(LoadIconW(nullptr, IDI_APPLICATION), L"Plexor");
        tray.AddTrayIcon(window.Handle(), 1, WM_APP + 20);
        tray.RemoveTrayIcon();
    }
    // The add comes first and the delete last; the middle record is not checked.
    ASSERT_EQ(shell.calls.size(), 3u);
    EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(shell.calls[0].answer);
    // The add record carries the version 3 size of the ANSI structure.
    EXPECT_EQ(shell.calls[0].record.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V3_SIZE));
    EXPECT_EQ(shell.calls[2].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_TRUE(shell.calls[2].answer);
}
