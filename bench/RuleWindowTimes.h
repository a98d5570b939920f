#pragma once
// The time from a rule's window being shown to its being hidden, as the program that shows
// the windows sees it. The benchmark starts itself again with kRuleWindowsArgument and a
// result file; that process shows kRuleWindows titled windows one after another, each
// once the one before has been hidden (or 5 s have passed), and notes for each the moment
// its window procedure sees it shown and the moment it sees it hidden. A rule for the
// benchmark's own executable, in this process (bench/run-rule-bench) or in Plexor.exe
// (bench/run-plexor-switch-bench), does the hiding.
#include <windows.h>

#include <string>
#include <vector>

inline constexpr int kRuleWindows = 50;
inline constexpr wchar_t kRuleWindowsArgument[] = L"--rule-windows";

// The median of the figures; 0 when there are none.
double MedianOf(std::vector<double> figures);

struct RuleWindowTimes {
    std::vector<double> ms;  // one per window hidden
    int missed = 0;          // windows not hidden within 5 s
    bool ran = false;        // the window process started and ended
    // "rule window shown to hidden over 50 windows<beside>: median <ms> ms, max <ms> ms",
    // and the windows not hidden, or why nothing was measured.
    std::string Line(const std::string& beside = {}) const;
    bool Complete() const { return ran && missed == 0 && !ms.empty(); }
};

// The window process: shows the windows and writes each one's milliseconds from shown to
// hidden to resultFile, one a line (-1 for a window not hidden). Returns the exit code.
int ShowRuleWindows(const std::wstring& resultFile);

// Starts this program again as the window process and answers this thread's messages
// until it has ended (a rule followed on this thread needs them), then reads its times.
RuleWindowTimes TimeRuleWindows(const std::wstring& resultFile);
