// Plexor.exe as its own process, driven only through window messages as the shell and
// the user would: the tray icon's callback, a menu chosen with the keyboard, a menu
// command, and WM_CLOSE. The program runs under a name of its own, so its settings,
// store folder and installation key are throwaway ones.
#include "EngineTestPlaces.h"
#include "HotkeyTestWindow.h"
#include "LoginDialogIds.h"
#include "MainForm.h"
#include "MainFormTestSupport.h"
#include "PlexorProcess.h"
#include "WindowOwnerProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// True when the system refuses the combination to a window of the test: someone holds it.
bool CombinationTaken(UINT modifiers, UINT virtualKey) {
    // Any id serves here, as long as registering and unregistering use the same one.
    constexpr int kProbeId = 0x7123;
    HotkeyTestWindow probe;
    // Any failure to register counts as taken, including failures that have another cause.
    if (!RegisterHotKey(probe.Handle(), kProbeId, modifiers, virtualKey)) return true;
    // Released at once, so that the probe itself never holds the keys.
    UnregisterHotKey(probe.Handle(), kProbeId);
    return false;
}

// A key pressed with a modifier, as the user's keyboard sends it.
void PressKeys(WORD modifier, WORD key) {
    // The four events run in this order: modifier down, key down, key up, modifier up. Hotkeys are
    // checked system-wide, so it does not matter which window has the focus.
    INPUT inputs[4] = {};
    for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = modifier;
    inputs[1].ki.wVk = key;
    inputs[2].ki.wVk = key;
    inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
    inputs[3].ki.wVk = modifier;
    inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, inputs, sizeof(INPUT));
}

TEST(PlexorProgram, RunsFromTheTraySwitchesDesktopsAndEndsWhenItsFormIsClosed) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    // The process id in the name keeps the settings, store and program copy apart from those of
    // other test runs.
    const std::wstring name = L"PlexorRun" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 2);

    // The window is opened before the program starts, so it belongs to desktop 1.
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    HWND letter = owner.Window(1);

    DWORD processId = 0;
    KernelHandle process = copy.Start(processId);
    ASSERT_TRUE(process);

    HWND form = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (form = WindowOfProcess(processId, L"HexaplaneFrmSettings")) != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return HubAnswers(form); })) << "loading ends with the message hub in place";
    EXPECT_TRUE(TrayIconExists(form));

    // Wine has no shell desktop with icons: the icon set-up says so in a box the user
    // answers, and the main window stays shown with its (empty) icon list.
    HWND box = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (box = WindowOfProcess(processId, L"#32770")) != nullptr; }));
    wchar_t boxCaption[64] = {};
    GetWindowTextW(box, boxCaption, 64);
    EXPECT_STREQ(boxCaption, L"Cannot Customize");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindowVisible(form));
    wchar_t caption[128] = {};
    GetWindowTextW(form, caption, 128);
    EXPECT_STREQ(caption, L"Brannock's Polyplane Settings");

    // Right button released over the icon: the menu comes up; the second entry is desktop 2.
    PostMessageW(form, RegisterWindowMessageA(kTrayMessageName), reinterpret_cast<WPARAM>(form), WM_RBUTTONUP);
    HWND popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (popup = WindowOfProcess(processId, L"#32768")) != nullptr; }));
    // The keys go straight to the menu window, so no real keyboard focus is needed.
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageW(popup, WM_KEYDOWN, key, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(letter); })) << "desktop 1's window is hidden on desktop 2";

    // The menu command of desktop 1 brings it back.
    PostMessageW(form, WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand, 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(letter); }));

    PostMessageW(form, WM_CLOSE, 0, 0);
    // Ending within 30 seconds with exit code 0 means closing the form ended the whole program
    // normally.
    ASSERT_EQ(WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(TrayIconExists(form)) << "the icon left with the program";
}

TEST(PlexorProgram, ASecondCopyInTheSameLogonEndsAtOnceAndLeavesTheFirstsJournalAndStoreAlone) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorTwice" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 2);
    const std::wstring store = profile.StoreRoot();
    // Desktop 2's store folder is index 1. The note placed there should be on the desktop once the
    // first copy has switched to desktop 2.
    CreateDirectoryW(store.c_str(), nullptr);
    CreateDirectoryW((store + L"1\\").c_str(), nullptr);
    WriteSmallFile(store + L"1\\second desktop note.txt", "desktop 2");

    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    RunningProgram first(copy);
    ASSERT_TRUE(first.Loaded());
    first.SwitchTo(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(owner.Window(1)); }));
    // A snapshot of the journal, the store for index 0 and the desktop folder, taken before the
    // second copy starts. Each must be unchanged afterwards.
    const std::string journal = FileBytes(store + L"HiddenWindows.txt");
    ASSERT_NE(journal.find("Letter"), std::string::npos) << "the first copy journals the window it hid";
    const std::vector<std::wstring> store0 = FilesOf(store + L"0\\");
    const std::vector<std::wstring> desktop = FilesOf(DesktopFolder());
    ASSERT_TRUE(Contains(desktop, L"second desktop note.txt"));

    DWORD secondId = 0;
    KernelHandle second = copy.Start(secondId);
    ASSERT_TRUE(second);
    // The second copy must end by itself within 20 seconds, without ever showing its form.
    ASSERT_EQ(WaitForSingleObject(second.Get(), 20000), WAIT_OBJECT_0) << "the second copy ends at once";
    EXPECT_EQ(WindowOfProcess(secondId, L"HexaplaneFrmSettings"), nullptr);
    EXPECT_EQ(FileBytes(store + L"HiddenWindows.txt"), journal);
    EXPECT_EQ(FilesOf(store + L"0\\"), store0) << "desktop 2's files were not filed into store 0";
    EXPECT_EQ(FilesOf(DesktopFolder()), desktop);
    EXPECT_FALSE(IsShown(owner.Window(1)));
    EXPECT_TRUE(HubAnswers(first.Form())) << "the first copy runs on";

    first.SwitchTo(0);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(owner.Window(1)); }));
    EXPECT_TRUE(first.Close());
}

TEST(PlexorProgram, TheExitRequestOfTheCommandLineEndsTheRunningCopyShowingEveryWindowAndTheMainDesktopsFiles) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorAsked" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 3);
    const std::wstring desktopFolder = DesktopFolder();
    // This note is in the real desktop folder, so it is deleted at the end of the test.
    WriteSmallFile(desktopFolder + L"asked main note.txt", "desktop 1");

    WindowOwnerProcess mainWindows({L"titled:Main letter"});
    ASSERT_TRUE(mainWindows.Started());
    RunningProgram program(copy);
    ASSERT_TRUE(program.Loaded());
    program.SwitchTo(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(mainWindows.Window(1)); }));
    // Started after the switch to desktop 2, so this window belongs to desktop 2.
    WindowOwnerProcess secondWindows({L"titled:Second letter"});
    ASSERT_TRUE(secondWindows.Started());
    program.SwitchTo(2);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(secondWindows.Window(1)); }));
    ASSERT_FALSE(Contains(FilesOf(desktopFolder), L"asked main note.txt"));

    DWORD askingId = 0;
    KernelHandle asking = copy.Start(askingId, L"/exit");
    ASSERT_TRUE(asking);
    // The asking copy is given 60 seconds, because it only returns once the running copy has
    // ended, and that copy first brings every window and file back.
    ASSERT_EQ(WaitForSingleObject(asking.Get(), 60000), WAIT_OBJECT_0);
    DWORD askingCode = 1;
    GetExitCodeProcess(asking.Get(), &askingCode);
    EXPECT_EQ(askingCode, 0u) << "the request returns once the running copy has ended";
    // A zero-time wait: the running copy must already have ended when the asking copy returns.
    EXPECT_EQ(WaitForSingleObject(program.Process(), 0), WAIT_OBJECT_0) << "the running copy has ended";
    EXPECT_TRUE(IsShown(mainWindows.Window(1)));
    EXPECT_TRUE(IsShown(secondWindows.Window(1)));
    EXPECT_TRUE(Contains(FilesOf(desktopFolder), L"asked main note.txt")) << "the main desktop's files are back";
    DeleteFileW((desktopFolder + L"asked main note.txt").c_str());
}

TEST(PlexorProgram, TheExitRequestWithNoCopyRunningEndsAtOnceAndStartsNothing) {
    const std::wstring name = L"PlexorAskedAlone" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 2);
    DWORD processId = 0;
    // A dash and upper case, where the test before uses a slash and lower case.
    KernelHandle asking = copy.Start(processId, L"-EXIT");
    ASSERT_TRUE(asking);
    ASSERT_EQ(WaitForSingleObject(asking.Get(), 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(asking.Get(), &code);
    EXPECT_EQ(code, 0u);
    // The Key value is written only by a copy that really started, so it must still read as
    // absent.
    EXPECT_EQ(ReadUserValue(profile.AppKey(), L"Key"), L"<absent>") << "the program did not start";
}

TEST(PlexorProgram, AKilledWatchdogIsStartedAgainAndStillBringsTheWindowsBack) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorGuarded" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 2);

    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    RunningProgram program(copy);
    ASSERT_TRUE(program.Loaded());
    // The only box at the start is the one about customising, so starting the watchdog raised no
    // report.
    EXPECT_EQ(program.FirstBox(), L"Cannot Customize") << "no box about the watchdog";
    const DWORD firstWatchdog = WatchdogOf(program.ProcessId());
    ASSERT_NE(firstWatchdog, 0u);

    ASSERT_TRUE(Kill(firstWatchdog));
    DWORD secondWatchdog = 0;
    // Polls until the program has started a watchdog with a different process id.
    ASSERT_TRUE(PumpUntil([&] {
        secondWatchdog = WatchdogOf(program.ProcessId());
        return secondWatchdog != 0 && secondWatchdog != firstWatchdog;
    })) << "the program started a new watchdog";
    EXPECT_EQ(WindowOfProcess(program.ProcessId(), L"#32770"), nullptr) << "a started watchdog is no failure";

    program.SwitchTo(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(owner.Window(1)); }));
    // The program is ended hard, leaving only the new watchdog to bring the window back.
    ASSERT_TRUE(TerminateProcess(program.Process(), 9));
    EXPECT_TRUE(PumpUntil([&] { return IsShown(owner.Window(1)); })) << "the new watchdog brought the window back";
}

TEST(PlexorProgram, AWatchdogThatCannotStartIsReportedOnceTheTrayIconAndHotkeysAreUp) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorUnwatched" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    // With the watchdog's file removed, the program cannot start it, which leads to the report.
    ASSERT_TRUE(DeleteFileW((copy.Folder() + L"PlexorWatchdog.exe").c_str()));
    ProgramProfile profile(name, 2);
    WriteUserValue(profile.AppKey() + L"\\hasHotkey", L"1", L"1");
    WriteUserValue(profile.AppKey() + L"\\Hotkey", L"1", L"1,50");  // CTRL+F12 for desktop 2
    // Checked before the start, so that the key being taken later can only be the program's doing.
    ASSERT_FALSE(CombinationTaken(MOD_CONTROL, VK_F12));

    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    DWORD processId = 0;
    KernelHandle process = copy.Start(processId);
    ASSERT_TRUE(process);

    // The first box the user sees is the report; the tray icon and the hotkey are there by then.
    HWND box = nullptr;
    // A box counts once it shows (its caption is set by then).
    auto boxShown = [&] { return (box = WindowOfProcess(processId, L"#32770")) != nullptr && IsWindowVisible(box); };
    ASSERT_TRUE(PumpUntil(boxShown));
    wchar_t caption[64] = {};
    GetWindowTextW(box, caption, 64);
    // This caption belongs to the report; the box about customising, with its own caption, comes
    // second.
    EXPECT_STREQ(caption, L"Hexaplane") << "the report of the watchdog that did not start comes first";
    const HWND form = WindowOfProcess(processId, L"HexaplaneFrmSettings");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(TrayIconExists(form)) << "the tray icon is up when the report shows";
    EXPECT_TRUE(CombinationTaken(MOD_CONTROL, VK_F12)) << "the hotkey is up when the report shows";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }));

    ASSERT_TRUE(PumpUntil(boxShown));
    GetWindowTextW(box, caption, 64);
    EXPECT_STREQ(caption, L"Cannot Customize");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }));

    // Switches go on without a watchdog, and its failure is not reported again.
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand + 1, 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(owner.Window(1)); }));
    // No further box after the switch shows the failure is reported only once.
    EXPECT_EQ(WindowOfProcess(processId, L"#32770"), nullptr);
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand, 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(owner.Window(1)); }));
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0);
}

// The user presses a desktop's hotkey the moment the tray icon shows, while the start is
// still finishing its work: the switch waits for that work where it must, and then takes
// every window of the main desktop along; the other hotkey brings every one back.
TEST(PlexorProgram, AHotkeyPressedTheMomentTheTrayIconShowsTakesEveryWindowAlong) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorEarlyKey" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 2);
    // Both desktops get a hotkey: CTRL+F12 goes to desktop 2 and CTRL+F11 comes back.
    WriteUserValue(profile.AppKey() + L"\\hasHotkey", L"0", L"1");
    WriteUserValue(profile.AppKey() + L"\\Hotkey", L"0", L"1,49");  // CTRL+F11 for desktop 1
    WriteUserValue(profile.AppKey() + L"\\hasHotkey", L"1", L"1");
    WriteUserValue(profile.AppKey() + L"\\Hotkey", L"1", L"1,50");  // CTRL+F12 for desktop 2
    ASSERT_FALSE(CombinationTaken(MOD_CONTROL, VK_F11));
    ASSERT_FALSE(CombinationTaken(MOD_CONTROL, VK_F12));

    // One owner process with 20 windows, all of them on the main desktop.
    WindowOwnerProcess owner({L"titled*20:Letter"});
    ASSERT_TRUE(owner.Started());
    const std::vector<HWND> letters = owner.Windows();
    ASSERT_EQ(letters.size(), 20u);
    auto every = [&](bool shown) {
        for (HWND letter : letters)
            if (IsShown(letter) != shown) return false;
        return true;
    };
    DWORD processId = 0;
    KernelHandle process = copy.Start(processId);
    ASSERT_TRUE(process);
    // Plexor's boxes of the start (Wine has no shell desktop to customise) are answered.
    auto answerBoxes = [&] {
        const HWND box = WindowOfProcess(processId, L"#32770");
        if (box && IsWindowVisible(box)) PostMessageW(box, WM_COMMAND, IDOK, 0);
    };

    // Looked for without a pause, and pressed as soon as both are there.
    HWND form = nullptr;
    // A tight loop with Sleep(0) instead of PumpUntil, so the keys are pressed as soon as the icon
    // and the hotkey exist. The limit is 30 seconds.
    const ULONGLONG limit = GetTickCount64() + 30000;
    while (!(form && TrayIconExists(form) && CombinationTaken(MOD_CONTROL, VK_F12)) && GetTickCount64() < limit) {
        if (!form) form = WindowOfProcess(processId, L"HexaplaneFrmSettings");
        Sleep(0);
    }
    ASSERT_TRUE(form && TrayIconExists(form)) << "the tray icon and the hotkeys came up";
    PressKeys(VK_CONTROL, VK_F12);
    EXPECT_TRUE(PumpUntil([&] {
        answerBoxes();
        return every(false);
    })) << "every window of the main desktop is hidden on desktop 2";
    // The hub must answer before the second key is pressed, so that press does not reach the
    // program while it is still busy.
    ASSERT_TRUE(PumpUntil([&] {
        answerBoxes();
        return HubAnswers(form);
    }));

    PressKeys(VK_CONTROL, VK_F11);
    EXPECT_TRUE(PumpUntil([&] {
        answerBoxes();
        return every(true);
    })) << "every window is back on desktop 1";
    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] {
        answerBoxes();
        return WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0;
    }));
}

TEST(PlexorProgram, AfterProgramAndWatchdogDiedOnDesktopFourTheNextStartShowsEveryWindowAndSortsTheFiles) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorPowerLoss" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    // Four desktops. Desktop 4's note is placed in store folder 3, and desktop 1's note is put on
    // the real desktop.
    ProgramProfile profile(name, 4);
    const std::wstring store = profile.StoreRoot();
    const std::wstring desktopFolder = DesktopFolder();
    CreateDirectoryW(store.c_str(), nullptr);
    CreateDirectoryW((store + L"3\\").c_str(), nullptr);
    WriteSmallFile(store + L"3\\fourth desktop note.txt", "desktop 4");
    WriteSmallFile(desktopFolder + L"main desktop note.txt", "desktop 1");

    WindowOwnerProcess mainWindows({L"titled:Main letter"});
    ASSERT_TRUE(mainWindows.Started());
    {
        RunningProgram program(copy);
        ASSERT_TRUE(program.Loaded());
        program.SwitchTo(3);
        ASSERT_TRUE(PumpUntil([&] { return !IsShown(mainWindows.Window(1)); }));
        ASSERT_TRUE(Contains(FilesOf(desktopFolder), L"fourth desktop note.txt"));
        ASSERT_FALSE(Contains(FilesOf(desktopFolder), L"main desktop note.txt"));

        // LosePower's ASSERTs only return from LosePower, so a failure in it has to be stopped
        // here.
        ASSERT_NO_FATAL_FAILURE(LosePower(program));
    }
    ASSERT_FALSE(IsShown(mainWindows.Window(1))) << "nobody brought the window back";
    // Opened while no copy runs, so this window belongs to desktop 4 and has never been
    // journalled.
    WindowOwnerProcess fourthWindows({L"titled:Fourth letter"});  // opened on desktop 4 meanwhile
    ASSERT_TRUE(fourthWindows.Started());

    RunningProgram restarted(copy);
    ASSERT_TRUE(restarted.Loaded());
    EXPECT_TRUE(PumpUntil([&] { return IsShown(mainWindows.Window(1)) && IsShown(fourthWindows.Window(1)); }))
        << "every window is visible";
    const std::vector<std::wstring> onDesktop = FilesOf(desktopFolder);
    EXPECT_TRUE(Contains(onDesktop, L"main desktop note.txt")) << "desktop 1's files are back";
    EXPECT_FALSE(Contains(onDesktop, L"fourth desktop note.txt"));
    // After the restart, desktop 4's note must be back in its own store and not in store 0.
    EXPECT_TRUE(Contains(FilesOf(store + L"3\\"), L"fourth desktop note.txt")) << "desktop 4's files are in its store";
    EXPECT_FALSE(Contains(FilesOf(store + L"0\\"), L"fourth desktop note.txt")) << "nothing merged into store 1";
    EXPECT_TRUE(restarted.Close());
    DeleteFileW((desktopFolder + L"main desktop note.txt").c_str());
}

TEST(PlexorProgram, APinSurvivesAKillAndTheRestartLeavesThePinnedWindowOnScreen) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorPinned" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 2);
    const std::wstring journal = profile.StoreRoot() + L"HiddenWindows.txt";
    // The journal must hold a line that starts with "pinned" and a line that ends with the Clock
    // title.
    auto journalPinsClock = [&] {
        const std::string bytes = FileBytes(journal);
        return bytes.find("pinned\t") != std::string::npos && bytes.find("\tClock\r\n") != std::string::npos;
    };

    WindowOwnerProcess clockOwner({L"titled:Clock"});
    ASSERT_TRUE(clockOwner.Started());
    const HWND clock = clockOwner.Window(1);
    // Kept outside the block, so the letter's owner outlives the first run and can be checked
    // after the restart.
    std::unique_ptr<WindowOwnerProcess> letterOwner;
    {
        RunningProgram program(copy);
        ASSERT_TRUE(program.Loaded());
        SetForegroundWindow(clock);
        // The clock is the only window that can be in front: the pin command does nothing
        // until the program has followed the foreground to it.
        ASSERT_TRUE(PumpUntil([&] {
            SendMessageW(program.Form(), WM_COMMAND, static_cast<WPARAM>(TrayItem::PinWindow), 0);
            return journalPinsClock();
        }));
        letterOwner = std::make_unique<WindowOwnerProcess>(std::vector<std::wstring>{L"titled:Letter"});
        ASSERT_TRUE(letterOwner->Started());
        program.SwitchTo(1);
        ASSERT_TRUE(PumpUntil([&] { return !IsShown(letterOwner->Window(1)); }));
        // The clock stays on screen through the switch because it is pinned.
        EXPECT_TRUE(IsShown(clock));

        ASSERT_NO_FATAL_FAILURE(LosePower(program));
    }

    RunningProgram restarted(copy);
    ASSERT_TRUE(restarted.Loaded());
    const HWND letter = letterOwner->Window(1);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(letter); })) << "the recovery brought the hidden window back";
    // After the restart the clock must still be shown, which shows the recovery did not hide the
    // pinned window.
    EXPECT_TRUE(IsShown(clock)) << "the first switch left the pinned window on screen";
    EXPECT_TRUE(journalPinsClock()) << "the restart journalled the pin again";
    restarted.SwitchTo(1);
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(letter); }));
    EXPECT_TRUE(IsShown(clock)) << "still pinned after the restart";
    EXPECT_TRUE(restarted.Close());
}

// The program's dialog box (class "#32770") with that caption; nullptr when none is up.
struct CaptionSearch {
    DWORD processId;
    const wchar_t* caption;
    bool withLoginEntry;
    HWND found = nullptr;
};

// Returns TRUE to go on with the enumeration and FALSE to stop at the first match. Only visible
// dialog boxes of the given process are considered.
BOOL CALLBACK FindBoxOfProcess(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<CaptionSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[16] = {}, caption[128] = {};
    GetClassNameW(window, className, 16);
    GetWindowTextW(window, caption, 128);
    if (owner != search.processId || std::wstring(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    if (search.withLoginEntry ? GetDlgItem(window, IDC_LOGIN_PASSWORD) == nullptr
                              : std::wstring(caption) != search.caption)
        return TRUE;
    search.found = window;
    return FALSE;
}

HWND BoxOfProcess(DWORD processId, const wchar_t* caption) {
    CaptionSearch search{processId, caption, false};
    EnumWindows(FindBoxOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND LoginPromptOfProcess(DWORD processId) {
    CaptionSearch search{processId, L"", true};
    EnumWindows(FindBoxOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Answers the box with that caption once it comes up; false when it never does.
bool Answer(DWORD processId, const wchar_t* caption, int button) {
    HWND box = nullptr;
    if (!PumpUntil([&] { return (box = BoxOfProcess(processId, caption)) != nullptr; })) return false;
    PostMessageW(box, WM_COMMAND, button, 0);
    return PumpUntil([&] { return !IsWindow(box); });
}

// Posted, so it returns at once, even while the program is showing a box.
void RemoveLastDesktop(const RunningProgram& program) {
    PostMessageW(program.Form(), WM_COMMAND, static_cast<WPARAM>(TrayItem::RemoveDesktop), 0);
}

TEST(PlexorProgram, RemovingTheShownThirdDesktopWhileItsSwitchWaitsForAPasswordKeepsTheThirdDesktopsWindow) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorRemoveMidSwitch" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 3);

    RunningProgram program(copy);
    ASSERT_TRUE(program.Loaded());
    // The password values are stored under the installation key the running copy wrote.
    const std::wstring passwords =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\" + ReadUserValue(profile.AppKey(), L"Key");
    // The value under index 1 of MPD is the password that is typed into the prompt later.
    WriteUserValue(passwords + L"\\HPD", L"1", L"1");
    WriteUserValue(passwords + L"\\MPD", L"1", L"second");

    // The switch to desktop 3 comes before the window opens, so the window belongs to desktop 3.
    program.SwitchTo(2);
    WindowOwnerProcess third({L"titled:Third letter"});
    ASSERT_TRUE(third.Started());

    // The user asks for desktop 2; while its password is asked, the user removes desktop 3.
    PostMessageW(program.Form(), WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand + 1, 0), 0);
    HWND prompt = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (prompt = LoginPromptOfProcess(program.ProcessId())) != nullptr; }));
    // The removal is posted while the password prompt is still open.
    RemoveLastDesktop(program);
    // Checks that the program still answers its hub while the prompt is open and the removal is
    // pending.
    ASSERT_TRUE(HubAnswers(program.Form()));
    SetDlgItemTextW(prompt, IDC_LOGIN_PASSWORD, L"second");
    PostMessageW(prompt, WM_COMMAND, IDOK, 0);
    // The removal's question is answered with No, then the information box with OK. After that the
    // third desktop's window must be hidden.
    ASSERT_TRUE(Answer(program.ProcessId(), L"Desktop l\u00f6schen!", IDNO));
    ASSERT_TRUE(Answer(program.ProcessId(), L"Information", IDOK));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(third.Window(1)); })) << "desktop 3's window left with desktop 3";

    program.SwitchTo(0);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(third.Window(1)); }))
        << "the window of the removed desktop comes to the main desktop";
    EXPECT_TRUE(program.Close());
}

// The keys the program takes from every other program while it runs.
struct TakenKeys {
    // Each flag is true when the combination could not be registered while the program was
    // running.
    bool desktopTwo = false;         // CTRL+1
    bool desktopTwoWithShift = false;  // CTRL+SHIFT+1
    bool altShiftP = false;
};

// Uses EXPECT rather than ASSERT, so the keys are still read and returned when loading fails. The
// copy is closed before returning, so each call starts a fresh run.
TakenKeys KeysTakenWhileRunning(const ProgramCopy& copy) {
    TakenKeys taken;
    RunningProgram program(copy);
    EXPECT_TRUE(program.Loaded());
    taken.desktopTwo = CombinationTaken(MOD_CONTROL, '1');
    taken.desktopTwoWithShift = CombinationTaken(MOD_CONTROL | MOD_SHIFT, '1');
    taken.altShiftP = CombinationTaken(MOD_ALT | MOD_SHIFT, 'P');
    EXPECT_TRUE(program.Close());
    return taken;
}

TEST(PlexorProgram, ANewProfileTakesNoShiftHotkeysFromOtherPrograms) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorNewKeys" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    // Zero desktops writes no count, so the program sees this profile for the first time.
    ProgramProfile profile(name, 0);

    TakenKeys first = KeysTakenWhileRunning(copy);
    EXPECT_FALSE(first.altShiftP) << "no pin hotkey on a new profile";

    // The user adds desktop 2 and gives it the hotkey CTRL+1 (as the options dialog stores it).
    WriteUserValue(profile.AppKey() + L"\\Desktop", L"Count", L"2");
    WriteUserValue(profile.AppKey() + L"\\hasHotkey", L"1", L"1");
    WriteUserValue(profile.AppKey() + L"\\Hotkey", L"1", L"1,7");
    TakenKeys second = KeysTakenWhileRunning(copy);
    EXPECT_TRUE(second.desktopTwo) << "the hotkey the user chose";
    EXPECT_FALSE(second.desktopTwoWithShift) << "no move hotkey the user did not choose";
    EXPECT_FALSE(second.altShiftP);
}

TEST(PlexorProgram, AProfileOfAnEarlierVersionKeepsItsShiftHotkeysAndPinAsSettingsTheUserCanClear) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorOldKeys" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 3);
    WriteUserValue(profile.AppKey() + L"\\hasHotkey", L"1", L"1");
    WriteUserValue(profile.AppKey() + L"\\Hotkey", L"1", L"1,7");  // CTRL+1

    // A profile that already has desktops and a hotkey, but no move or pin hotkey values.
    TakenKeys kept = KeysTakenWhileRunning(copy);
    EXPECT_TRUE(kept.desktopTwo);
    EXPECT_TRUE(kept.desktopTwoWithShift) << "the move hotkey the earlier version gave it";
    EXPECT_TRUE(kept.altShiftP) << "the pin hotkey the earlier version gave it";
    // Written out, so the options dialog shows them.
    EXPECT_EQ(ReadUserValue(profile.AppKey() + L"\\hasMoveHotkey", L"1"), L"1");
    EXPECT_EQ(ReadUserValue(profile.AppKey() + L"\\MoveHotkey", L"1"), L"5,7") << "CTRL+SHIFT, 1";
    EXPECT_EQ(ReadUserValue(profile.AppKey(), L"PinHotkey"), L"4,31") << "ALT+SHIFT, P";

    // The user clears both (as the options dialog stores it): the next start keeps them cleared.
    WriteUserValue(profile.AppKey() + L"\\hasMoveHotkey", L"1", L"0");
    WriteUserValue(profile.AppKey(), L"PinHotkey", L"");
    TakenKeys cleared = KeysTakenWhileRunning(copy);
    EXPECT_TRUE(cleared.desktopTwo);
    EXPECT_FALSE(cleared.desktopTwoWithShift);
    EXPECT_FALSE(cleared.altShiftP);
}


// The list of desktop files that could not move (storeRoot\LeftBehindFiles.txt) outlives
// the program: a file held open while desktop 2 is left, the program ended hard and
// started again, the file let go; it then goes to desktop 2's store and to no other.
TEST(PlexorProgram, AFileBlockedWhileLeavingDesktop2GoesToDesktop2sStoreAfterAHardEndAndARestart) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorLeftBehind" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 3);
    // Sets the language so that the message is in German, which the test checks later.
    WriteUserValue(profile.AppKey() + L"\\MultiLang", L"LangId", L"3079");
    const std::wstring store = profile.StoreRoot();
    const std::wstring fileName = L"second desktop letter " + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const std::wstring onDesktop = DesktopFolder() + fileName;

    {
        RunningProgram program(copy);
        ASSERT_TRUE(program.Loaded());
        program.SwitchTo(1);
        WriteSmallFile(onDesktop, "for desktop 2");
        // The user's program opens the file as soon as nobody else (the shell, say) has it open.
        KernelHandle held;
        // Polls for an open that shares the file with nobody. It succeeds only once no one else
        // has the file open, and the error is reported if it never does.
        ASSERT_TRUE(PumpUntil([&] {
            held = KernelHandle(CreateFileW(onDesktop.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                            0, nullptr));
            return static_cast<bool>(held);
        })) << "error " << GetLastError();
        // Posted, so the test can go on and find the box while the switch to desktop 1 waits.
        PostMessageW(program.Form(), WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand + 0, 0), 0);
        HWND box = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (box = BoxOfProcess(program.ProcessId(), L"Hexaplane")) != nullptr; }))
            << "the file that cannot leave with desktop 2 is named";
        wchar_t text[4096] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 4096);
        EXPECT_NE(std::wstring(text).find(L"Diese Desktop-Dateien"), std::wstring::npos) << "in German";
        // The message names the file by its full path, followed by the desktop it belongs to.
        EXPECT_NE(std::wstring(text).find(onDesktop + L" (Desktop 2)"), std::wstring::npos);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box) && HubAnswers(program.Form()); }));
        // The list must already be on disk before the power loss, so the next run can read it.
        ASSERT_NE(FileBytes(store + L"LeftBehindFiles.txt").size(), 0u) << "the list is on the disk";

        ASSERT_NO_FATAL_FAILURE(LosePower(program));
    }
    ASSERT_EQ(FileBytes(onDesktop), "for desktop 2") << "held, it stayed where it was";

    RunningProgram restarted(copy);
    ASSERT_TRUE(restarted.Loaded());
    // Switching to desktop 3 means leaving desktop 2, so the restarted copy moves the released
    // file into store 1.
    restarted.SwitchTo(2);
    EXPECT_EQ(FileBytes(store + L"1\\" + fileName), "for desktop 2") << "in desktop 2's store";
    EXPECT_FALSE(Contains(FilesOf(store + L"0\\"), fileName)) << "not in the store of the desktop left";
    EXPECT_FALSE(Contains(FilesOf(store + L"2\\"), fileName));
    EXPECT_FALSE(Contains(FilesOf(DesktopFolder()), fileName)) << "not on desktop 3";
    // Once the file has moved, the list reads as empty.
    EXPECT_EQ(FileBytes(store + L"LeftBehindFiles.txt"), "") << "nothing is left behind any more";
    restarted.SwitchTo(1);
    EXPECT_EQ(FileBytes(onDesktop), "for desktop 2") << "back on desktop 2";
    EXPECT_TRUE(restarted.Close());
    DeleteFileW(onDesktop.c_str());
}

}  // namespace
