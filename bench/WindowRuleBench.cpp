// The time from a window being shown to a window rule having hidden it, over 50 windows
// of another process, with the rule followed in this process alone (no Plexor.exe around
// it): the rule sends them to desktop 2 while desktop 1 is shown. The windows and their
// times come from RuleWindowTimes. Prints two lines, the second with 200 windows of a
// helper program recorded as hidden on desktop 2 (as after a switch away from them):
//   rule window shown to hidden over 50 windows: median <ms> ms, max <ms> ms
//   rule window shown to hidden over 50 windows, 200 windows on desktop 2: median <ms> ms, max <ms> ms
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "RuleWindowTimes.h"
#include "WindowOwnerProcess.h"
#include "WindowRuleFollower.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class BenchHost final : public WindowRuleHost {
public:
    bool RulesMustWait() const override { return false; }
    void SwitchForRule(int16_t) override {}
    void TellWindowsThatCannotMove() override {}
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == kRuleWindowsArgument) return ShowRuleWindows(argv[2]);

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
    rule.program = ProgramFileNameOf(GetCurrentProcessId());
    rule.desktop = 1;
    WindowRuleFollower follower({rule}, windows, host);
    if (!follower.Following()) {
        std::printf("rule window shown to hidden: the system refused the window event hook\n");
        return 1;
    }
    // The rule runs on this thread's messages while the other process shows its windows.
    const std::wstring resultFile = places.Desktop().Path() + L"..\\rule-bench.txt";
    const RuleWindowTimes alone = TimeRuleWindows(resultFile);
    std::printf("%s\n", alone.Line().c_str());
    std::fflush(stdout);

    // The same with 200 windows recorded on desktop 2 (they stay on screen: only the
    // record matters to the rule).
    WindowOwnerProcess kept({L"titled*200:Kept on desktop 2"});
    std::vector<RecordedWindow> recorded;
    for (HWND window : kept.Windows()) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        recorded.push_back({window, processId, L"Kept on desktop 2"});
    }
    model.RecordLeftDesktop(1, recorded);
    const RuleWindowTimes beside = TimeRuleWindows(resultFile);
    std::printf("%s\n", beside.Line(", " + std::to_string(recorded.size()) + " windows on desktop 2").c_str());
    model.ForgetAllWindows();
    return alone.Complete() && beside.Complete() ? 0 : 1;
}
