/*
 * Tests the watchdog from end to end and its parts. WatchedProgram launches a helper program that
 * starts the watchdog, switches desktops through the engine so that a WindowOwnerProcess's windows
 * are hidden and journalled, and writes the watchdog's process id to a file. The tests then kill
 * the helper or set its end event and check the watchdog's exit code (1 after a recovery, 0 after
 * a quiet end) and which windows are visible. Further tests cover StartWatchdog's place in the
 * process tree, the filtering in ShowJournalledWindows, and the watchdog command line, whose
 * formatting, parsing and word splitting must match CommandLineToArgvW.
 */
#include "EngineTestPlaces.h"
#include "HiddenWindowsJournal.h"
#include "ScopedHandle.h"
#include "Watchdog.h"
#include "WatchdogCommandLine.h"
#include "WindowOwnerProcess.h"
#include "WindowRecovery.h"

#include "HelperProcess.h"
#include "SystemText.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Waits until every window is shown, at most deadlineMs; the time it took, or -1.
long long MillisecondsUntilShown(const std::vector<HWND>& windows, ULONGLONG since, ULONGLONG deadlineMs) {
    // Polls every 10 ms. Visibility is checked before the deadline, so with a 1000 ms deadline a
    // last check at 1003 ms that finds all windows shown returns 1003, not -1.
    for (;;) {
        bool all = true;
        // Short-circuits, so once one window is hidden the rest are not queried in that round.
        for (HWND window : windows) all = all && IsShown(window);
        ULONGLONG elapsed = GetTickCount64() - since;
        if (all) return static_cast<long long>(elapsed);
        if (elapsed > deadlineMs) return -1;
        Sleep(10);
    }
}

DWORD ExitCodeOf(HANDLE process) {
    // Preset so that a failing GetExitCodeProcess reads as a process still running.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    return code;
}

std::string FileText(const std::wstring& path) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // One byte is kept back from the read; only the got bytes form the result, so a missing file
    // gives an empty string, which strtoul turns into 0.
    char buffer[64] = {};
    DWORD got = 0;
    if (file) ReadFile(file.Get(), buffer, sizeof buffer - 1, &got, nullptr);
    return std::string(buffer, got);
}

// The Plexor stand-in, started and run to the point where desktop 2 is shown and
// desktop 1's windows are hidden and journalled.
class WatchedProgram {
public:
    explicit WatchedProgram(const EngineTestPlaces& places) : pidFile_(places.Desktop().Path() + L"..watchdog.pid") {
        // Event names carry this process's id, so two test processes running at once do not open
        // each other's events.
        swprintf(readyName_, 64, L"HexaplaneStandInReady-%lu", GetCurrentProcessId());
        swprintf(endName_, 64, L"HexaplaneStandInEnd-%lu", GetCurrentProcessId());
        // Manual-reset and unset at first: once set, an event stays set for every waiter.
        ready_.Reset(CreateEventW(nullptr, TRUE, FALSE, readyName_));
        end_.Reset(CreateEventW(nullptr, TRUE, FALSE, endName_));
        const EngineLocations& where = places.Locations();
        // A trailing backslash is doubled, or it would escape the closing quote.
        auto quoted = [](const std::wstring& text) {
            return L"\"" + text + (!text.empty() && text.back() == L'\\' ? L"\\\"" : L"\"");
        };
        std::wstring commandLine = quoted(ProgramFolder() + L"plexor_stand_in.exe") + L" " + readyName_ + L" " +
                                   endName_ + L" " + quoted(where.storeRoot) + L" " + quoted(where.appKey) + L" " +
                                   quoted(where.desktopFolder) + L" " + quoted(where.installationKeyParent) + L" " +
                                   quoted(pidFile_);
        StartedProcess started;
        // Waits up to 30 s for the helper to set the ready event, which it does only after the
        // switch.
        bool isReady = StartAndWaitUntilReady(commandLine, ready_.Get(), 30000, started);
        // Kept even when the helper was not ready, so the destructor can end it and a failing test
        // can print its exit code.
        process_ = std::move(started.process);
        if (!isReady) return;
        // The helper writes this file only after StartWatchdog succeeded; an unreadable file
        // yields id 0 and the open fails, leaving Started() false.
        DWORD watchdogId = static_cast<DWORD>(std::strtoul(FileText(pidFile_).c_str(), nullptr, 10));
        // SYNCHRONIZE lets the tests wait on the watchdog; limited query access lets them read its
        // exit code.
        watchdog_.Reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, watchdogId));
    }
    ~WatchedProgram() {
        // Ends a helper that the test left running, so no hidden-window state outlives the test.
        if (process_) TerminateProcess(process_.Get(), 1);
        DeleteFileW(pidFile_.c_str());
    }

    bool Started() const { return static_cast<bool>(watchdog_); }
    HANDLE Process() const { return process_.Get(); }
    HANDLE WatchdogProcess() const { return watchdog_.Get(); }
    void EndNormally() { SetEvent(end_.Get()); }

private:
    std::wstring pidFile_;
    wchar_t readyName_[64];
    wchar_t endName_[64];
    KernelHandle ready_, end_, process_, watchdog_;
};

class WatchdogTest : public testing::Test {
protected:
    EngineTestPlaces places;
    SystemBackgroundGuard background;
};

TEST_F(WatchdogTest, AKilledProgramsHiddenWindowsAreShownWithinASecond) {
    WindowOwnerProcess one({L"titled:One A", L"titled:One B", L"titled:One C"});
    ASSERT_TRUE(one.Started());
    WatchedProgram program(places);
    ASSERT_TRUE(program.Started()) << "stand-in exit code " << ExitCodeOf(program.Process());
    // After the switch to desktop 2 every window of desktop 1 must already be hidden.
    for (HWND window : one.Windows()) ASSERT_FALSE(IsShown(window));

    ASSERT_TRUE(TerminateProcess(program.Process(), 9));
    const ULONGLONG killed = GetTickCount64();
    // Timed from just after the kill returned, with a one-second limit.
    long long took = MillisecondsUntilShown(one.Windows(), killed, 1000);
    EXPECT_GE(took, 0) << "every hidden window is visible again within a second";
    std::printf("hidden windows visible again %lld ms after TerminateProcess\n", took);
    // The watchdog exits once it has recovered; up to 10 s are allowed.
    ASSERT_EQ(WaitForSingleObject(program.WatchdogProcess(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(program.WatchdogProcess()), 1u) << "the watchdog recovered";
}

// The program is killed while the hide it asked for still waits with a window's program
// that does not answer (a loaded machine): the watchdog finds the window on screen, and
// the hide comes only after it. The window must come back all the same.
TEST_F(WatchdogTest, AWindowWhoseHideWasStillOnItsWayWhenTheProgramWasKilledComesBack) {
    WindowOwnerProcess owner({L"hangable:Slow to hide"});
    ASSERT_TRUE(owner.Started());
    HWND slow = owner.Window(1);
    // The window's thread hangs before the helper switches, so the hide request for this window
    // queues behind the hang.
    ASSERT_TRUE(owner.HangWindowThread(slow));
    WatchedProgram program(places);
    ASSERT_TRUE(program.Started()) << "stand-in exit code " << ExitCodeOf(program.Process());
    ASSERT_TRUE(IsShown(slow)) << "the hide waits with the window's program";

    ASSERT_TRUE(TerminateProcess(program.Process(), 9));
    ASSERT_EQ(WaitForSingleObject(program.WatchdogProcess(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(program.WatchdogProcess()), 1u) << "the watchdog recovered";
    // Woken only after the watchdog has finished, so the queued hide is handled after the
    // recovery.
    owner.WakeWindowThread();
    // Once the window's program answers, it has handled every request sent before.
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(slow, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result));
    EXPECT_TRUE(IsShown(slow)) << "the window is hidden and no journal names it any more";
}

TEST_F(WatchdogTest, ANormalEndLeavesEverythingAsItIs) {
    WindowOwnerProcess one({L"titled:One A", L"titled:One B"});
    ASSERT_TRUE(one.Started());
    WatchedProgram program(places);
    ASSERT_TRUE(program.Started()) << "stand-in exit code " << ExitCodeOf(program.Process());

    // The helper returns from its wait, calls ExitNormally on the watchdog and exits with 0.
    program.EndNormally();
    ASSERT_EQ(WaitForSingleObject(program.Process(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(program.Process()), 0u);
    ASSERT_EQ(WaitForSingleObject(program.WatchdogProcess(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(program.WatchdogProcess()), 0u) << "the watchdog ended quietly";
    // A normal end restores nothing: the windows hidden by the switch stay hidden.
    for (HWND window : one.Windows()) EXPECT_FALSE(IsShown(window));
}

// The parent process the system records for a process; 0 when it is not running.
DWORD ParentOf(DWORD processId) {
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    // A failed snapshot makes Process32FirstW fail as well, so the result is 0.
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry))
        if (entry.th32ProcessID == processId) return entry.th32ParentProcessID;
    return 0;
}

TEST(WatchdogStart, TheWatchdogRunsOutsideTheProgramsProcessTreeAndStillHearsItsNormalEnd) {
    EngineTestPlaces places;
    Watchdog watchdog = StartWatchdog(places.Locations().storeRoot);
    ASSERT_TRUE(watchdog.Running()) << "start error " << watchdog.StartError();
    // Ending this process and its children (a tree kill) cannot reach a process whose
    // parent is not this one.
    EXPECT_NE(ParentOf(watchdog.ProcessId()), GetCurrentProcessId());
    // A nonzero parent shows the watchdog was found in the snapshot.
    EXPECT_NE(ParentOf(watchdog.ProcessId()), 0u) << "the watchdog is not running";
    EXPECT_FALSE(watchdog.Ended());
    // Signals the normal end, after which the watchdog exits with 0.
    watchdog.ExitNormally();
    ASSERT_EQ(WaitForSingleObject(watchdog.Process(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(watchdog.Process()), 0u);
}

TEST(WindowRecovery, OnlyWindowsStillOfTheirRecordedProcessAreShown) {
    WindowOwnerProcess owner({L"titled:Own", L"titled:Reused", L"titled:Visible"});
    ASSERT_TRUE(owner.Started());
    HWND own = owner.Window(1), reused = owner.Window(2), visible = owner.Window(3);
    ShowWindow(own, SW_HIDE);
    ShowWindow(reused, SW_HIDE);

    HiddenWindowsJournal journal;
    // Hidden and still owned by the process recorded for it: the only entry expected to be shown,
    // hence the count of 1.
    journal.windows.push_back({1, 0, {own, owner.ProcessId(), L"Own"}});
    // The handle now names a window of another process than the one recorded.
    journal.windows.push_back({1, 1, {reused, GetCurrentProcessId(), L"Reused"}});
    // Already visible, so not counted.
    journal.windows.push_back({1, 2, {visible, owner.ProcessId(), L"Visible"}});
    journal.windows.push_back(
        {1, 3, {reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7ffe)), owner.ProcessId(), L"Gone"}});

    EXPECT_EQ(ShowJournalledWindows(journal), 1);
    // Polled rather than checked once, so the show may take effect a little later.
    EXPECT_GE(MillisecondsUntilShown({own}, GetTickCount64(), 5000), 0);
    EXPECT_FALSE(IsShown(reused));
    EXPECT_TRUE(IsShown(visible));
}

// Arguments as the program hands them over, with blanks in the journal's path.
WatchdogArguments SampleArguments() {
    WatchdogArguments arguments;
    arguments.programProcess = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x1a4));
    arguments.programProcessId = 4242;
    arguments.normalEnd = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x2b8));
    // The blanks force the journal path to be quoted on the command line.
    arguments.journalPath = L"C:\\Users\\A B\\AppData\\Plexor\\HiddenWindows.txt";
    return arguments;
}

TEST(WatchdogCommandLine, CarriesBothHandlesTheProcessIdAndTheJournal) {
    const WatchdogArguments arguments = SampleArguments();
    // Round trip: what FormatWatchdogCommandLine writes, ParseWatchdogCommandLine must read back
    // unchanged.
    auto parsed = ParseWatchdogCommandLine(FormatWatchdogCommandLine(L"C:\\Program Files\\PlexorWatchdog.exe", arguments));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->programProcess, arguments.programProcess);
    EXPECT_EQ(parsed->programProcessId, 4242u);
    EXPECT_EQ(parsed->normalEnd, arguments.normalEnd);
    EXPECT_EQ(parsed->journalPath, arguments.journalPath);
    // A line with only the program, one with no journal, and ones with a non-numeric handle or
    // process id must all be refused.
    for (const wchar_t* wrong : {L"w.exe", L"w.exe 1a4 4242 2b8", L"w.exe zz 4242 2b8 \"j\"", L"w.exe 1a4 x 2b8 \"j\""})
        EXPECT_FALSE(ParseWatchdogCommandLine(wrong).has_value()) << wrong;
}

TEST(WatchdogCommandLine, TheDetachedStartCarriesTheWatchdogsOwnCommandLine) {
    const WatchdogArguments arguments = SampleArguments();
    const std::wstring path = L"C:\\Program Files\\Hexaplane\\PlexorWatchdog.exe";
    const std::wstring detached = FormatDetachedStartCommandLine(path, arguments);
    // CommandLineAfterDetach recovers the watchdog's own line from a detached start line, and
    // gives an empty string for a line that is not one.
    EXPECT_EQ(CommandLineAfterDetach(detached), FormatWatchdogCommandLine(path, arguments));
    EXPECT_EQ(CommandLineAfterDetach(FormatWatchdogCommandLine(path, arguments)), L"");
    ASSERT_TRUE(ParseWatchdogCommandLine(CommandLineAfterDetach(detached)));
    // A detached start line is not itself a valid watchdog line.
    EXPECT_FALSE(ParseWatchdogCommandLine(detached));
}

// The watchdog reads its command line without the shell: word for word as the system's
// CommandLineToArgvW, for paths with blanks, trailing backslashes and quotes.
TEST(WatchdogCommandLine, ItsWordsAreTheSystemsWords) {
    const WatchdogArguments arguments = SampleArguments();
    WatchdogArguments rootJournal = arguments;
    // A journal path ending in a backslash checks the escaping before the closing quote.
    rootJournal.journalPath = L"D:\\";
    // Besides formatted lines: runs of blanks and tabs with trailing blanks, quotes inside words,
    // backslashes before quotes, an empty quoted word and an unclosed quote.
    for (const std::wstring& commandLine : {
             FormatWatchdogCommandLine(L"C:\\Program Files\\PlexorWatchdog.exe", arguments),
             FormatDetachedStartCommandLine(L"C:\\Program Files\\PlexorWatchdog.exe", arguments),
             FormatWatchdogCommandLine(L"C:\\A\\PlexorWatchdog.exe", rootJournal),
             std::wstring(L"PlexorWatchdog.exe  1a4\t4242   2b8 C:\\a\\b.txt  "),
             std::wstring(L"\"C:\\x y\\w.exe\"1a4 \"a\\\"b\" c\\\\\"d e\" f\\\\g \\\\\\\"h"),
             std::wstring(L"w.exe \"\" \"unclosed path")}) {
        int count = 0;
        // The system's parser gives the expected words for each line.
        LPWSTR* system = CommandLineToArgvW(commandLine.c_str(), &count);
        ASSERT_NE(system, nullptr) << commandLine;
        const std::vector<std::wstring> expected(system, system + count);
        LocalFree(system);
        EXPECT_EQ(CommandLineWords(commandLine), expected) << commandLine;
    }
}

}  // namespace
