/*
 * Tests msghook::Msghook, which hooks a single window and raises its handler only for the message
 * numbers switched on with Message. The handler receives the message, its parameters and a result
 * to set. A raised message reaches the window only if the handler calls InvokeWindowProc during
 * the event. HotkeyTestWindow counts the WM_HOTKEY messages that reach its own procedure, and
 * MessageBoxRecorder collects the failure reports.
 */
#include "AppError.h"
#include "HotkeyTestWindow.h"
#include "MessageBoxRecorder.h"
#include "Msghook.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One message, with its parameters, as the handler received it.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

TEST(Msghook, RaisesMessageOnlyForTheMessagesSwitchedOn) {
    HotkeyTestWindow window;
    std::vector<Seen> seen;
    msghook::Msghook hook([&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        seen.push_back({message, wParam, lParam});
    });
    // HwndHook given a window hooks it and reports success; called with no argument, it returns
    // the hooked window.
    ASSERT_TRUE(hook.HwndHook(window.Handle()));
    EXPECT_EQ(hook.HwndHook(), window.Handle());

    // Before the message is switched on, WM_HOTKEY goes straight to the window.
    SendMessageW(window.Handle(), WM_HOTKEY, 7, 8);
    EXPECT_TRUE(seen.empty()) << "nothing is raised before the message is switched on";
    EXPECT_EQ(window.HotkeysSeen(), 1);

    hook.Message(WM_HOTKEY, true);
    EXPECT_TRUE(hook.Message(WM_HOTKEY));
    SendMessageW(window.Handle(), WM_HOTKEY, 7, 8);
    // WM_USER was never switched on, so it is not raised and only the hotkey is recorded.
    SendMessageW(window.Handle(), WM_USER, 1, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_HOTKEY));
    EXPECT_EQ(seen[0].wParam, 7u);
    EXPECT_EQ(seen[0].lParam, 8);
    // A raised message that the handler does not pass on never reaches the window, so the count
    // stays at 1.
    EXPECT_EQ(window.HotkeysSeen(), 1) << "the handler did not pass it on";

    hook.Message(WM_HOTKEY, false);
    SendMessageW(window.Handle(), WM_HOTKEY, 7, 8);
    EXPECT_EQ(seen.size(), 1u);
    // Once the message is switched off again, the hotkey reaches the window and the count rises to
    // 2.
    EXPECT_EQ(window.HotkeysSeen(), 2);
}

TEST(Msghook, TheHandlerPassesTheMessageOnAndSetsItsResult) {
    HotkeyTestWindow window;
    // The handler needs the hook itself to pass the message on, so it captures a pointer that is
    // filled in after construction.
    msghook::Msghook* self = nullptr;
    msghook::Msghook hook([&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        self->InvokeWindowProc(message, wParam, lParam);
        result = 42;
    });
    self = &hook;
    hook.HwndHook(window.Handle());
    hook.Message(WM_HOTKEY, true);
    // The value set in result is what SendMessageW returns, and InvokeWindowProc has delivered the
    // message to the window once.
    EXPECT_EQ(SendMessageW(window.Handle(), WM_HOTKEY, 1, 0), 42);
    EXPECT_EQ(window.HotkeysSeen(), 1);
    // Called outside an event, InvokeWindowProc returns 0 and the window receives nothing.
    EXPECT_EQ(hook.InvokeWindowProc(WM_HOTKEY, 1, 0), 0) << "outside the event there is nothing to pass on";
    EXPECT_EQ(window.HotkeysSeen(), 1);
}

TEST(Msghook, AFailingHandlerIsReportedAndTheMessageReachesTheWindowOnce) {
    // Whether or not the handler passed the message on before it failed, the window gets
    // it exactly once.
    for (bool passOnFirst : {false, true}) {
        SCOPED_TRACE(passOnFirst ? "passed on" : "not passed on");
        MessageBoxRecorder boxes;
        HotkeyTestWindow window;
        msghook::Msghook* self = nullptr;
        msghook::Msghook hook([&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (passOnFirst) self->InvokeWindowProc(message, wParam, lParam);
            throw AppError(RuntimeError::TypeMismatch, L"test", L"Type mismatch");
        });
        self = &hook;
        ASSERT_TRUE(hook.HwndHook(window.Handle()));
        hook.Message(WM_HOTKEY, true);

        // In both runs the failure is reported, SendMessageW returns 0 and the window receives the
        // hotkey once.
        EXPECT_EQ(SendMessageW(window.Handle(), WM_HOTKEY, 1, 0), 0);
        EXPECT_EQ(window.HotkeysSeen(), 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, L"Error 13 (Type mismatch) in procedure HookProc of Klassenmodul Msghook");

        hook.Message(WM_HOTKEY, false);
        SendMessageW(window.Handle(), WM_HOTKEY, 1, 0);
        EXPECT_EQ(window.HotkeysSeen(), 2) << "the hooked window still answers";
        EXPECT_EQ(hook.InvokeWindowProc(WM_HOTKEY, 1, 0), 0) << "the event is over";
    }
}

TEST(Msghook, LetsGoOfItsWindowWhenUnhookedOrDestroyed) {
    int raised = 0;
    msghook::Msghook hook([&](UINT, WPARAM, LPARAM, LRESULT&) { ++raised; });
    hook.Message(WM_HOTKEY, true);
    {
        HotkeyTestWindow window;
        hook.HwndHook(window.Handle());
        // Unhooking with nullptr succeeds; the window then keeps getting messages while the
        // handler is no longer raised.
        ASSERT_TRUE(hook.HwndHook(nullptr));
        SendMessageW(window.Handle(), WM_HOTKEY, 1, 0);
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(window.HotkeysSeen(), 1);
        // Hooked again, so that the window is destroyed while still hooked when the block ends.
        hook.HwndHook(window.Handle());
    }
    EXPECT_EQ(hook.HwndHook(), nullptr) << "a destroyed window is let go";
    // A value that is no window cannot be hooked.
    EXPECT_FALSE(hook.HwndHook(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234))));
}

}  // namespace
