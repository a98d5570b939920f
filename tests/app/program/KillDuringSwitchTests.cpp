// Plexor.exe killed at a random moment of a switch, again and again: windows of helper
// processes on two desktops and desktop files of both (names that differ only in case,
// files at the size limit, one above it) must all be there after the next start, each
// once, with its bytes, and nothing of the program's own half-done work may stay behind.
//
// HEXAPLANE_KILL_COUNT sets the number of kills (30 unless set), HEXAPLANE_KILL_SEED the
// seed of the random choices (printed at the start, so a failing run can be run again).
// The figures go to standard output and to test-figures\kill-during-switch.txt beside
// the build's bin folder.
#include "AsciiText.h"
#include "EngineTestPlaces.h"
#include "HiddenWindowsJournal.h"
#include "MainForm.h"
#include "MainFormTestSupport.h"
#include "PathRoutines.h"
#include "PlexorProcess.h"
#include "PumpUntil.h"
#include "SystemText.h"
#include "WindowOwnerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWindowsPerDesktop = 4;
constexpr int kSmallFileSizeLimit = 100000;
constexpr char kFileHeader[] = "hexaplane kill test file ";
constexpr int kStaysOnDesktop = -1;  // a file above the size limit: never moves

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoul(text, nullptr, 10);
}

// Waits, answering what other programs send this thread meanwhile (the switch's broadcast
// of the wallpaper reaches the test's windows too and would otherwise wait for the test).
void WaitAnswering(DWORD milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_SENDMESSAGE);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

struct DesktopFile {
    int desktop;  // 0, 1 or kStaysOnDesktop
    std::wstring name;
    std::string bytes;
};

// The files of both desktops: a table of names, desktop 1's often the same as desktop 0's
// in another case, of random sizes with the size limit itself on each desktop.
std::vector<DesktopFile> MakeFiles(std::mt19937& random) {
    struct Names {
        const wchar_t* first;
        const wchar_t* second;
    };
    const Names names[] = {
        {L"Report.txt", L"REPORT.TXT"},
        {L"notes.md", L"Notes.MD"},
        {L"Budget 2026.xlsx", L"budget 2026.XLSX"},
        {L"a.b.c", L"A.B.C"},
        {L"no extension", L"No Extension"},
        {L"Stra\u00dfe \u00fcber.txt", L"Stra\u00dfe \u00dcber.txt"},
        {L"limit exactly.bin", L"LIMIT EXACTLY.bin"},
        {L"photo.jpg", L"lied.mp3"},
        {L"Vertrag (final).doc", L"Brief an Anna.rtf"},
        {L"very long name of a file that somebody saved on the desktop long ago.txt", L"x"},
        {L"tiny.txt", L"TINY.txt"},
        {L"Shortcut.lnk", L"Programm.url"},
    };
    std::uniform_int_distribution<int> size(64, kSmallFileSizeLimit);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<DesktopFile> files;
    auto add = [&](int desktop, const std::wstring& name, int bytes) {
        std::string content = kFileHeader + std::to_string(files.size()) + "\n";
        while (content.size() < static_cast<size_t>(bytes)) content += static_cast<char>(byte(random));
        content.resize(static_cast<size_t>(bytes));
        files.push_back({desktop, name, std::move(content)});
    };
    for (const Names& pair : names) {
        const bool atLimit = std::wstring(pair.first).find(L"limit") != std::wstring::npos;
        add(0, pair.first, atLimit ? kSmallFileSizeLimit : size(random));
        add(1, pair.second, atLimit ? kSmallFileSizeLimit : size(random));
    }
    for (int number = 1; number <= 30; ++number) {
        const std::wstring digits = (number < 10 ? L"0" : L"") + std::to_wstring(number);
        add(0, L"Datei " + digits + L".txt", size(random));
        add(1, L"DATEI " + digits + L".TXT", size(random));
    }
    add(0, L"tiny two.txt", 40);
    add(kStaysOnDesktop, L"one byte too big.bin", kSmallFileSizeLimit + 1);
    return files;
}

// Which original a file is, from its first line; -1 when it is none of them.
int OriginalOf(const std::string& bytes) {
    const size_t header = sizeof kFileHeader - 1;
    if (bytes.compare(0, header, kFileHeader) != 0) return -1;
    return std::atoi(bytes.c_str() + header);
}

std::vector<std::wstring> FoldersOf(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    FindHandle search(FindFirstFileW((folder + L"*").c_str(), &found));
    if (!search || search.Get() == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search.Get(), &found));
    return names;
}

bool IsStoreFolderName(const std::wstring& name) {
    return !name.empty() && name.size() <= 4 && name.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// The program's own files at the top of its store: the journal, the list of files left
// behind and the icon layouts.
bool IsProgramFile(const std::wstring& name) {
    if (_wcsicmp(name.c_str(), L"HiddenWindows.txt") == 0 || _wcsicmp(name.c_str(), L"LeftBehindFiles.txt") == 0)
        return true;
    const size_t dot = name.rfind(L'.');
    return dot != std::wstring::npos && _wcsicmp(name.c_str() + dot, L".twk") == 0 &&
           IsStoreFolderName(name.substr(0, dot));
}

struct Figures {
    int kills = 0;
    int windowsLost = 0;
    int filesLost = 0;
    int filesDuplicated = 0;
    int leftovers = 0;

    std::string Line() const {
        std::ostringstream line;
        line << "kills: " << kills << ", windows lost: " << windowsLost << ", files lost: " << filesLost
             << ", files duplicated: " << filesDuplicated << ", leftovers: " << leftovers;
        return line.str();
    }
};

std::string Listed(const std::vector<std::wstring>& paths) {
    std::string list;
    for (const std::wstring& path : paths) {
        list.append(" ");
        list.append(AsciiText(path));
    }
    return list;
}

void WriteResultFile(const std::string& line) {
    std::wstring bin = ProgramFolder();  // the build's bin folder
    bin.pop_back();
    const std::wstring folder = PathFolderPart(bin) + L"test-figures\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteSmallFile(folder + L"kill-during-switch.txt", line + "\n");
}

// Delays into a switch: over the whole switch, or within the stretch where the kills so
// far found the files of the desktop left (or of the desktop entered) moving.
class DelayStretches {
public:
    explicit DelayStretches(DWORD whole) : whole_(whole) {}

    // kind 0 and 2: anywhere; 1: where files leave; 3: where files enter.
    DWORD Next(std::mt19937& random, unsigned long kind) const {
        DWORD from = 0, to = whole_;
        if (kind == 1) {
            from = latestAtMost_[0];
            to = earliestAtLeast_[2];
        } else if (kind == 3) {
            from = latestAtMost_[2];
            to = earliestAtLeast_[4];
        }
        if (to <= from) std::swap(from, to);  // the switch's length varies a little
        return std::uniform_int_distribution<DWORD>(from, to)(random);
    }

    void Note(DWORD delay, int moment) {
        for (int at = moment; at < 5; ++at) latestAtMost_[at] = std::max(latestAtMost_[at], delay);
        for (int at = 0; at <= moment; ++at) earliestAtLeast_[at] = std::min(earliestAtLeast_[at], delay);
    }

private:
    DWORD whole_;
    DWORD latestAtMost_[5] = {};  // the latest delay that found the switch no further than this moment
    DWORD earliestAtLeast_[5] = {whole_, whole_, whole_, whole_, whole_};
};

class KillDuringSwitch {
public:
    KillDuringSwitch(unsigned long seed, const std::wstring& name)
        : random_(seed), copy_(name), profile_(name, 2), store_(profile_.StoreRoot()), desktop_(DesktopFolder()) {
        files_ = MakeFiles(random_);
        for (const std::wstring& name : FilesOf(desktop_)) before_.insert(name);
    }
    ~KillDuringSwitch() {
        program_.reset();
        for (const DesktopFile& file : files_) DeleteFileW((desktop_ + file.name).c_str());
    }

    // Files in their places, the helpers' windows on their desktops, the program on desktop 0.
    void SetUp() {
        ASSERT_TRUE(copy_.Copied());
        CreateDirectoryW(store_.c_str(), nullptr);
        CreateDirectoryW((store_ + L"1\\").c_str(), nullptr);
        for (const DesktopFile& file : files_) {
            ASSERT_EQ(GetFileAttributesW((desktop_ + file.name).c_str()), INVALID_FILE_ATTRIBUTES)
                << AsciiText(file.name) << " is on the desktop before the test";
        }
        for (const DesktopFile& file : files_) WriteSmallFile(ExpectedFolder(file) + file.name, file.bytes);
        const std::wstring count = std::to_wstring(kWindowsPerDesktop);
        first_ = std::make_unique<WindowOwnerProcess>(std::vector<std::wstring>{L"titled*" + count + L":Kill first"});
        second_ = std::make_unique<WindowOwnerProcess>(std::vector<std::wstring>{L"titled*" + count + L":Kill second"});
        ASSERT_TRUE(first_->Started() && second_->Started());
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(GiveSecondWindowsToDesktopTwo());
    }

    // One switch there and back: the longer of the two in milliseconds.
    void MeasureSwitch(DWORD& longest) {
        longest = 0;
        for (int desktop : {1, 0}) {
            const ULONGLONG start = GetTickCount64();
            ASSERT_NO_FATAL_FAILURE(Switch(desktop));
            longest = std::max(longest, static_cast<DWORD>(GetTickCount64() - start));
        }
    }

    // A switch killed after delay milliseconds (with its watchdog for a power loss), the
    // program started again and everything counted.
    void KillOnce(DWORD delay, bool fromSecond, bool powerLoss, int& moment) {
        std::ostringstream kill;
        kill << "kill " << figures_.kills + 1 << " after " << delay << " ms of a switch from desktop "
             << (fromSecond ? 2 : 1) << (powerLoss ? ", power lost" : "") << ": ";
        now_ = kill.str();
        if (fromSecond) {
            ASSERT_NO_FATAL_FAILURE(Switch(1));
        }
        const DWORD watchdog = WatchdogOf(program_->ProcessId());
        ASSERT_NE(watchdog, 0u);
        KernelHandle watchdogProcess(OpenProcess(SYNCHRONIZE, FALSE, watchdog));
        if (powerLoss) FreezeProcess(watchdog);

        program_->PostSwitchTo(fromSecond ? 0 : 1);
        WaitAnswering(delay);
        ASSERT_TRUE(TerminateProcess(program_->Process(), 9));
        ASSERT_EQ(WaitForSingleObject(program_->Process(), 20000), WAIT_OBJECT_0);
        ++figures_.kills;
        if (powerLoss) {
            ASSERT_TRUE(Kill(watchdog));
        } else {
            // The user starts the program again once the watchdog has done its work.
            ASSERT_EQ(WaitForSingleObject(watchdogProcess.Get(), 20000), WAIT_OBJECT_0);
        }
        moment = NoteMoment(fromSecond ? 1 : 0);
        program_.reset();
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(CountWindows());
        CountFiles();
        ASSERT_NO_FATAL_FAILURE(GiveSecondWindowsToDesktopTwo());
    }

    const Figures& Counted() const { return figures_; }

    // How many kills hit each moment of the switch, as the files show it.
    std::string Moments() const {
        std::ostringstream line;
        line << "moments: before the file moves " << moments_[0] << ", among the files left " << moments_[1]
             << ", between the file moves (hides, journal, settings) " << moments_[2]
             << ", among the files entered " << moments_[3] << ", after the file moves " << moments_[4];
        return line.str();
    }

private:
    std::wstring ExpectedFolder(const DesktopFile& file) const {
        return file.desktop == 1 ? store_ + L"1\\" : desktop_;
    }

    // Where the killed switch from desktop left was, by the files of both desktops in the
    // desktop folder: files leave the desktop folder before the windows hide and the
    // journal is written, and the entered desktop's files come after.
    int NoteMoment(int left) {
        size_t leaving = 0, gone = 0, entering = 0, arrived = 0;
        for (const DesktopFile& file : files_) {
            if (file.desktop == kStaysOnDesktop) continue;
            const bool there = GetFileAttributesW((desktop_ + file.name).c_str()) != INVALID_FILE_ATTRIBUTES &&
                               FileBytes(desktop_ + file.name) == file.bytes;
            if (file.desktop == left) {
                ++leaving;
                gone += there ? 0 : 1;
            } else {
                ++entering;
                arrived += there ? 1 : 0;
            }
        }
        const int moment = gone == 0 && arrived == 0 ? 0
                           : gone < leaving          ? 1
                           : arrived == 0            ? 2
                           : arrived < entering      ? 3
                                                     : 4;
        ++moments_[moment];
        return moment;
    }

    void Switch(int desktop) {
        DWORD_PTR result = 0;
        const bool ran = SendMessageTimeoutW(program_->Form(), WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand + desktop, 0),
                                             0, SMTO_NORMAL, 60000, &result) != 0;
        ASSERT_TRUE(ran) << "the switch to desktop " << desktop + 1 << " did not end";
        ASSERT_EQ(WindowOfProcess(program_->ProcessId(), L"#32770"), nullptr)
            << "a box came up in the switch to desktop " << desktop + 1;
    }

    void Start() {
        program_ = std::make_unique<RunningProgram>(copy_);
        ASSERT_TRUE(program_->Loaded());
        ASSERT_EQ(program_->FirstBox(), L"Cannot Customize") << "a box came up at the start";
    }

    // The second helper's windows go to desktop 2 as a user would put them there: opened
    // on desktop 2, which is then left.
    void GiveSecondWindowsToDesktopTwo() {
        for (HWND window : second_->Windows()) ShowWindowAsync(window, SW_HIDE);
        ASSERT_TRUE(PumpUntil([&] { return AllShown(second_->Windows(), false); }));
        ASSERT_NO_FATAL_FAILURE(Switch(1));
        for (HWND window : second_->Windows()) ShowWindowAsync(window, SW_SHOW);
        ASSERT_TRUE(PumpUntil([&] { return AllShown(second_->Windows(), true); }));
        ASSERT_NO_FATAL_FAILURE(Switch(0));
        ASSERT_TRUE(PumpUntil([&] { return AllShown(first_->Windows(), true); }, 10000));
        ASSERT_TRUE(PumpUntil([&] { return AllShown(second_->Windows(), false); }, 10000))
            << "shown: " << IsShown(second_->Window(1)) << IsShown(second_->Window(2)) << IsShown(second_->Window(3))
            << IsShown(second_->Window(4)) << "; journal: " << FileBytes(store_ + L"HiddenWindows.txt");
    }

    static bool AllShown(const std::vector<HWND>& windows, bool shown) {
        return std::all_of(windows.begin(), windows.end(), [&](HWND window) { return IsShown(window) == shown; });
    }

    // Each window visible, or hidden and journalled for exactly one desktop, where entering
    // that desktop shows it. Counted right after the start, before any switch of ours; a
    // window counted as lost is shown again for the next kill.
    void CountWindows() {
        std::vector<HWND> windows = first_->Windows();
        windows.insert(windows.end(), second_->Windows().begin(), second_->Windows().end());
        std::map<HWND, std::vector<int>> journalled;
        auto sound = [&](HWND window) {
            const std::vector<int>& desktops = journalled[window];
            return IsShown(window) ? desktops.empty() : desktops.size() == 1;
        };
        // The start shows the windows of the journal through their own programs.
        PumpUntil([&] {
            journalled.clear();
            if (auto journal = ReadHiddenWindowsJournal(store_)) {
                for (const JournalWindow& entry : journal->windows) journalled[entry.window.hwnd].push_back(entry.desktop);
            }
            return std::all_of(windows.begin(), windows.end(), sound);
        }, 10000);
        for (HWND window : windows) {
            if (sound(window)) continue;
            ++figures_.windowsLost;
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            ADD_FAILURE() << now_ << "window " << window << " \"" << AsciiText(title) << "\""
                          << (IsShown(window) ? " shown" : " hidden") << " and journalled for "
                          << journalled[window].size() << " desktops";
            ShowWindowAsync(window, SW_SHOW);
        }
        for (HWND window : windows) {
            if (IsShown(window) || journalled[window].size() != 1) continue;
            const int desktop = journalled[window].front();
            ASSERT_NO_FATAL_FAILURE(Switch(desktop));
            if (!PumpUntil([&] { return IsShown(window); }, 10000)) {
                ++figures_.windowsLost;
                ADD_FAILURE() << now_ << "window " << window << " journalled for desktop " << desktop + 1
                              << " is not shown there";
                ShowWindowAsync(window, SW_SHOW);
            }
            ASSERT_NO_FATAL_FAILURE(Switch(0));
        }
        PumpUntil([&] { return AllShown(windows, true); }, 10000);
    }

    // Each original once, with its bytes and name, where its desktop keeps it after a start
    // (desktop 1's in the desktop folder, desktop 2's in its store folder); nothing else of
    // ours or of the program's work anywhere. What is wrong is counted, then put right for
    // the next kill.
    void CountFiles() {
        std::map<size_t, std::vector<std::wstring>> copies;  // by original: every file that says it is one
        auto look = [&](const std::wstring& folder, bool desktopFolder) {
            for (const std::wstring& name : FilesOf(folder)) {
                const int original = OriginalOf(FileBytes(folder + name));
                if (original >= 0 && static_cast<size_t>(original) < files_.size()) {
                    copies[static_cast<size_t>(original)].push_back(folder + name);
                } else if (!(desktopFolder && before_.count(name))) {
                    Leftover(folder + name);
                }
            }
        };
        look(desktop_, true);
        for (const std::wstring& folder : FoldersOf(store_)) {
            if (IsStoreFolderName(folder)) {
                look(store_ + folder + L"\\", false);
            } else {
                ++figures_.leftovers;
                ADD_FAILURE() << now_ << "a folder left in the store: " << AsciiText(folder);
            }
        }
        for (const std::wstring& name : FilesOf(store_)) {
            if (!IsProgramFile(name)) Leftover(store_ + name);
        }
        // Nothing holds the test's files open, so every file went where its desktop keeps
        // it: a list of files left behind that survives the start names files that are
        // gone, and a file of another desktop that comes under such a name in another case
        // would be taken for one of them.
        const std::wstring leftBehindList = store_ + L"LeftBehindFiles.txt";
        if (GetFileAttributesW(leftBehindList.c_str()) != INVALID_FILE_ATTRIBUTES) {
            ++figures_.leftovers;
            ADD_FAILURE() << now_ << "after the start files are still listed as left behind: "
                          << FileBytes(leftBehindList).size() << " bytes";
            DeleteFileW(leftBehindList.c_str());
        }
        for (size_t original = 0; original < files_.size(); ++original) {
            const DesktopFile& file = files_[original];
            const std::wstring expected = ExpectedFolder(file) + file.name;
            const std::vector<std::wstring>& found = copies[original];
            const bool inPlace = std::find(found.begin(), found.end(), expected) != found.end() &&
                                 FileBytes(expected) == file.bytes;
            if (!inPlace) {
                ++figures_.filesLost;
                const std::string where = Listed(found);
                ADD_FAILURE() << now_ << AsciiText(file.name) << " of desktop " << file.desktop + 1 << " is not in "
                              << AsciiText(ExpectedFolder(file)) << " with its bytes; found:" << where;
            }
            const size_t extra = found.size() > 1 ? found.size() - 1 : 0;
            if (extra > 0) {
                figures_.filesDuplicated += static_cast<int>(extra);
                const std::string where = Listed(found);
                ADD_FAILURE() << now_ << AsciiText(file.name) << " of desktop " << file.desktop + 1 << " is there "
                              << found.size() << " times:" << where;
            }
            for (const std::wstring& path : found) {
                if (path != expected) DeleteFileW(path.c_str());
            }
            if (!inPlace) WriteSmallFile(expected, file.bytes);
        }
    }

    void Leftover(const std::wstring& path) {
        ++figures_.leftovers;
        ADD_FAILURE() << now_ << "left behind: " << AsciiText(path) << " (" << FileBytes(path).size() << " bytes)";
        DeleteFileW(path.c_str());
    }

    std::mt19937 random_;
    ProgramCopy copy_;
    ProgramProfile profile_;
    std::wstring store_;
    std::wstring desktop_;
    std::vector<DesktopFile> files_;
    std::set<std::wstring> before_;
    std::unique_ptr<WindowOwnerProcess> first_, second_;
    std::unique_ptr<RunningProgram> program_;
    Figures figures_;
    int moments_[5] = {};
    std::string now_;  // the kill being counted, for the failure reports
};

TEST(KillDuringSwitch, NoWindowOrFileIsLostWhereverASwitchIsKilled) {
    ASSERT_TRUE(RegisterScreenShotLibrary());
    SystemBackgroundGuard background;
    const unsigned long seed = EnvironmentNumber("HEXAPLANE_KILL_SEED", GetTickCount() ^ GetCurrentProcessId());
    const unsigned long kills = EnvironmentNumber("HEXAPLANE_KILL_COUNT", 30);

    KillDuringSwitch run(seed, L"PlexorKill" + std::to_wstring(GetCurrentProcessId()));
    ASSERT_NO_FATAL_FAILURE(run.SetUp());
    // Delays spread over the whole switch and a little beyond, from before the first
    // hide to after the journal's last write.
    DWORD length = 0;
    ASSERT_NO_FATAL_FAILURE(run.MeasureSwitch(length));
    std::printf("seed: %lu (HEXAPLANE_KILL_SEED=%lu runs it again), one switch: %lu ms\n", seed, seed,
                static_cast<unsigned long>(length));
    std::fflush(stdout);
    // The file moves are short beside the rest: every second kill falls into the stretch of
    // delays where files were seen moving (between the last delay that found the files
    // untouched and the first that found them all moved), learnt from the kills so far.
    std::mt19937 random(seed + 1);
    const DWORD whole = 2 * length + 1;  // a killed switch runs beside the killing test
    DelayStretches stretches(whole);
    for (unsigned long kill = 0; kill < kills; ++kill) {
        const bool fromSecond = random() % 2 == 1;
        const bool powerLoss = random() % 3 == 0;
        const DWORD after = stretches.Next(random, kill % 4);
        int moment = 0;
        ASSERT_NO_FATAL_FAILURE(run.KillOnce(after, fromSecond, powerLoss, moment))
            << "kill " << kill + 1 << " after " << after << " ms of a switch from desktop " << (fromSecond ? 2 : 1)
            << (powerLoss ? ", power lost" : "");
        stretches.Note(after, moment);
    }
    const Figures& figures = run.Counted();
    const std::string line = figures.Line();
    std::printf("%s\n", run.Moments().c_str());
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    WriteResultFile(line);
    EXPECT_EQ(figures.windowsLost, 0);
    EXPECT_EQ(figures.filesLost, 0);
    EXPECT_EQ(figures.filesDuplicated, 0);
    EXPECT_EQ(figures.leftovers, 0);
}

}  // namespace
