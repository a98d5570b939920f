// Plexor.exe as its own process, driven only through window messages as the shell and
// the user would: the tray icon's callback, a menu chosen with the keyboard, a menu
// command, and WM_CLOSE. The program runs under a name of its own, so its settings,
// store folder and installation key are throwaway ones.
#include "MainForm.h"
#include "MainFormTestSupport.h"
#include "ProgramUnderTest.h"
#include "WindowOwnerProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Power lost: the watchdog stops first, then both the program and the watchdog are gone,
// nobody having brought a window back.
void LosePower(RunningProgram& program) {
    const DWORD watchdog = WatchdogOf(program.ProcessId());
    ASSERT_NE(watchdog, 0u);
    FreezeProcess(watchdog);
    ASSERT_TRUE(TerminateProcess(program.Process(), 9));
    ASSERT_EQ(WaitForSingleObject(program.Process(), 20000), WAIT_OBJECT_0);
    ASSERT_TRUE(Kill(watchdog));
}

TEST(PlexorProgram, RunsFromTheTraySwitchesDesktopsAndEndsWhenItsFormIsClosed) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorRun" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 2);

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
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageW(popup, WM_KEYDOWN, key, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(letter); })) << "desktop 1's window is hidden on desktop 2";

    // The menu command of desktop 1 brings it back.
    PostMessageW(form, WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand, 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(letter); }));

    PostMessageW(form, WM_CLOSE, 0, 0);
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
    CreateDirectoryW(store.c_str(), nullptr);
    CreateDirectoryW((store + L"1\\").c_str(), nullptr);
    WriteSmallFile(store + L"1\\second desktop note.txt", "desktop 2");

    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    RunningProgram first(copy);
    ASSERT_TRUE(first.Loaded());
    first.SwitchTo(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(owner.Window(1)); }));
    const std::string journal = FileBytes(store + L"HiddenWindows.txt");
    ASSERT_NE(journal.find("Letter"), std::string::npos) << "the first copy journals the window it hid";
    const std::vector<std::wstring> store0 = FilesOf(store + L"0\\");
    const std::vector<std::wstring> desktop = FilesOf(DesktopFolder());
    ASSERT_TRUE(Contains(desktop, L"second desktop note.txt"));

    DWORD secondId = 0;
    KernelHandle second = copy.Start(secondId);
    ASSERT_TRUE(second);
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
    WriteSmallFile(desktopFolder + L"asked main note.txt", "desktop 1");

    WindowOwnerProcess mainWindows({L"titled:Main letter"});
    ASSERT_TRUE(mainWindows.Started());
    RunningProgram program(copy);
    ASSERT_TRUE(program.Loaded());
    program.SwitchTo(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(mainWindows.Window(1)); }));
    WindowOwnerProcess secondWindows({L"titled:Second letter"});
    ASSERT_TRUE(secondWindows.Started());
    program.SwitchTo(2);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(secondWindows.Window(1)); }));
    ASSERT_FALSE(Contains(FilesOf(desktopFolder), L"asked main note.txt"));

    DWORD askingId = 0;
    KernelHandle asking = copy.Start(askingId, L"/exit");
    ASSERT_TRUE(asking);
    ASSERT_EQ(WaitForSingleObject(asking.Get(), 60000), WAIT_OBJECT_0);
    DWORD askingCode = 1;
    GetExitCodeProcess(asking.Get(), &askingCode);
    EXPECT_EQ(askingCode, 0u) << "the request returns once the running copy has ended";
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
    KernelHandle asking = copy.Start(processId, L"-EXIT");
    ASSERT_TRUE(asking);
    ASSERT_EQ(WaitForSingleObject(asking.Get(), 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(asking.Get(), &code);
    EXPECT_EQ(code, 0u);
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
    EXPECT_EQ(program.FirstBox(), L"Cannot Customize") << "no box about the watchdog";
    const DWORD firstWatchdog = WatchdogOf(program.ProcessId());
    ASSERT_NE(firstWatchdog, 0u);

    ASSERT_TRUE(Kill(firstWatchdog));
    DWORD secondWatchdog = 0;
    ASSERT_TRUE(PumpUntil([&] {
        secondWatchdog = WatchdogOf(program.ProcessId());
        return secondWatchdog != 0 && secondWatchdog != firstWatchdog;
    })) << "the program started a new watchdog";
    EXPECT_EQ(WindowOfProcess(program.ProcessId(), L"#32770"), nullptr) << "a started watchdog is no failure";

    program.SwitchTo(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(owner.Window(1)); }));
    ASSERT_TRUE(TerminateProcess(program.Process(), 9));
    EXPECT_TRUE(PumpUntil([&] { return IsShown(owner.Window(1)); })) << "the new watchdog brought the window back";
}

TEST(PlexorProgram, AfterProgramAndWatchdogDiedOnDesktopFourTheNextStartShowsEveryWindowAndSortsTheFiles) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorPowerLoss" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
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

        ASSERT_NO_FATAL_FAILURE(LosePower(program));
    }
    ASSERT_FALSE(IsShown(mainWindows.Window(1))) << "nobody brought the window back";
    WindowOwnerProcess fourthWindows({L"titled:Fourth letter"});  // opened on desktop 4 meanwhile
    ASSERT_TRUE(fourthWindows.Started());

    RunningProgram restarted(copy);
    ASSERT_TRUE(restarted.Loaded());
    EXPECT_TRUE(PumpUntil([&] { return IsShown(mainWindows.Window(1)) && IsShown(fourthWindows.Window(1)); }))
        << "every window is visible";
    const std::vector<std::wstring> onDesktop = FilesOf(desktopFolder);
    EXPECT_TRUE(Contains(onDesktop, L"main desktop note.txt")) << "desktop 1's files are back";
    EXPECT_FALSE(Contains(onDesktop, L"fourth desktop note.txt"));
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
    auto journalPinsClock = [&] {
        const std::string bytes = FileBytes(journal);
        return bytes.find("pinned\t") != std::string::npos && bytes.find("\tClock\r\n") != std::string::npos;
    };

    WindowOwnerProcess clockOwner({L"titled:Clock"});
    ASSERT_TRUE(clockOwner.Started());
    const HWND clock = clockOwner.Window(1);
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
        EXPECT_TRUE(IsShown(clock));

        ASSERT_NO_FATAL_FAILURE(LosePower(program));
    }

    RunningProgram restarted(copy);
    ASSERT_TRUE(restarted.Loaded());
    const HWND letter = letterOwner->Window(1);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(letter); })) << "the recovery brought the hidden window back";
    EXPECT_TRUE(IsShown(clock)) << "the first switch left the pinned window on screen";
    EXPECT_TRUE(journalPinsClock()) << "the restart journalled the pin again";
    restarted.SwitchTo(1);
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(letter); }));
    EXPECT_TRUE(IsShown(clock)) << "still pinned after the restart";
    EXPECT_TRUE(restarted.Close());
}

}  // namespace
