// The window in front on the real main form and its parts: sent to another desktop from
// the tray menu and by hotkey, pinned to every desktop, forgotten once it closes, and
// never lost by either choice of the exit dialog.
#include "DesktopModel.h"
#include "DialogDriver.h"
#include "EngineTestPlaces.h"
#include "ExitDialogIds.h"
#include "HiddenWindowsJournal.h"
#include "LanguageStrings.h"
#include "LoginDialogIds.h"
#include "MessageBoxRecorder.h"
#include "PlexorApp.h"
#include "PumpUntil.h"
#include "WindowOwnerProcess.h"
#include "WindowsOnDesktops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// True when the model's list for the zero-based desktop index holds hwnd. Only the handle is
// compared, not the owning process.
bool IsRecorded(int desktop, HWND hwnd) {
    const auto& windows = TheDesktopModel().Recorded(desktop);
    return std::any_of(windows.begin(), windows.end(), [hwnd](const RecordedWindow& w) { return w.hwnd == hwnd; });
}

// Reads the hidden-windows journal from the store root afresh on each call, so it reports what is
// on disk at that moment. It is false both when no journal can be read and when no entry carries
// hwnd.
bool IsJournalled(const EngineTestPlaces& places, HWND hwnd) {
    std::optional<HiddenWindowsJournal> journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    return journal && std::any_of(journal->windows.begin(), journal->windows.end(),
                                  [hwnd](const JournalWindow& entry) { return entry.window.hwnd == hwnd; });
}

// Like IsJournalled, but searches the journal's pinned list, whose entries are RecordedWindow
// values rather than JournalWindow wrappers.
bool IsJournalledAsPinned(const EngineTestPlaces& places, HWND hwnd) {
    std::optional<HiddenWindowsJournal> journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    return journal && std::any_of(journal->pinned.begin(), journal->pinned.end(),
                                  [hwnd](const RecordedWindow& pinned) { return pinned.hwnd == hwnd; });
}

// The failure reports among the boxes shown, one a line (Wine's missing desktop icons
// are told in a box of their own at every start).
std::string FailureReports(const MessageBoxRecorder& boxes) {
    // Joining the texts makes a failing comparison with "" print every report that was shown.
    std::string texts;
    for (const MessageBoxRequest& box : boxes.Shown())
        if (box.text.rfind(L"Error ", 0) == 0) texts += std::string(box.text.begin(), box.text.end()) + "\n";
    return texts;
}

// The password prompt's answer for desktop 3.
void TypeDesktopThreesPassword(HWND dialog) {
    // The password for desktop 3 is written in the tests under index 2, the zero-based index of
    // desktop 3.
    SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"Drei");
    ClickButton(dialog, IDOK);
}

// EnumThreadWindows callback that skips hidden windows and any window without the exit dialog's
// first command button. On the first match it stores the handle through param, which must point to
// an HWND, and returns FALSE to stop the enumeration.
BOOL CALLBACK FindExitDialog(HWND window, LPARAM param) {
    if (!IsWindowVisible(window) || !GetDlgItem(window, IDC_EXIT_COMMAND1)) return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

// Every test starts with three desktops and German (Austria) texts; the caption checks below
// compare against the German strings.
class WindowInFrontWiring : public testing::Test {
protected:
    void SetUp() override {
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
        places.SetAppValue(L"Desktop", L"Count", L"3");
    }
    // The desktop model is global and outlives each test, so its count is put back here. The
    // installation key is not cleared here.
    void TearDown() override {
        app.EndTray();
        TheDesktopModel().desktopCount = 1;
    }

    // The window comes to the foreground, and the program has followed it there.
    bool PutInFront(HWND window) {
        // The follower learns of the change asynchronously, so messages are pumped until its
        // current window is this one. False when that never happens.
        SetForegroundWindow(window);
        return PumpUntil([&] {
            std::optional<RecordedWindow> front = app.RunningForegroundFollower()->Current();
            return front && front->hwnd == window;
        });
    }
    // Both are sent, not posted, so the form has handled them by the time these return.
    void Command(UINT command) { SendMessageW(app.RunningMainForm()->Window(), WM_COMMAND, command, 0); }
    void Hotkey(WPARAM id) { SendMessageW(app.RunningMainForm()->Window(), WM_HOTKEY, id, 0); }

    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    // Records go to the system's own notification area, with no recording in between.
    PlexorApp app{TheSystemShellNotifyIcon()};
};

TEST_F(WindowInFrontWiring, SentByMenuOrHotkeyTheWindowHidesWithoutAPasswordAndReturnsOnEnteringItsDesktop) {
    // Desktop 3 is protected: nothing of it is shown by the move, so nothing is asked.
    DesktopModel& model = TheDesktopModel();
    // The key is set before the tray starts, so the password values written under it are read at
    // start.
    model.installationKey = L"{MOVETEST}";
    const std::wstring passwords = places.Locations().installationKeyParent + model.installationKey;
    // HPD marks zero-based index 2 (desktop 3) as protected, and MPD holds the password
    // TypeDesktopThreesPassword types.
    WriteUserValue(passwords + L"\\HPD", L"2", L"1");
    WriteUserValue(passwords + L"\\MPD", L"2", L"Drei");
    places.SetAppValue(L"hasHotkey", L"2", L"1");
    places.SetAppValue(L"Hotkey", L"2", L"0,16");  // ALT+A; ALT+SHIFT+A sends the window there
    MainForm& form = app.StartTray();
    // Without this registration, Hotkey(kFirstMoveHotkeyId + 2) below would reach no handler.
    ASSERT_TRUE(app.RunningHotkeys()->HasMoveHotkey(2));

    struct Case {
        const char* how;
        bool byHotkey;
    } cases[] = {{"menu", false}, {"hotkey", true}};
    // Each case gets its own owner process, which ends when the iteration's scope closes.
    for (const Case& c : cases) {
        WindowOwnerProcess owner({L"titled:Letter"});
        ASSERT_TRUE(owner.Started());
        const HWND letter = owner.Window(1);
        ASSERT_TRUE(PutInFront(letter)) << c.how;
        // The driver sits in an optional so it can be ended once the move is checked. The prompt
        // on entering desktop 3 is then counted by its own driver.
        std::optional<DialogDriver> duringTheMove(std::in_place, TypeDesktopThreesPassword);
        if (c.byHotkey) {
            // Move hotkey ids start at kFirstMoveHotkeyId; adding 2 picks the one for desktop 3.
            Hotkey(kFirstMoveHotkeyId + 2);
        } else {
            // The entries are refreshed from the window in front before the menu is read.
            form.UpdateWindowInFrontEntries();
            ASSERT_TRUE(form.Menu().IsEnabled(TrayItem::MoveWindow));
            std::vector<int> targets;
            for (const TrayMenu::MoveTarget& target : form.Menu().MoveTargets()) {
                targets.push_back(target.desktop);
                EXPECT_EQ(target.caption, form.Menu().DesktopCaption(target.desktop)) << "the Goto entry's caption";
            }
            // With index 0 on screen, the targets are indices 1 and 2.
            EXPECT_EQ(targets, (std::vector<int>{1, 2})) << "every desktop but the one on screen";
            Command(kFirstMoveCommand + 2);
        }
        // Checked right after the move: no prompt ran, no switch happened, the window is hidden,
        // and it is recorded under index 2 both in the model and in the journal on disk.
        EXPECT_FALSE(duringTheMove->Ran()) << c.how << ": no password is asked";
        duringTheMove.reset();
        EXPECT_EQ(model.currentDesktop, 0) << c.how << ": no switch";
        EXPECT_FALSE(IsShown(letter)) << c.how;
        EXPECT_TRUE(IsRecorded(2, letter)) << c.how;
        EXPECT_TRUE(IsJournalled(places, letter)) << c.how;

        // Index 1 must not show it, since it belongs to index 2 only.
        form.RequestSwitch(1);
        EXPECT_FALSE(IsShown(letter)) << c.how << ": not on desktop 2";
        DialogDriver entering(TypeDesktopThreesPassword);
        form.RequestSwitch(2);
        EXPECT_TRUE(entering.Ran()) << c.how << ": entering asks for the password";
        EXPECT_TRUE(IsShown(letter)) << c.how << ": shown on entering desktop 3";
        // Leaving again hides it, which shows it stays recorded under index 2 rather than being
        // released on entry.
        form.RequestSwitch(0);
        EXPECT_FALSE(IsShown(letter)) << c.how << ": it stays desktop 3's";
    }
    EXPECT_EQ(FailureReports(boxes), "");
    // TearDown leaves the installation key alone, so this test clears it itself.
    model.installationKey.clear();
}

TEST_F(WindowInFrontWiring, WithoutAWindowInFrontTheEntriesAreDisabled) {
    MainForm& form = app.StartTray();
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    ASSERT_TRUE(PutInFront(owner.Window(1)));
    // First refresh: with a window in front, both entries are enabled and the pin entry is
    // unchecked.
    form.UpdateWindowInFrontEntries();
    EXPECT_TRUE(form.Menu().IsEnabled(TrayItem::MoveWindow));
    EXPECT_TRUE(form.Menu().IsEnabled(TrayItem::PinWindow));
    EXPECT_FALSE(form.Menu().IsChecked(TrayItem::PinWindow));
    EXPECT_EQ(form.Menu().Caption(TrayItem::MoveWindow), L"Fenster verschieben nach");
    MENUITEMINFOW item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_SUBMENU;
    // FALSE looks the item up by command id. Giving the item its German caption must not have
    // dropped its submenu.
    ASSERT_TRUE(GetMenuItemInfoW(form.Menu().Popup(), static_cast<UINT>(TrayItem::MoveWindow), FALSE, &item));
    EXPECT_NE(item.hSubMenu, nullptr) << "the caption in the language kept the submenu";
    EXPECT_EQ(form.Menu().Caption(TrayItem::PinWindow), L"Fenster auf allen Desktops");

    // The close is posted, then messages are pumped until the window is destroyed.
    PostMessageW(owner.Window(1), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(owner.Window(1)); }));
    form.UpdateWindowInFrontEntries();
    EXPECT_FALSE(form.Menu().IsEnabled(TrayItem::MoveWindow));
    EXPECT_FALSE(form.Menu().IsEnabled(TrayItem::PinWindow));
    // The commands are sent straight to the form, bypassing the disabled menu entries. With no
    // window in front they must record and pin nothing.
    Command(kFirstMoveCommand + 1);
    Command(static_cast<UINT>(TrayItem::PinWindow));
    EXPECT_EQ(TheDesktopModel().windowCount(1), 0) << "the commands do nothing";
    EXPECT_TRUE(TheDesktopModel().Pinned().empty());
    EXPECT_EQ(FailureReports(boxes), "");
}

TEST_F(WindowInFrontWiring, APinnedWindowStaysThroughFiveSwitchesAndUnpinnedTheNextSwitchHidesIt) {
    MainForm& form = app.StartTray();
    // The pin hotkey must be registered, or Hotkey(kPinHotkeyId) below would do nothing.
    ASSERT_TRUE(app.RunningHotkeys()->HasPinHotkey()) << "ALT+SHIFT+P is free";
    WindowOwnerProcess owner({L"titled:Clock", L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    const HWND clock = owner.Window(1), letter = owner.Window(2);
    ASSERT_TRUE(PutInFront(clock));
    Command(static_cast<UINT>(TrayItem::PinWindow));
    // A pinned entry is identified by the window handle together with its process id.
    EXPECT_TRUE(TheDesktopModel().IsPinned(clock, owner.ProcessId()));
    EXPECT_TRUE(IsJournalledAsPinned(places, clock));
    form.UpdateWindowInFrontEntries();
    EXPECT_TRUE(form.Menu().IsChecked(TrayItem::PinWindow));

    // The switches visit every zero-based index and return to earlier ones. The letter opened on
    // index 0, so it shows only there, while the pinned clock shows everywhere and is never
    // recorded under any desktop.
    for (int16_t desktop : {1, 2, 0, 2, 1}) {
        form.RequestSwitch(desktop);
        EXPECT_TRUE(IsShown(clock)) << "on desktop " << desktop + 1;
        EXPECT_EQ(IsShown(letter), desktop == 0) << "on desktop " << desktop + 1;
        for (int d = 0; d < 3; ++d) EXPECT_FALSE(IsRecorded(d, clock)) << "no desktop's window";
    }

    // Taken away by the hotkey: the next switch hides it with the desktop left.
    ASSERT_TRUE(PutInFront(clock));
    // The clock was last pinned while index 1 was on screen. Unpinning it here makes the switch to
    // index 2 hide it and record it under index 1, the desktop left.
    Hotkey(kPinHotkeyId);
    EXPECT_FALSE(TheDesktopModel().IsPinned(clock, owner.ProcessId()));
    EXPECT_FALSE(IsJournalledAsPinned(places, clock));
    form.RequestSwitch(2);
    EXPECT_FALSE(IsShown(clock));
    EXPECT_TRUE(IsRecorded(1, clock));
    EXPECT_EQ(FailureReports(boxes), "");
}

TEST_F(WindowInFrontWiring, AMovedWindowThatClosedIsForgottenAndAWindowWhoseProcessEndedIsNotMoved) {
    MainForm& form = app.StartTray();
    {
        // The owner's destructor ends its process while the window is recorded under index 2.
        WindowOwnerProcess owner({L"titled:Letter"});
        ASSERT_TRUE(owner.Started());
        ASSERT_TRUE(PutInFront(owner.Window(1)));
        Command(kFirstMoveCommand + 2);
        ASSERT_TRUE(IsRecorded(2, owner.Window(1)));
    }  // its program ends while the window is desktop 3's
    // Entering index 2 finds the window gone and drops it. The count stays 0 after leaving, and
    // the journal is still written but lists no windows.
    form.RequestSwitch(2);
    EXPECT_EQ(TheDesktopModel().windowCount(2), 0);
    form.RequestSwitch(0);
    EXPECT_EQ(TheDesktopModel().windowCount(2), 0);
    std::optional<HiddenWindowsJournal> journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    ASSERT_TRUE(journal);
    EXPECT_TRUE(journal->windows.empty());

    // The program of the window in front ends before the move arrives.
    RecordedWindow gone;
    {
        WindowOwnerProcess owner({L"titled:Note"});
        ASSERT_TRUE(owner.Started());
        ASSERT_TRUE(PutInFront(owner.Window(1)));
        // The record is copied while its process lives; the process ends when the block closes.
        gone = *app.RunningForegroundFollower()->Current();
    }
    DwmWindowCloaking cloaking;
    SystemWindowHiding hiding;
    // Moving the dead window directly, with a cloaking and a hiding pair, must fail. The menu
    // command after it must record nothing under index 1.
    EXPECT_FALSE(MoveWindowToDesktop(gone, 1, {cloaking, hiding}));
    Command(kFirstMoveCommand + 1);
    EXPECT_EQ(TheDesktopModel().windowCount(1), 0);
    EXPECT_EQ(FailureReports(boxes), "") << "forgotten without a word";
}

TEST_F(WindowInFrontWiring, BothExitChoicesKeepMovedAndPinnedWindows) {
    struct Case {
        ExitChoice choice;
        bool movedStays;  // shown again, or closed
    } cases[] = {{ExitChoice::MoveAllToMainDesktop, true}, {ExitChoice::CloseAllNotOnMainDesktop, false}};
    for (const Case& c : cases) {
        // The enum value is used as the combo box selection index, so the enum's order must match
        // the order of the dialog's items.
        const int choice = static_cast<int>(c.choice);
        MainForm& form = app.StartTray();
        WindowOwnerProcess owner({L"titled:Letter", L"titled:Clock"});
        ASSERT_TRUE(owner.Started());
        const HWND letter = owner.Window(1), clock = owner.Window(2);
        // The clock is pinned, the letter is moved to index 1, and then index 2 is put on screen.
        // At exit the letter is therefore on a desktop that is neither shown nor the main one.
        ASSERT_TRUE(PutInFront(clock));
        Command(static_cast<UINT>(TrayItem::PinWindow));
        ASSERT_TRUE(PutInFront(letter));
        Command(kFirstMoveCommand + 1);
        ASSERT_FALSE(IsShown(letter));
        form.RequestSwitch(2);

        Command(static_cast<UINT>(TrayItem::Exit));
        HWND dialog = nullptr;
        // The exit command returns with its dialog still up, so it is found among this thread's
        // windows.
        EnumThreadWindows(GetCurrentThreadId(), FindExitDialog, reinterpret_cast<LPARAM>(&dialog));
        ASSERT_NE(dialog, nullptr) << choice;
        SendDlgItemMessageW(dialog, IDC_EXIT_OPTIONS, CB_SETCURSEL, choice, 0);
        ClickButton(dialog, IDC_EXIT_COMMAND1);
        ASSERT_FALSE(form.IsLoaded()) << choice;

        EXPECT_TRUE(IsWindow(clock) && IsShown(clock)) << choice << ": the pinned window is on screen";
        // A closed window goes away only when its own process handles the close, so that is waited
        // for.
        if (c.movedStays)
            EXPECT_TRUE(IsShown(letter)) << choice << ": the moved window came back";
        else
            EXPECT_TRUE(PumpUntil([&] { return !IsWindow(letter); })) << choice << ": the moved window was closed";
        // After a normal end no hidden-windows journal remains.
        EXPECT_FALSE(ReadHiddenWindowsJournal(places.Locations().storeRoot)) << choice << ": a normal end";
        app.EndTray();
        // A fresh model replaces the global one, so the next case sees none of this case's pinned
        // or recorded windows. The count is set back to the three desktops that SetUp's setting
        // gives.
        TheDesktopModel() = DesktopModel();
        TheDesktopModel().desktopCount = 3;
    }
    EXPECT_EQ(FailureReports(boxes), "");
}

}  // namespace
