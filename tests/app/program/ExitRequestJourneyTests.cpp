// "Plexor.exe /exit", as the uninstaller runs it, while the user has something of Plexor
// open: the language dialog of a new user's first start, a message box, the options
// dialog, the login prompt or the exit dialog itself. Each time the running copy of the
// real program ends as the exit dialog's first choice ends it, the request says so by its
// exit code, and nothing of Plexor is left to write anything afterwards.
#include "EngineTestPlaces.h"
#include "MainForm.h"
#include "MainFormTestSupport.h"
#include "PathRoutines.h"
#include "PlexorProcess.h"
#include "TrayMenu.h"
#include "WindowOwnerProcess.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct DialogSearch {
    DWORD processId;
    HWND found = nullptr;
};

BOOL CALLBACK FindShownDialog(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<DialogSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (owner != search.processId || std::wstring(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    search.found = window;
    return FALSE;
}

// A dialog or message box of the process that is on screen; nullptr when there is none.
HWND ShownDialogOf(DWORD processId) {
    DialogSearch search{processId};
    EnumWindows(FindShownDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring LowerFolder(const std::wstring& folder) {
    std::wstring result = AddBackslash(folder);
    for (wchar_t& c : result) c = static_cast<wchar_t>(towlower(c));
    return result;
}

// The watchdogs that run from folder (a test's own copy of the program).
std::vector<DWORD> WatchdogsFrom(const std::wstring& folder) {
    std::vector<DWORD> found;
    for (DWORD candidate : ProcessesNamed(L"PlexorWatchdog.exe")) {
        KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, candidate));
        const bool running = process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
        if (running && LowerFolder(ProgramFolderOf(candidate)) == LowerFolder(folder)) found.push_back(candidate);
    }
    return found;
}

bool KeyExists(const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// The installation key and desktop 3's password "secret" (the plain-text form an earlier
// version stored, which still matches).
void ProtectDesktop3(const ProgramProfile& profile) {
    const std::wstring installationKey = L"{5E3A1C7700B94D2E8F6A0C1B2D3E4F50}";
    WriteUserValue(profile.AppKey(), L"Key", installationKey);
    const std::wstring below = L"Software\\Microsoft\\Windows\\CurrentVersion\\" + installationKey;
    WriteUserValue(below + L"\\HPD", L"2", L"1");
    WriteUserValue(below + L"\\MPD", L"2", L"secret");
}

void PostCommand(HWND form, UINT command) { PostMessageW(form, WM_COMMAND, MAKEWPARAM(command, 0), 0); }

// What the user has open when the uninstaller asks Plexor to end.
struct OpenWhenAsked {
    const char* name;
    // The first start shows the language dialog: the tray never loaded.
    bool languageDialogAtStart;
    bool desktop3Protected;
    // Opens it from the tray (the main form's window) on desktop 2; nullptr: nothing to open.
    void (*open)(HWND form);
};

void OpenMessageBox(HWND form) {
    // Removing the last desktop asks, in a message box, whether its settings go too.
    PostCommand(form, static_cast<UINT>(TrayItem::RemoveDesktop));
}
void OpenOptionsDialog(HWND form) { PostCommand(form, static_cast<UINT>(TrayItem::Options)); }
void OpenLoginPrompt(HWND form) { PostCommand(form, kFirstDesktopCommand + 2); }
void OpenExitDialog(HWND form) { PostCommand(form, static_cast<UINT>(TrayItem::Exit)); }

// Named in the test's name; gtest prints a parameter by that.
void PrintTo(const OpenWhenAsked& open, std::ostream* out) { *out << open.name; }

const OpenWhenAsked kOpenWhenAsked[] = {
    {"LanguageDialogOfTheFirstStart", true, false, nullptr},
    {"MessageBox", false, false, OpenMessageBox},
    {"OptionsDialog", false, false, OpenOptionsDialog},
    {"LoginPrompt", false, true, OpenLoginPrompt},
    {"ExitDialog", false, false, OpenExitDialog},
};

class UninstallerAsksPlexorToEnd : public ::testing::TestWithParam<OpenWhenAsked> {};

TEST_P(UninstallerAsksPlexorToEnd, PlexorEndsWithEveryWindowAndFileBackAndNothingLeftToWriteAfterwards) {
    const OpenWhenAsked& open = GetParam();
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorUninstalled" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 3,
                           open.languageDialogAtStart ? LanguageDialogAtStart::On : LanguageDialogAtStart::Off);
    if (open.desktop3Protected) ProtectDesktop3(profile);
    const std::wstring desktopFolder = DesktopFolder();
    const std::wstring note = L"uninstalled main note.txt";
    WriteSmallFile(desktopFolder + note, "desktop 1");
    WindowOwnerProcess owner({L"titled:Main letter"});
    ASSERT_TRUE(owner.Started());
    const HWND letter = owner.Window(1);

    std::optional<RunningProgram> program;
    KernelHandle starting;
    DWORD processId = 0;
    HANDLE process = nullptr;
    DWORD watchdog = 0;
    if (open.languageDialogAtStart) {
        starting = copy.Start(processId);
        ASSERT_TRUE(starting);
        process = starting.Get();
    } else {
        program.emplace(copy);
        ASSERT_TRUE(program->Loaded());
        processId = program->ProcessId();
        process = program->Process();
        watchdog = WatchdogOf(processId);
        ASSERT_NE(watchdog, 0u);
        program->SwitchTo(1);
        ASSERT_TRUE(PumpUntil([&] { return !IsShown(letter); })) << "desktop 1's window is hidden on desktop 2";
        ASSERT_FALSE(Contains(FilesOf(desktopFolder), note)) << "desktop 1's files are in its store";
        ASSERT_EQ(ShownDialogOf(processId), nullptr);
        open.open(program->Form());
    }
    ASSERT_TRUE(PumpUntil([&] { return ShownDialogOf(processId) != nullptr; })) << open.name << " is up";

    DWORD askingId = 0;
    KernelHandle asking = copy.Start(askingId, L"/exit");
    ASSERT_TRUE(asking);
    const bool askingEnded = WaitForSingleObject(asking.Get(), 90000) == WAIT_OBJECT_0;
    DWORD askingCode = 99;
    GetExitCodeProcess(asking.Get(), &askingCode);
    const bool plexorEnded = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    if (!plexorEnded) TerminateProcess(process, 1);  // a failing run leaves nothing running
    EXPECT_TRUE(askingEnded);
    EXPECT_EQ(askingCode, 0u) << "the request says that Plexor has ended";
    EXPECT_TRUE(plexorEnded) << "Plexor has ended";

    EXPECT_TRUE(IsShown(letter)) << "every window is back";
    EXPECT_TRUE(Contains(FilesOf(desktopFolder), note)) << "desktop 1's files are back in the desktop folder";
    DeleteFileW((desktopFolder + note).c_str());
    if (watchdog != 0) {
        KernelHandle watching(OpenProcess(SYNCHRONIZE, FALSE, watchdog));
        EXPECT_TRUE(!watching || WaitForSingleObject(watching.Get(), 20000) == WAIT_OBJECT_0)
            << "the watchdog ended with the program";
    }
    const std::vector<DWORD> watchdogs = WatchdogsFrom(copy.Folder());
    EXPECT_TRUE(watchdogs.empty()) << "no watchdog runs from the program's folder";
    for (DWORD left : watchdogs) Kill(left);
    EXPECT_FALSE(Contains(FilesOf(profile.StoreRoot()), L"HiddenWindows.txt")) << "the end was the normal one";

    if (open.languageDialogAtStart) {
        // Ended before it started: nothing of the start after the language dialog was done.
        EXPECT_EQ(GetFileAttributesW(profile.StoreRoot().c_str()), INVALID_FILE_ATTRIBUTES) << "no store folder";
        EXPECT_EQ(ReadUserValue(profile.AppKey(), L"Key"), L"<absent>") << "no installation key";
        EXPECT_EQ(ReadUserValue(profile.AppKey() + L"\\MultiLang", L"LangId"), L"<absent>") << "no language choice";
        EXPECT_FALSE(KeyExists(profile.AppKey() + L"\\Wallpaper"));
    }
}

INSTANTIATE_TEST_SUITE_P(WhateverIsOpen, UninstallerAsksPlexorToEnd, ::testing::ValuesIn(kOpenWhenAsked),
                         [](const ::testing::TestParamInfo<OpenWhenAsked>& info) { return info.param.name; });

}  // namespace

// A Plexor that hangs cannot end: the request waits for it a while and then says, by a
// code that is not 0, that it still runs (the uninstaller then removes nothing).
TEST(PlexorProgram, TheExitRequestSaysByItsExitCodeThatAPlexorThatDoesNotEndStillRuns) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const std::wstring name = L"PlexorHanging" + std::to_wstring(GetCurrentProcessId());
    ProgramCopy copy(name);
    ASSERT_TRUE(copy.Copied());
    ProgramProfile profile(name, 2);
    RunningProgram program(copy);
    ASSERT_TRUE(program.Loaded());
    FreezeProcess(program.ProcessId());

    DWORD askingId = 0;
    KernelHandle asking = copy.Start(askingId, L"/exit");
    ASSERT_TRUE(asking);
    const bool askingEnded = WaitForSingleObject(asking.Get(), 90000) == WAIT_OBJECT_0;
    DWORD askingCode = 0;
    GetExitCodeProcess(asking.Get(), &askingCode);
    EXPECT_TRUE(askingEnded) << "the request gives up waiting";
    EXPECT_NE(askingCode, 0u);
    EXPECT_NE(askingCode, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(program.Process(), 0), WAIT_TIMEOUT) << "Plexor still runs";
    if (!askingEnded) TerminateProcess(asking.Get(), 1);
    ASSERT_TRUE(TerminateProcess(program.Process(), 9));
}
