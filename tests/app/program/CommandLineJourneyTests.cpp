// The next and the previous desktop, from their hotkeys, the tray menu and the command
// line, and every command of the command line ("Plexor.exe /switch N", "/next", "/prev",
// "/move N", "/pin") against the real program: with Plexor running the command is carried
// out there and the asking copy ends with 0; with none running it says so on its error
// output and ends with 1, starting nothing; a command line it cannot read, or a desktop
// that does not exist, gives the usage text and 2.
#include "EngineTestPlaces.h"
#include "HiddenWindowsJournal.h"
#include "Hotkeys.h"
#include "HotkeyTestWindow.h"
#include "LoginDialogIds.h"
#include "MainFormTestSupport.h"
#include "PlexorProcess.h"
#include "PumpUntil.h"
#include "TrayMenu.h"
#include "WindowOwnerProcess.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct CommandRun {
    bool ended = false;
    DWORD exitCode = 99;
    std::string errorOutput;
};

// "<copy> arguments" with its error output redirected into a pipe, as a script would run it.
CommandRun RunCommand(const ProgramCopy& copy, const std::wstring& name, const std::wstring& arguments) {
    CommandRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readRaw = nullptr, writeRaw = nullptr;
    if (!CreatePipe(&readRaw, &writeRaw, &inherit, 1 << 16)) return run;
    KernelHandle readEnd(readRaw), writeEnd(writeRaw);
    SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    std::wstring commandLine = L"\"" + copy.Folder() + name + L".exe\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = writeEnd.Get();
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return run;
    KernelHandle process(info.hProcess), thread(info.hThread);
    writeEnd.Reset(nullptr);
    // A command that waits for a password prompt is answered by the caller meanwhile.
    run.ended = PumpUntil([&] { return WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0; }, 90000);
    if (!run.ended) TerminateProcess(process.Get(), 99);
    GetExitCodeProcess(process.Get(), &run.exitCode);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) run.errorOutput.append(buffer, read);
    return run;
}

// The desktop on screen as the journal names it (0-based); -1 when there is none.
BOOL CALLBACK FindLoginPrompt(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<std::pair<DWORD, HWND>*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.first || !IsWindowVisible(window) || !GetDlgItem(window, IDC_LOGIN_PASSWORD)) return TRUE;
    search.second = window;
    return FALSE;
}

HWND LoginPromptOf(DWORD processId) {
    std::pair<DWORD, HWND> search{processId, nullptr};
    EnumWindows(FindLoginPrompt, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// A copy of Plexor under a name of its own, its profile in English with three desktops.
struct ThreeDesktops {
    explicit ThreeDesktops(const wchar_t* what)
        : name(what + std::to_wstring(GetCurrentProcessId())), copy(name), profile(name, 3) {
        WriteUserValue(profile.AppKey() + L"\\MultiLang", L"LangId", L"1033");
    }
    CommandRun Command(const std::wstring& arguments) const { return RunCommand(copy, name, arguments); }

    SystemBackgroundGuard background;
    std::wstring name;
    ProgramCopy copy;
    ProgramProfile profile;
};

// Desktop 2 (shown as desktop 2) asks for the password "secret".
void ProtectSecondDesktop(const ProgramProfile& profile) {
    const std::wstring installationKey = L"{7C3A1C7700B94D2E8F6A0C1B2D3E4F51}";
    WriteUserValue(profile.AppKey(), L"Key", installationKey);
    const std::wstring below = L"Software\\Microsoft\\Windows\\CurrentVersion\\" + installationKey;
    WriteUserValue(below + L"\\HPD", L"1", L"1");
    WriteUserValue(below + L"\\MPD", L"1", L"secret");
}

// How the user asks for the next or the previous desktop.
struct NeighbourWay {
    const char* name;
    void (*ask)(const ThreeDesktops& plexor, const RunningProgram& program, int step);
};

void ByHotkey(const ThreeDesktops&, const RunningProgram& program, int step) {
    SendMessageW(program.Form(), WM_HOTKEY, step > 0 ? kNextDesktopHotkeyId : kPreviousDesktopHotkeyId, 0);
}
void ByTrayMenu(const ThreeDesktops&, const RunningProgram& program, int step) {
    SendMessageW(program.Form(), WM_COMMAND,
                 MAKEWPARAM(static_cast<UINT>(step > 0 ? TrayItem::NextDesktop : TrayItem::PreviousDesktop), 0), 0);
}
void ByCommandLine(const ThreeDesktops& plexor, const RunningProgram&, int step) {
    const CommandRun run = plexor.Command(step > 0 ? L"/next" : L"/prev");
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u) << run.errorOutput;
    EXPECT_EQ(run.errorOutput, "");
}

// "/next" run on a thread of its own, while the test answers the prompt it brings up.
struct AskingNext {
    const ThreeDesktops* plexor;
    CommandRun run;
};

DWORD WINAPI RunNextCommand(void* param) {
    auto& asking = *static_cast<AskingNext*>(param);
    asking.run = asking.plexor->Command(L"/next");
    return 0;
}

const NeighbourWay kNeighbourWays[] = {
    {"Hotkey", ByHotkey},
    {"TrayMenu", ByTrayMenu},
    {"CommandLine", ByCommandLine},
};

void PrintTo(const NeighbourWay& way, std::ostream* out) { *out << way.name; }

class NextAndPreviousDesktop : public ::testing::TestWithParam<NeighbourWay> {};

TEST_P(NextAndPreviousDesktop, WrapAroundThroughEveryDesktopAndBack) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    ThreeDesktops plexor(L"PlexorNeighbours");
    ASSERT_TRUE(plexor.copy.Copied());
    // CTRL+F shows the next desktop, CTRL+G the previous one.
    WriteUserValue(plexor.profile.AppKey(), L"NextDesktopHotkey", L"1,21");
    WriteUserValue(plexor.profile.AppKey(), L"PreviousDesktopHotkey", L"1,22");
    WindowOwnerProcess owner({L"titled:Neighbour letter"});
    ASSERT_TRUE(owner.Started());
    RunningProgram program(plexor.copy);
    ASSERT_TRUE(program.Loaded());
    ASSERT_EQ(DesktopOnScreen(plexor.profile), 0);

    // The keys are Plexor's: nobody else can take them while it runs.
    HotkeyTestWindow other;
    for (UINT key : {UINT{'F'}, UINT{'G'}}) {
        EXPECT_FALSE(RegisterHotKey(other.Handle(), 1, MOD_CONTROL, key)) << static_cast<char>(key);
        UnregisterHotKey(other.Handle(), 1);
    }

    const int forward[] = {1, 2, 0};
    for (int expected : forward) {
        GetParam().ask(plexor, program, 1);
        EXPECT_TRUE(PumpUntil([&] { return DesktopOnScreen(plexor.profile) == expected; }))
            << "next: desktop " << expected + 1 << ", shown " << DesktopOnScreen(plexor.profile) + 1;
    }
    // The journal names the desktop entered before the windows move: they follow.
    EXPECT_TRUE(PumpUntil([&] { return IsShown(owner.Window(1)); })) << "back on desktop 1, its window is there";
    const int backward[] = {2, 1, 0};
    for (int expected : backward) {
        GetParam().ask(plexor, program, -1);
        EXPECT_TRUE(PumpUntil([&] { return DesktopOnScreen(plexor.profile) == expected; }))
            << "previous: desktop " << expected + 1 << ", shown " << DesktopOnScreen(plexor.profile) + 1;
        EXPECT_TRUE(PumpUntil([&] { return IsShown(owner.Window(1)) == (expected == 0); })) << expected + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(AskedBy, NextAndPreviousDesktop, ::testing::ValuesIn(kNeighbourWays),
                         [](const ::testing::TestParamInfo<NeighbourWay>& info) { return info.param.name; });

}  // namespace

TEST(NextDesktop, AProtectedDesktopAsksForItsPasswordAndStaysClosedWithoutIt) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    ThreeDesktops plexor(L"PlexorNextProtected");
    ASSERT_TRUE(plexor.copy.Copied());
    ProtectSecondDesktop(plexor.profile);
    WriteUserValue(plexor.profile.AppKey(), L"NextDesktopHotkey", L"1,21");
    RunningProgram program(plexor.copy);
    ASSERT_TRUE(program.Loaded());

    // The hotkey: the prompt comes up; cancelled, desktop 1 stays.
    PostMessageW(program.Form(), WM_HOTKEY, kNextDesktopHotkeyId, 0);
    HWND prompt = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (prompt = LoginPromptOf(program.ProcessId())) != nullptr; }));
    PostMessageW(prompt, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(prompt); }));
    ASSERT_TRUE(HubAnswers(program.Form()));
    EXPECT_EQ(DesktopOnScreen(plexor.profile), 0);

    // The command line: the same prompt; cancelled, the command says so and ends with 3.
    AskingNext asking{&plexor, {}};
    KernelHandle asker(CreateThread(nullptr, 0, RunNextCommand, &asking, 0, nullptr));
    ASSERT_TRUE(asker);
    ASSERT_TRUE(PumpUntil([&] { return (prompt = LoginPromptOf(program.ProcessId())) != nullptr; }));
    PostMessageW(prompt, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(asker.Get(), 0) == WAIT_OBJECT_0; }, 90000));
    EXPECT_EQ(asking.run.exitCode, 3u);
    EXPECT_NE(asking.run.errorOutput.find("password was not given"), std::string::npos) << asking.run.errorOutput;
    EXPECT_EQ(DesktopOnScreen(plexor.profile), 0);

    // With the password typed, next shows desktop 2.
    PostMessageW(program.Form(), WM_HOTKEY, kNextDesktopHotkeyId, 0);
    ASSERT_TRUE(PumpUntil([&] { return (prompt = LoginPromptOf(program.ProcessId())) != nullptr; }));
    SetDlgItemTextW(prompt, IDC_LOGIN_PASSWORD, L"secret");
    PostMessageW(prompt, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(PumpUntil([&] { return DesktopOnScreen(plexor.profile) == 1; }));
}

TEST(CommandLine, EachCommandIsCarriedOutByTheRunningPlexorAndEndsWithZero) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    ThreeDesktops plexor(L"PlexorCommands");
    ASSERT_TRUE(plexor.copy.Copied());
    WindowOwnerProcess owner({L"titled:Command letter", L"titled:Command clock"});
    ASSERT_TRUE(owner.Started());
    const HWND letter = owner.Window(1), clock = owner.Window(2);
    RunningProgram program(plexor.copy);
    ASSERT_TRUE(program.Loaded());
    auto expectDone = [&](const wchar_t* arguments) {
        const CommandRun run = plexor.Command(arguments);
        EXPECT_TRUE(run.ended) << arguments;
        EXPECT_EQ(run.exitCode, 0u) << arguments << ": " << run.errorOutput;
        EXPECT_EQ(run.errorOutput, "") << arguments;
    };

    // /switch 3: desktop 3 is shown; the windows of desktop 1 are hidden.
    expectDone(L"/switch 3");
    EXPECT_EQ(DesktopOnScreen(plexor.profile), 2);
    EXPECT_FALSE(IsShown(letter));
    // /next after the last: desktop 1 again.
    expectDone(L"/next");
    EXPECT_EQ(DesktopOnScreen(plexor.profile), 0);
    EXPECT_TRUE(IsShown(letter));
    // /prev before the first: the last.
    expectDone(L"/prev");
    EXPECT_EQ(DesktopOnScreen(plexor.profile), 2);
    expectDone(L"/switch 1");
    ASSERT_TRUE(IsShown(letter));

    // /move 2: the window in front goes to desktop 2 and comes back with it.
    SetForegroundWindow(letter);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == letter; }));
    expectDone(L"/move 2");
    EXPECT_FALSE(IsShown(letter)) << "sent to desktop 2";
    EXPECT_EQ(DesktopOnScreen(plexor.profile), 0) << "no switch";
    // /pin: the window in front stays on every desktop.
    SetForegroundWindow(clock);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == clock; }));
    expectDone(L"/pin");
    expectDone(L"/switch 2");
    EXPECT_TRUE(IsShown(letter)) << "the window sent here";
    EXPECT_TRUE(IsShown(clock)) << "the pinned window";
    expectDone(L"/switch 3");
    EXPECT_FALSE(IsShown(letter));
    EXPECT_TRUE(IsShown(clock)) << "the pinned window";

    // /exit, as before: Plexor ends, every window back.
    expectDone(L"/exit");
    EXPECT_EQ(WaitForSingleObject(program.Process(), 0), WAIT_OBJECT_0);
    EXPECT_TRUE(IsShown(letter));
}

TEST(CommandLine, WithoutARunningPlexorEveryCommandSaysSoEndsWithOneAndStartsNothing) {
    ThreeDesktops plexor(L"PlexorAbsent");
    ASSERT_TRUE(plexor.copy.Copied());
    for (const wchar_t* arguments : {L"/switch 2", L"/next", L"/prev", L"/move 2", L"/pin"}) {
        const CommandRun run = plexor.Command(arguments);
        EXPECT_TRUE(run.ended) << arguments;
        EXPECT_EQ(run.exitCode, 1u) << arguments;
        EXPECT_NE(run.errorOutput.find("Plexor is not running; nothing was done."), std::string::npos)
            << arguments << ": " << run.errorOutput;
        EXPECT_TRUE(ProcessesNamed((plexor.name + L".exe").c_str()).empty()) << arguments << " started nothing";
    }
    EXPECT_EQ(ReadUserValue(plexor.profile.AppKey(), L"Key"), L"<absent>") << "nothing of a start was done";
    EXPECT_EQ(DesktopOnScreen(plexor.profile), -1) << "no journal";
}

TEST(CommandLine, ABadArgumentOrADesktopThatDoesNotExistGivesTheUsageTextAndTwo) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    ThreeDesktops plexor(L"PlexorBadArguments");
    ASSERT_TRUE(plexor.copy.Copied());
    RunningProgram program(plexor.copy);
    ASSERT_TRUE(program.Loaded());
    const struct {
        const wchar_t* arguments;
        const char* says;
    } bad[] = {
        {L"/switch 0", "Not understood: 0"},
        {L"/switch 99", "There is no such desktop: 99"},
        {L"/switch 4", "There is no such desktop: 4"},
        {L"/switch abc", "Not understood: abc"},
        {L"/move", "The number of the desktop is missing."},
        {L"/move 7", "There is no such desktop: 7"},
        {L"/jump", "Not understood: /jump"},
        {L"/next now", "Not understood: now"},
    };
    for (const auto& typed : bad) {
        const CommandRun run = plexor.Command(typed.arguments);
        EXPECT_TRUE(run.ended) << typed.arguments;
        EXPECT_EQ(run.exitCode, 2u) << typed.arguments;
        EXPECT_NE(run.errorOutput.find(typed.says), std::string::npos) << typed.arguments << ": " << run.errorOutput;
        EXPECT_NE(run.errorOutput.find("Usage: Plexor.exe [/switch N | /next | /prev | /move N | /pin | /exit]\r\n"),
                  std::string::npos)
            << typed.arguments;
        EXPECT_EQ(DesktopOnScreen(plexor.profile), 0) << typed.arguments << " switched nothing";
    }
    EXPECT_TRUE(HubAnswers(program.Form())) << "Plexor runs on";
}

TEST(CommandLine, TheUsageTextIsInTheLanguageChosenForPlexor) {
    ThreeDesktops plexor(L"PlexorGermanUsage");
    ASSERT_TRUE(plexor.copy.Copied());
    WriteUserValue(plexor.profile.AppKey() + L"\\MultiLang", L"LangId", L"3079");
    const CommandRun run = plexor.Command(L"/switch abc");
    EXPECT_EQ(run.exitCode, 2u);
    // UTF-8: "zeigt den nächsten Desktop".
    EXPECT_NE(run.errorOutput.find("Aufruf: Plexor.exe"), std::string::npos) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("zeigt den n\xC3\xA4" "chsten Desktop"), std::string::npos) << run.errorOutput;
}
