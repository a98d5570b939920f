// Every automation member of Lintel, Quillon and Vantor, and of the objects they hand out,
// called by DISPID and by name with no arguments, too many, each bad value of a table
// (every VARIANT type, empty and null, a null string, indexes -1, 0, the count and
// 2^31-1, a string of 1 MB) in each place. Each call must end in an automation error with
// its description or in a result of the member's type, show no box or window, leave no
// GDI or USER object or window behind and leave the control working.
//
// Each control runs in a child program (automation_bad_arguments_child.exe), so a crash
// or a hang is counted and named with the call it happened in, and the run goes on with
// the next call in a new child. The figures go to standard output and to
// test-figures\automation-bad-arguments.txt beside the build's bin folder.
#include "PathRoutines.h"
#include "ScopedHandle.h"
#include "SystemText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A child that writes no line for this long is taken as hung.
constexpr ULONGLONG kSilenceIsHangMs = 30000;

struct Figures {
    size_t members = 0;
    size_t calls = 0;
    size_t crashes = 0;
    size_t leaks = 0;
    std::vector<std::string> failures;
};

struct ChildRun {
    bool finished = false;   // "done" was written
    bool hung = false;
    DWORD exitCode = 0;
    std::string lastCase;    // the last "case" line
    long lastCaseIndex = -1;
};

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

ULONGLONG FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Runs the child for control from call first on, until it ends or falls silent.
ChildRun RunChild(const std::wstring& control, long first, const std::wstring& log) {
    ChildRun run;
    DeleteFileW(log.c_str());
    std::wstring commandLine = L"\"" + ProgramFolder() + L"automation_bad_arguments_child.exe\" " + control + L" " +
                               std::to_wstring(first) + L" \"" + log + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return run;
    KernelHandle process(info.hProcess);
    KernelHandle thread(info.hThread);
    ULONGLONG size = 0;
    ULONGLONG lastGrowth = GetTickCount64();
    while (WaitForSingleObject(process.Get(), 1000) == WAIT_TIMEOUT) {
        const ULONGLONG now = FileSize(log);
        if (now != size) {
            size = now;
            lastGrowth = GetTickCount64();
        } else if (GetTickCount64() - lastGrowth > kSilenceIsHangMs) {
            run.hung = true;
            TerminateProcess(process.Get(), 1);
            WaitForSingleObject(process.Get(), INFINITE);
            break;
        }
    }
    GetExitCodeProcess(process.Get(), &run.exitCode);
    return run;
}

// Reads the child's log into the figures; the run's last case and whether it finished.
void ReadLog(const std::wstring& control, const std::wstring& log, ChildRun& run, Figures& figures,
             bool firstChild) {
    std::ifstream file(log.c_str());
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "members" && firstChild) {
            size_t members = 0;
            words >> members;
            figures.members += members;
        } else if (word == "case") {
            words >> run.lastCaseIndex;
            run.lastCase = line.substr(std::min(line.size(), line.find(' ', 5) + 1));
        } else if (word == "calls") {
            size_t calls = 0;
            words >> calls;
            figures.calls += calls;
        } else if (word == "fail" || word == "setup") {
            figures.failures.push_back(Narrow(control) + ": " + line);
        } else if (word == "leak") {
            ++figures.leaks;
            figures.failures.push_back(Narrow(control) + ": " + line);
        } else if (word == "done") {
            run.finished = true;
        }
    }
}

void TryControl(const std::wstring& control, Figures& figures) {
    wchar_t temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temporary);
    const std::wstring log = std::wstring(temporary) + L"automation-bad-arguments-" + control + L".log";
    long first = 0;
    for (int child = 0;; ++child) {
        ChildRun run = RunChild(control, first, log);
        ReadLog(control, log, run, figures, child == 0);
        DeleteFileW(log.c_str());
        if (run.finished) return;
        if (run.lastCaseIndex < first) {
            figures.failures.push_back(Narrow(control) + ": the child program ended before its first call (exit code " +
                                       std::to_string(run.exitCode) + ")");
            return;
        }
        // A crash or a hang: named, counted, and the rest tried in a new child.
        ++figures.crashes;
        figures.calls += static_cast<size_t>(run.lastCaseIndex - first + 1);
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(run.exitCode));
        figures.failures.push_back(Narrow(control) + ": " +
                                   (run.hung ? std::string("hang") : "crash (exit code " + std::string(code) + ")") +
                                   " in " + run.lastCase);
        first = run.lastCaseIndex + 1;
    }
}

void WriteFiguresFile(const std::string& line) {
    std::wstring bin = ProgramFolder();  // the build's bin folder
    bin.pop_back();
    const std::wstring folder = PathFolderPart(bin) + L"test-figures\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::ofstream((folder + L"automation-bad-arguments.txt").c_str()) << line << "\n";
}

TEST(AutomationWithBadArguments, EveryMemberOfTheThreeControlsAnswersWithAnErrorOrAResultAndStaysUsable) {
    Figures figures;
    for (const wchar_t* control : {L"Lintel", L"Quillon", L"Vantor"}) TryControl(control, figures);

    std::ostringstream line;
    line << "members: " << figures.members << ", calls: " << figures.calls << ", crashes: " << figures.crashes
         << ", leaks: " << figures.leaks;
    std::printf("%s\n", line.str().c_str());
    WriteFiguresFile(line.str());

    EXPECT_GT(figures.members, 0u);
    EXPECT_EQ(figures.crashes, 0u);
    EXPECT_EQ(figures.leaks, 0u);
    std::string failures;
    for (const std::string& failure : figures.failures) failures += failure + "\n";
    EXPECT_TRUE(figures.failures.empty()) << figures.failures.size() << " calls misbehaved:\n" << failures;
}

}  // namespace
