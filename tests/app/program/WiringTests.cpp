// The program's parts as PlexorApp puts them together, on the real main form: a hotkey
// reaches the form's switch request, and the exit command reaches the exit dialog, whose
// confirmation ends the tray through the watchdog, the end step and the form.
#include "DesktopModel.h"
#include "DialogDriver.h"
#include "EngineTestPlaces.h"
#include "ExitDialogIds.h"
#include "LanguageStrings.h"
#include "LoginDialogIds.h"
#include "MessageBoxRecorder.h"
#include "PlexorApp.h"
#include "ScopedHandle.h"
#include "WindowOwnerProcess.h"

#include <functional>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// No fixture here: the guards are locals, and the app, declared later, is destroyed before them.
TEST(PlexorApp, AHotkeyOfAProtectedDesktopAsksForThatDesktopsPassword) {
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    InitLanguageRuntime();
    DesktopModel& model = TheDesktopModel();
    // Indices 1 and 2 get different passwords. Because only "Zwei" is typed, the switch to 2
    // succeeds only if the prompt was the one for the hotkey's desktop.
    model.installationKey = L"{HOTKEYTEST}";
    const std::wstring passwords = places.Locations().installationKeyParent + model.installationKey;
    places.SetAppValue(L"Desktop", L"Count", L"3");
    places.SetAppValue(L"hasHotkey", L"2", L"1");
    places.SetAppValue(L"Hotkey", L"2", L"1,17");
    WriteUserValue(passwords + L"\\HPD", L"2", L"1");
    WriteUserValue(passwords + L"\\MPD", L"2", L"Zwei");
    WriteUserValue(passwords + L"\\HPD", L"1", L"1");
    WriteUserValue(passwords + L"\\MPD", L"1", L"Eins");

    PlexorApp app(TheSystemShellNotifyIcon());
    MainForm& form = app.StartTray();
    ASSERT_NE(app.RunningWatchdog(), nullptr);
    EXPECT_TRUE(app.RunningWatchdog()->Running());
    // The id is the hotkey's atom; 0 would mean nothing was registered for index 2.
    const ATOM id = app.RunningHotkeys()->HotkeyId(2);
    ASSERT_NE(id, 0);

    bool prompted = false;
    // prompted notes whether the dialog that came up is the login prompt with a password field.
    DialogDriver driver([&](HWND dialog) {
        prompted = GetDlgItem(dialog, IDC_LOGIN_PASSWORD) != nullptr;
        // Only desktop 2's password opens.
        SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"Zwei");
        ClickButton(dialog, IDOK);
    });
    // Sent synchronously: the prompt has been answered and the switch made by the time
    // SendMessageW returns.
    SendMessageW(form.Window(), WM_HOTKEY, id, 0);
    EXPECT_TRUE(prompted);
    EXPECT_EQ(model.currentDesktop, 2);
    // Unloading releases the registration, so both the id and the global atom are gone afterwards.
    form.Unload();
    EXPECT_EQ(app.RunningHotkeys()->HotkeyId(2), 0) << "unloading the form released the hotkey";
    EXPECT_EQ(GlobalFindAtomW(L"V2"), 0);

    app.EndTray();
    EXPECT_EQ(app.RunningMainForm(), nullptr);
    model.installationKey.clear();
    model.desktopCount = 1;
}

// Carries the result of the enumeration below; an empty found means no exit dialog is up.
struct ThreadDialogSearch {
    HWND found = nullptr;
};

BOOL CALLBACK FindExitDialog(HWND window, LPARAM param) {
    if (!IsWindowVisible(window) || !GetDlgItem(window, IDC_EXIT_COMMAND1)) return TRUE;
    reinterpret_cast<ThreadDialogSearch*>(param)->found = window;
    return FALSE;
}

TEST(PlexorApp, TheExitCommandShowsTheExitDialogWhoseConfirmationEndsTheTray) {
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    InitLanguageRuntime();
    SetLanguage(Language::GermanAustria);
    places.SetAppValue(L"Desktop", L"Count", L"2");

    PlexorApp app(TheSystemShellNotifyIcon());
    MainForm& form = app.StartTray();
    form.RequestSwitch(1);
    ASSERT_EQ(TheDesktopModel().currentDesktop, 1);
    // Opened with SYNCHRONIZE only, so the test can wait for the watchdog's end. It is opened
    // before the exit, while the watchdog is still running.
    KernelHandle watchdog(OpenProcess(SYNCHRONIZE, FALSE, app.RunningWatchdog()->ProcessId()));
    ASSERT_TRUE(watchdog);

    SendMessageW(form.Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::Exit), 0);
    ThreadDialogSearch search;
    EnumThreadWindows(GetCurrentThreadId(), FindExitDialog, reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.found, nullptr) << "the exit dialog is shown";
    EXPECT_TRUE(form.IsLoaded()) << "showing the dialog ends nothing yet";

    // With item 0 selected, confirming returns to index 0, unloads the form and lets the watchdog
    // process end within 20 seconds.
    SendDlgItemMessageW(search.found, IDC_EXIT_OPTIONS, CB_SETCURSEL, 0, 0);
    ClickButton(search.found, IDC_EXIT_COMMAND1);
    EXPECT_EQ(TheDesktopModel().currentDesktop, 0) << "back on the main desktop";
    EXPECT_FALSE(form.IsLoaded()) << "the main form was unloaded";
    EXPECT_EQ(WaitForSingleObject(watchdog.Get(), 20000), WAIT_OBJECT_0) << "the watchdog was told of the normal end";
    app.EndTray();
    TheDesktopModel().desktopCount = 1;
}

// Answers every box; while the first one is shown, runs whenShown (what the user does
// meanwhile through other windows of the program).
class ActingWhileABoxIsShown final : public MessageBoxPresenter {
public:
    // Installs itself as the presenter and restores the previous one when destroyed, so nested
    // presenters must end in reverse order.
    ActingWhileABoxIsShown() : previous_(SetMessageBoxPresenter(this)) {}
    ~ActingWhileABoxIsShown() override { SetMessageBoxPresenter(previous_); }
    int Present(const MessageBoxRequest& request) override {
        shown.push_back(request);
        // std::exchange clears whenShown before it runs, so a box shown from inside the callback
        // does not run it again. Every box is answered IDOK.
        if (whenShown) std::exchange(whenShown, nullptr)();
        return IDOK;
    }
    std::function<void()> whenShown;
    std::vector<MessageBoxRequest> shown;

private:
    MessageBoxPresenter* previous_;
};

TEST(PlexorApp, AnExitChosenWhileASwitchShowsAFailureWaitsForTheSwitchAndLosesNoWindow) {
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    ActingWhileABoxIsShown boxes;
    InitLanguageRuntime();
    SetLanguage(Language::GermanAustria);
    places.SetAppValue(L"Desktop", L"Count", L"3");
    // Opened while index 0 is on screen; the switch to 1 then hides it.
    WindowOwnerProcess first({L"titled:Letter"});
    ASSERT_TRUE(first.Started());

    PlexorApp app(TheSystemShellNotifyIcon());
    MainForm& form = app.StartTray();
    form.RequestSwitch(1);
    ASSERT_FALSE(IsShown(first.Window(1)));
    WindowOwnerProcess second({L"titled:Note"});  // opened on desktop 2
    ASSERT_TRUE(second.Started());
    // Desktop 2's store folder cannot be made: leaving it, its file cannot be kept, and
    // that is reported.
    {
        // A file named "1" takes the place of index 1's store folder. The handle closes at the end
        // of the block, but the file stays.
        KernelHandle blocker(CreateFileW((places.Locations().storeRoot + L"1").c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(blocker);
    }
    // A file is put on the desktop folder so that leaving index 1 has something to keep there.
    places.Desktop().WriteFile(L"note.txt", 10);
    KernelHandle watchdog(OpenProcess(SYNCHRONIZE, FALSE, app.RunningWatchdog()->ProcessId()));
    SendMessageW(form.Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::Exit), 0);
    ThreadDialogSearch search;
    EnumThreadWindows(GetCurrentThreadId(), FindExitDialog, reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.found, nullptr);
    SendDlgItemMessageW(search.found, IDC_EXIT_OPTIONS, CB_SETCURSEL, 0, 0);

    bool loadedMeanwhile = false;
    boxes.whenShown = [&] {
        // The exit is confirmed, and a hotkey asks for desktop 2 again, while the box is up.
        ClickButton(search.found, IDC_EXIT_COMMAND1);
        form.RequestSwitch(1);
        loadedMeanwhile = form.IsLoaded();
    };
    // Boxes from earlier steps are dropped, so the check below sees only what the failing switch
    // showed.
    boxes.shown.clear();
    // Leaving index 1 fails and shows a box, and the callback confirms the exit and asks for index
    // 1 while that box is up. The form is still loaded then, and once the switch returns the exit
    // ends the program on index 0 with both windows shown.
    form.RequestSwitch(2);

    ASSERT_FALSE(boxes.shown.empty()) << "the failing switch showed a box";
    EXPECT_TRUE(loadedMeanwhile) << "the exit waited for the switch";
    EXPECT_FALSE(form.IsLoaded()) << "and then ended the program";
    EXPECT_EQ(TheDesktopModel().currentDesktop, 0);
    EXPECT_TRUE(IsShown(first.Window(1)));
    EXPECT_TRUE(IsShown(second.Window(1)));
    EXPECT_EQ(WaitForSingleObject(watchdog.Get(), 20000), WAIT_OBJECT_0) << "a normal end: nothing is hidden";
    app.EndTray();
    TheDesktopModel().desktopCount = 1;
}

}  // namespace
