// The end of the session arriving while the main form rebuilds its icon mirror: the
// rebuild lets other messages run while it waits for the desktop, and the form unloads
// only once the rebuild has returned, with the desktop icons shown again.
#include "EngineTestPlaces.h"
#include "IconTestSupport.h"
#include "LanguageStrings.h"
#include "MessageBoxRecorder.h"
#include "PlexorApp.h"
#include "StandInDesktop.h"
#include "WindowClass.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kEndTheSession = WM_APP + 41;

// A window of this process that, when the desktop's answer is interrupted, ends the
// session for the main form and notes what it saw.
struct SessionEnd {
    HWND form = nullptr;
    HWND view = nullptr;
    bool sent = false;
    bool viewHiddenMeanwhile = false;
    bool formLoadedAfterwards = false;
    MainForm* mainForm = nullptr;
};

LRESULT CALLBACK SessionEnderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kEndTheSession) return DefWindowProcW(window, message, wParam, lParam);
    auto* end = reinterpret_cast<SessionEnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    end->viewHiddenMeanwhile = !IsWindowVisible(end->view);
    SendMessageW(end->form, WM_ENDSESSION, TRUE, 0);
    end->formLoadedAfterwards = end->mainForm->IsLoaded();
    end->sent = true;
    return 0;
}

TEST(IconRebuildEnd, TheEndOfTheSessionDuringARebuildUnloadsAfterItAndTheIconsComeBack) {
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    InitLanguageRuntime();
    StandInDesktop desktop({L"item:Alpha.txt@30,30", L"item:Beta.txt@130,30"});
    ASSERT_TRUE(desktop.Started());

    PlexorApp app(TheSystemShellNotifyIcon());
    MainForm& form = app.StartTray();
    ASSERT_TRUE(form.IsLoaded());
    ASSERT_TRUE(IsWindowVisible(desktop.View()));

    RegisterWindowClass(L"HexaplaneSessionEnder", SessionEnderProc);
    HWND ender = CreateWindowExW(0, L"HexaplaneSessionEnder", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(ender, nullptr);
    SessionEnd end{form.Window(), desktop.View()};
    end.mainForm = &form;
    SetWindowLongPtrW(ender, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&end));
    desktop.InterruptNextPositionRead(ender, kEndTheSession);

    // A new icon: the hook's report starts the rebuild timer, whose rebuild reads positions.
    desktop.Add(L"item:Gamma.txt@230,30");
    ASSERT_TRUE(PumpUntil([&] { return end.sent; })) << "the rebuild ran and was interrupted";
    EXPECT_TRUE(end.viewHiddenMeanwhile) << "the session ended in the middle of the rebuild";
    EXPECT_TRUE(end.formLoadedAfterwards) << "the unload waits for the rebuild";

    // The program's own loop runs the waiting unload.
    PostMessageW(form.Window(), WM_NULL, 0, 0);
    app.RunMessageLoop(form);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(IsWindowVisible(desktop.View())) << "the desktop icons are shown again";
    app.EndTray();
    DestroyWindow(ender);
}

}  // namespace
