/*
 * Measures how long after being shown a window is hidden by something outside its own code.
 * TimeRuleWindows starts this executable again with the window argument. In that child,
 * ShowRuleWindows creates the windows one at a time, and RuleWindowProc stamps the first show and
 * first hide into a ShownAndHidden reached through GWLP_USERDATA. The child writes one figure per
 * line to the result file. The parent pumps messages until the child ends, then reads the file
 * into RuleWindowTimes, which Line and MedianOf turn into the report.
 */
#include "RuleWindowTimes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

constexpr wchar_t kClassName[] = L"HexaplaneRuleBenchWindow";
// The "5 s" in Line's text matches this wait in milliseconds.
constexpr ULONGLONG kHideWaitMs = 5000;

// When one window showed and when it hid, noted by its window procedure.
struct ShownAndHidden {
    LARGE_INTEGER shown{};
    LARGE_INTEGER hidden{};
};

LRESULT CALLBACK RuleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE comes before any WM_WINDOWPOSCHANGED, so the pointer given as CreateWindowExW's
    // last argument is stored before it is needed; any earlier message finds null and is skipped.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_WINDOWPOSCHANGED) {
        auto* moments = reinterpret_cast<ShownAndHidden*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        const UINT flags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
        // The zero checks keep only the first show and the first hide; later changes are ignored.
        if (moments && (flags & SWP_SHOWWINDOW) && moments->shown.QuadPart == 0)
            QueryPerformanceCounter(&moments->shown);
        if (moments && (flags & SWP_HIDEWINDOW) && moments->hidden.QuadPart == 0)
            QueryPerformanceCounter(&moments->hidden);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Converts by casting each wchar_t to char, one for one.
std::string Narrow(const std::wstring& path) { return std::string(path.begin(), path.end()); }

}  // namespace

double MedianOf(std::vector<double> figures) {
    if (figures.empty()) return 0;
    std::sort(figures.begin(), figures.end());
    const size_t n = figures.size();
    // An odd count takes the middle figure; an even count averages the two middles, e.g. {3, 1, 4,
    // 2} sorts to 1 2 3 4 and gives (2 + 3) / 2 = 2.5.
    return n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
}

std::string RuleWindowTimes::Line(const std::string& beside) const {
    const std::string what = "rule window shown to hidden" + beside;
    if (!ran) return what + ": the window process did not run";
    // With ran set, an empty ms means every line read was -1, and missed counts those lines.
    if (ms.empty()) return what + ": none of " + std::to_string(missed) + " windows was hidden within 5 s";
    char text[240];
    std::snprintf(text, sizeof text, "rule window shown to hidden over %d windows%s: median %.1f ms, max %.1f ms",
                  kRuleWindows, beside.c_str(), MedianOf(ms), *std::max_element(ms.begin(), ms.end()));
    std::string line = text;
    if (missed) line += ", not hidden within 5 s: " + std::to_string(missed);
    return line;
}

int ShowRuleWindows(const std::wstring& resultFile) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RuleWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::ofstream out(Narrow(resultFile));
    for (int n = 1; n <= kRuleWindows; ++n) {
        ShownAndHidden moments;
        HWND window = CreateWindowExW(0, kClassName, (L"Rule bench " + std::to_wstring(n)).c_str(),
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20 + n, 20 + n, 200, 120, nullptr, nullptr,
                                      windowClass.hInstance, &moments);
        // Windows raises this as the window shows; Wine 8 does not, so it is raised here,
        // just after the showing.
        NotifyWinEvent(EVENT_OBJECT_SHOW, window, OBJID_WINDOW, CHILDID_SELF);
        // Each window gets its own deadline; the loop also ends as soon as hidden is stamped.
        const ULONGLONG limit = GetTickCount64() + kHideWaitMs;
        while (moments.hidden.QuadPart == 0 && GetTickCount64() < limit) {
            // Waiting on no handles wakes on any input or after 50 ms, then dispatches so the
            // window procedure sees this thread's show and hide changes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        }
        // A window with either stamp still zero is written as -1, which the parent counts as
        // missed.
        const bool timed = moments.shown.QuadPart != 0 && moments.hidden.QuadPart != 0;
        out << (timed ? 1000.0 * static_cast<double>(moments.hidden.QuadPart - moments.shown.QuadPart) /
                            static_cast<double>(frequency.QuadPart)
                      : -1.0)
            << "\n";
        // The window is destroyed before the next is made, so only one is up at a time.
        DestroyWindow(window);
    }
    return 0;
}

RuleWindowTimes TimeRuleWindows(const std::wstring& resultFile) {
    RuleWindowTimes times;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The executable path and the result file are quoted so that spaces in them survive the
    // parsing of the command line.
    std::wstring commandLine =
        L"\"" + std::wstring(self) + L"\" " + kRuleWindowsArgument + L" \"" + resultFile + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // On failure, times is returned with ran still false, which Line reports as the window process
    // not having run.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return times;
    CloseHandle(started.hThread);
    // Only WAIT_OBJECT_0, the child's end, leaves the loop; a wake for messages dispatches them
    // and waits again, so a rule on this thread keeps running.
    while (MsgWaitForMultipleObjects(1, &started.hProcess, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    CloseHandle(started.hProcess);
    // ran is set once the child has ended, even if the child wrote nothing.
    times.ran = true;
    {
        std::ifstream in(Narrow(resultFile));
        // Reading stops at the end of the file or at the first text that is not a number.
        for (double ms; in >> ms;) {
            if (ms < 0)
                ++times.missed;
            else
                times.ms.push_back(ms);
        }
    }
    DeleteFileW(resultFile.c_str());
    return times;
}
