// The window in front as the follower sees it: the last titled task window of another
// program that came to the foreground, never one of this program's own, and nothing once
// it is gone.
#include "ForegroundFollower.h"
#include "PumpUntil.h"
#include "WindowOwnerProcess.h"
#include "WindowStandIns.h"

#include <gtest/gtest.h>

namespace {

// Brings a window to the foreground and lets the follower hear of it.
bool BringToFront(HWND window) {
    SetForegroundWindow(window);
    return PumpUntil([&] { return GetForegroundWindow() == window; }, 10000);
}

HWND CurrentWindow(ForegroundFollower& follower) {
    std::optional<RecordedWindow> current = follower.Current();
    return current ? current->hwnd : nullptr;
}

TEST(ForegroundFollower, RemembersTheLastTaskWindowOfAnotherProgramAndForgetsItWhenItCloses) {
    WindowOwnerProcess helper({L"titled:Letter", L"titled:Invoice", L"untitled"});
    ASSERT_TRUE(helper.Started());
    CloakedWindowsStandIn cloaking;
    ForegroundFollower follower(cloaking);
    ASSERT_TRUE(follower.Following());

    ASSERT_TRUE(BringToFront(helper.Window(1)));
    EXPECT_TRUE(PumpUntil([&] { return CurrentWindow(follower) == helper.Window(1); }));
    ASSERT_TRUE(BringToFront(helper.Window(2)));
    EXPECT_TRUE(PumpUntil([&] { return CurrentWindow(follower) == helper.Window(2); }));
    std::optional<RecordedWindow> current = follower.Current();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->processId, helper.ProcessId());
    EXPECT_EQ(current->caption, L"Invoice");

    // Neither an untitled window nor one of this program's own counts: the last one stays.
    HWND own = CreateWindowExW(0, L"STATIC", L"Own window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(BringToFront(helper.Window(1)));
    ASSERT_TRUE(PumpUntil([&] { return CurrentWindow(follower) == helper.Window(1); }));
    for (HWND notInFront : {helper.Window(3), own}) {
        follower.Consider(notInFront);
        EXPECT_EQ(CurrentWindow(follower), helper.Window(1));
    }
    DestroyWindow(own);

    // Hidden, it is no window in front; closed, it is forgotten.
    ShowWindow(helper.Window(1), SW_HIDE);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(helper.Window(1)); }));
    EXPECT_NE(CurrentWindow(follower), helper.Window(1));
    ASSERT_TRUE(BringToFront(helper.Window(2)));
    ASSERT_TRUE(PumpUntil([&] { return CurrentWindow(follower) == helper.Window(2); }));
    PostMessageW(helper.Window(2), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(helper.Window(2)); }));
    EXPECT_EQ(CurrentWindow(follower), nullptr);
}

TEST(ForegroundFollower, TheTaskbarOfAnotherProcessNeverCounts) {
    WindowOwnerProcess helper({L"titled:Letter", L"taskbar:Start"});
    ASSERT_TRUE(helper.Started());
    CloakedWindowsStandIn cloaking;
    ForegroundFollower follower(cloaking);
    ASSERT_TRUE(BringToFront(helper.Window(1)));
    ASSERT_TRUE(PumpUntil([&] { return CurrentWindow(follower) == helper.Window(1); }));
    follower.Consider(helper.Window(2));
    EXPECT_EQ(CurrentWindow(follower), helper.Window(1));
}

// A cloaked window (on another of the system's own virtual desktops, a suspended app's
// frame) is not seen by the user: it is never the window in front, so the tray menu and
// the hotkeys offer neither to move nor to pin it.
TEST(ForegroundFollower, ACloakedWindowIsNeverTheWindowInFront) {
    WindowOwnerProcess helper({L"titled:Letter", L"titled:Suspended app"});
    ASSERT_TRUE(helper.Started());
    HWND letter = helper.Window(1), suspended = helper.Window(2);
    CloakedWindowsStandIn cloaking;
    cloaking.cloaked.insert(suspended);
    ForegroundFollower follower(cloaking);
    ASSERT_TRUE(BringToFront(letter));
    ASSERT_TRUE(PumpUntil([&] { return CurrentWindow(follower) == letter; }));

    ASSERT_TRUE(BringToFront(suspended));
    follower.Consider(suspended);
    EXPECT_EQ(CurrentWindow(follower), letter) << "the cloaked window does not count";

    // The window in front goes to another of the system's virtual desktops.
    cloaking.cloaked.insert(letter);
    EXPECT_EQ(CurrentWindow(follower), nullptr);
}

}  // namespace

// The user brings a window to the front and at once asks for it (a command line's /pin,
// sent before the follower has heard of the change): the window now in front is the one.
TEST(ForegroundFollower, AWindowBroughtToTheFrontJustBeforeTheRequestIsTheWindowInFront) {
    WindowOwnerProcess helper({L"titled:Letter", L"titled:Invoice"});
    ASSERT_TRUE(helper.Started());
    CloakedWindowsStandIn cloaking;
    ForegroundFollower follower(cloaking);
    ASSERT_TRUE(BringToFront(helper.Window(1)));
    ASSERT_TRUE(PumpUntil([&] { return CurrentWindow(follower) == helper.Window(1); }));

    // No message is pumped between the change and the request: no event or sample came.
    SetForegroundWindow(helper.Window(2));
    const DWORD start = GetTickCount();
    while (GetForegroundWindow() != helper.Window(2) && GetTickCount() - start < 10000) Sleep(10);
    ASSERT_EQ(GetForegroundWindow(), helper.Window(2));
    EXPECT_EQ(CurrentWindow(follower), helper.Window(2));
}
