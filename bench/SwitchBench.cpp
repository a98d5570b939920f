// Switch benchmark: the cost of SwitchDesktop between two desktops, each with W task
// windows and F small files, next to what a switch must at least do: one ShowWindow per
// window hidden or shown and one rename per file moved on the same volume, measured in
// the same run and interleaved so that both see the same machine load.
//
// Prints a table for W in {10, 50, 200} and F in {50, 200, 1000}, one more row with a
// window among the 50 whose program hangs during the switches (no raw figure there: a
// plain ShowWindow would wait for that program for ever), the desktop model's memory, and
// last the line "switch/raw ratio: X" for W = 50, F = 200. Runs in throwaway places; the
// system wallpaper is put back.
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "MessageBoxSeam.h"
#include "SwitchWithoutFrontEnd.h"
#include "WindowOwnerProcess.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr size_t kFileBytes = 20 * 1024;  // 20 KB each
constexpr int kRounds = 3;                // each round: two switches and two raw runs

// A report during the benchmark is printed, not shown.
class PrintedMessageBoxes : public MessageBoxPresenter {
public:
    int Present(const MessageBoxRequest& request) override {
        std::fwprintf(stderr, L"message box: %ls\n", request.text.c_str());
        return IDOK;
    }
};

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::vector<std::wstring> WriteFiles(const TempFolder& desktop, const std::wstring& prefix, int count) {
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(prefix + std::to_wstring(i) + L".txt");
        desktop.WriteFile(names.back(), kFileBytes, static_cast<char>('a' + i % 26));
    }
    return names;
}

// What a switch must at least do: hide the windows left, show the windows entered, move
// the files of the desktop left into its store and those of the desktop entered back.
void RawSwitch(const std::vector<HWND>& hide, const std::vector<HWND>& show, const std::wstring& desktop,
               const std::wstring& leftStore, const std::vector<std::wstring>& leftFiles,
               const std::wstring& enteredStore, const std::vector<std::wstring>& enteredFiles) {
    for (const auto& name : leftFiles) MoveFileExW((desktop + name).c_str(), (leftStore + name).c_str(), 0);
    for (HWND hwnd : hide) ShowWindow(hwnd, SW_HIDE);
    for (HWND hwnd : show) ShowWindow(hwnd, SW_SHOW);
    for (const auto& name : enteredFiles) MoveFileExW((enteredStore + name).c_str(), (desktop + name).c_str(), 0);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool AllShown(const std::vector<HWND>& windows, bool shown) {
    return std::all_of(windows.begin(), windows.end(), [&](HWND hwnd) { return IsShown(hwnd) == shown; });
}

// Waits until every window shows the state asked for (a program that hung catches up).
bool SettleShown(const std::vector<HWND>& windows, bool shown) {
    for (int i = 0; i < 500 && !AllShown(windows, shown); ++i) Sleep(20);
    return AllShown(windows, shown);
}

struct Row {
    int windows = 0;
    int files = 0;
    bool hung = false;
    double switchMs = 0;
    double rawMs = 0;  // 0 when not measured
    long failedSwitches = 0;
    bool asExpected = false;
};

Row Measure(int windows, int files, bool hung) {
    Row row{windows, files, hung};
    EngineTestPlaces places;
    const std::wstring desktop = places.Desktop().Path();
    const std::wstring store0 = places.StoreFolder(0);
    const std::wstring store1 = places.StoreFolder(1);

    // Desktop 0: W windows and F files, then left for desktop 1, which gets its own.
    std::vector<std::wstring> ownerAWindows = {L"titled*" + std::to_wstring(hung ? windows - 1 : windows) + L":Desktop A"};
    if (hung) ownerAWindows.push_back(L"hangable:Desktop A frozen");
    WindowOwnerProcess ownerA(ownerAWindows);
    std::vector<std::wstring> filesA = WriteFiles(places.Desktop(), L"a", files);
    if (!ownerA.Started() || SwitchWithoutFrontEnd(0, 1) != 0) return row;
    WindowOwnerProcess ownerB({L"titled*" + std::to_wstring(windows) + L":Desktop B"});
    std::vector<std::wstring> filesB = WriteFiles(places.Desktop(), L"b", files);
    if (!ownerB.Started()) return row;
    const std::vector<HWND>& windowsA = ownerA.Windows();
    const std::vector<HWND>& windowsB = ownerB.Windows();
    if (hung && !ownerA.HangWindowThread(windowsA.back())) return row;

    std::vector<double> switchTimes, rawTimes;
    for (int round = 0; round < kRounds; ++round) {
        double start = Now();
        row.failedSwitches += SwitchWithoutFrontEnd(1, 0) != 0;
        switchTimes.push_back(Now() - start);

        if (!hung) {
            start = Now();
            RawSwitch(windowsA, windowsB, desktop, store0, filesA, store1, filesB);
            rawTimes.push_back(Now() - start);

            start = Now();
            RawSwitch(windowsB, windowsA, desktop, store1, filesB, store0, filesA);
            rawTimes.push_back(Now() - start);
        }

        start = Now();
        row.failedSwitches += SwitchWithoutFrontEnd(0, 1) != 0;
        switchTimes.push_back(Now() - start);
    }
    if (hung) ownerA.WakeWindowThread();
    const bool windowsOfBShown = SettleShown(windowsB, true);
    const bool windowsOfAHidden = SettleShown(windowsA, false);
    const bool filesInPlace = FileSizeOf(desktop + filesB.front()) == static_cast<long long>(kFileBytes) &&
                              FileSizeOf(store0 + filesA.back()) == static_cast<long long>(kFileBytes) &&
                              FileSizeOf(desktop + filesA.front()) == -1;
    row.asExpected = windowsOfBShown && windowsOfAHidden && filesInPlace;
    if (!row.asExpected) {
        std::printf("W=%d F=%d: windows of the desktop shown visible: %s, of the other hidden: %s, files in place: %s\n",
                    windows, files, windowsOfBShown ? "yes" : "no", windowsOfAHidden ? "yes" : "no",
                    filesInPlace ? "yes" : "no");
    }
    SwitchWithoutFrontEnd(1, 0);  // leave every window shown
    row.switchMs = Median(switchTimes) * 1000;
    row.rawMs = Median(rawTimes) * 1000;
    return row;
}

void PrintRow(const Row& row) {
    if (row.rawMs > 0) {
        std::printf("%5d %6d %s %12.1f %10.1f %8.2f %10s\n", row.windows, row.files, row.hung ? "hung" : "    ",
                    row.switchMs, row.rawMs, row.switchMs / row.rawMs, row.asExpected && !row.failedSwitches ? "yes" : "NO");
    } else {
        std::printf("%5d %6d %s %12.1f %10s %8s %10s\n", row.windows, row.files, row.hung ? "hung" : "    ",
                    row.switchMs, "-", "-", row.asExpected && !row.failedSwitches ? "yes" : "NO");
    }
    std::fflush(stdout);
}

void PrintModelMemory() {
    DesktopModel one;
    std::printf("model memory, 1 desktop, nothing hidden: %zu bytes\n", one.MemoryInUse());
    DesktopModel full;
    for (int desktop = 0; desktop < kDesktopLimit; ++desktop) {
        std::vector<RecordedWindow> windows;
        for (int i = 0; i < 10; ++i)
            windows.push_back({reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000 + desktop * 16 + i)), 1234,
                               L"Document " + std::to_wstring(i) + L" - Editor"});
        full.RecordLeftDesktop(desktop, std::move(windows));
    }
    std::printf("model memory, 1024 desktops x 10 windows: %zu bytes (%.1f KB)\n", full.MemoryInUse(),
                full.MemoryInUse() / 1024.0);
}

}  // namespace

// With the argument "hung" only the row with the hung window is measured.
int wmain(int argc, wchar_t** argv) {
    const bool onlyHung = argc > 1 && std::wstring(argv[1]) == L"hung";
    PrintedMessageBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    SystemBackgroundGuard background;

    std::printf("two desktops; W task windows and F files of %zu bytes on each; medians of %d switches\n", kFileBytes,
                2 * kRounds);
    std::printf("%5s %6s %s %12s %10s %8s %10s\n", "W", "F", "    ", "switch ms", "raw ms", "ratio", "end state");
    bool allGood = true;
    Row reference;
    for (int windows : {10, 50, 200}) {
        for (int files : {50, 200, 1000}) {
            if (onlyHung && !(windows == 50 && files == 200)) continue;
            Row row = Measure(windows, files, false);
            PrintRow(row);
            allGood = allGood && row.asExpected && row.failedSwitches == 0;
            if (windows == 50 && files == 200) reference = row;
        }
    }
    Row hung = Measure(50, 200, true);
    PrintRow(hung);
    allGood = allGood && hung.asExpected && hung.failedSwitches == 0;
    std::printf("a hung window among the 50 adds %.1f ms per switch (W=50, F=200)\n", hung.switchMs - reference.switchMs);
    PrintModelMemory();
    std::printf("switch/raw ratio: %.2f\n", reference.rawMs > 0 ? reference.switchMs / reference.rawMs : 0.0);
    SetMessageBoxPresenter(nullptr);
    return allGood ? 0 : 1;
}
