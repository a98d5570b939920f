// The time from a window being shown to a window rule having hidden it, over 50 windows
// of another process: the rule sends them to desktop 2 while desktop 1 is shown. The
// other process (this program started again with "--windows") makes one window at a
// time, notes the moment before it shows and the moment its window procedure sees the
// hide, and hands the times back in a file. Prints one line:
//   rule hide after show (50 windows): median <ms> ms, max <ms> ms
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "WindowRuleFollower.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWindows = 50;
constexpr wchar_t kClassName[] = L"HexaplaneRuleBenchWindow";
LARGE_INTEGER hiddenAt{};

LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) &&
        hiddenAt.QuadPart == 0)
        QueryPerformanceCounter(&hiddenAt);
    return DefWindowProcW(window, message, wParam, lParam);
}

// The other process: makes the windows one by one and writes each one's milliseconds.
int MakeWindows(const std::wstring& resultFile) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = BenchWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::ofstream out(std::string(resultFile.begin(), resultFile.end()));
    for (int n = 1; n <= kWindows; ++n) {
        hiddenAt.QuadPart = 0;
        LARGE_INTEGER shownAt;
        QueryPerformanceCounter(&shownAt);
        HWND window = CreateWindowExW(0, kClassName, (L"Rule bench " + std::to_wstring(n)).c_str(),
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20 + n, 20 + n, 200, 120, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        // Windows raises this as the window shows; Wine 8 does not, so it is raised here.
        NotifyWinEvent(EVENT_OBJECT_SHOW, window, OBJID_WINDOW, CHILDID_SELF);
        const ULONGLONG limit = GetTickCount64() + 5000;
        while (hiddenAt.QuadPart == 0 && GetTickCount64() < limit) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        }
        const double ms = hiddenAt.QuadPart == 0
                              ? -1.0
                              : 1000.0 * static_cast<double>(hiddenAt.QuadPart - shownAt.QuadPart) /
                                    static_cast<double>(frequency.QuadPart);
        out << ms << "\n";
        DestroyWindow(window);
    }
    return 0;
}

class BenchHost final : public WindowRuleHost {
public:
    bool RulesMustWait() const override { return false; }
    void SwitchForRule(int16_t) override {}
    void TellWindowsThatCannotMove() override {}
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"--windows") return MakeWindows(argv[2]);

    EngineTestPlaces places;
    // The journal lives in the store root, which Plexor's start makes.
    CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);
    DesktopModel& model = TheDesktopModel();
    model.desktopCount = 2;
    model.currentDesktop = 0;
    DwmWindowCloaking cloaking;
    SystemWindowHiding hiding;
    const SystemWindows windows{cloaking, hiding};
    BenchHost host;
    WindowRule rule;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    rule.program = ProgramFileNameOf(GetCurrentProcessId());
    rule.desktop = 1;
    WindowRuleFollower follower({rule}, windows, host);
    if (!follower.Following()) {
        std::printf("rule hide after show: the system refused the window event hook\n");
        return 1;
    }

    const std::wstring resultFile = places.Desktop().Path() + L"..\\rule-bench.txt";
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --windows \"" + resultFile + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::printf("rule hide after show: the window process did not start\n");
        return 1;
    }
    CloseHandle(started.hThread);
    // The rule runs on this thread's messages while the other process makes its windows.
    while (MsgWaitForMultipleObjects(1, &started.hProcess, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    CloseHandle(started.hProcess);

    std::vector<double> times;
    std::ifstream in(std::string(resultFile.begin(), resultFile.end()));
    int missed = 0;
    for (double ms; in >> ms;) {
        if (ms < 0)
            ++missed;
        else
            times.push_back(ms);
    }
    in.close();
    DeleteFileW(resultFile.c_str());
    model.ForgetAllWindows();
    if (times.empty()) {
        std::printf("rule hide after show: no window was hidden\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2]
                                           : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("rule hide after show (%d windows): median %.2f ms, max %.2f ms%s\n", kWindows, median, times.back(),
                missed ? (", not hidden: " + std::to_string(missed)).c_str() : "");
    return missed ? 1 : 0;
}
