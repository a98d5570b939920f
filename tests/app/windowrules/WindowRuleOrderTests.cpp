// Two windows of ruled programs that appear together: while the first one's move waits for
// its program to hide it, the second has shown already. The second waits its turn: no rule
// moves a window (or switches the desktop) inside another window's move, where the desktops'
// record is half changed.
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "PumpUntil.h"
#include "WindowOwnerProcess.h"
#include "WindowRuleFollower.h"
#include "WindowRuleTestSupport.h"
#include "WindowStandIns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class RecordingHost final : public WindowRuleHost {
public:
    bool RulesMustWait() const override { return false; }
    void SwitchForRule(int16_t) override {}
    void TellWindowsThatCannotMove() override {}
};

// Hides as the system does; while the first window's hide is asked for, the second
// window's showing reaches the follower, as its event would during the wait for the hide.
class HidingWhileTheSecondShows final : public WindowHiding {
public:
    void RequestHide(HWND window) override {
        ++depth;
        deepest = std::max(deepest, depth);
        ShowWindowAsync(window, SW_HIDE);
        wchar_t title[64] = {};
        GetWindowTextW(window, title, 64);
        if (follower && std::wstring(title) == L"Rule first") {
            second = FindWindowW(nullptr, L"Rule second");
            if (second) follower->WindowShown(second);
        }
        --depth;
    }
    WindowRuleFollower* follower = nullptr;
    HWND second = nullptr;
    int depth = 0;
    int deepest = 0;
};

bool RecordedOn(int desktop, HWND window) {
    const auto& recorded = TheDesktopModel().Recorded(desktop);
    return std::any_of(recorded.begin(), recorded.end(), [&](const RecordedWindow& w) { return w.hwnd == window; });
}

TEST(WindowRuleOrder, ASecondWindowThatShowsWhileTheFirstIsMovedWaitsItsTurn) {
    EngineTestPlaces places;
    CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);  // as the program's start makes it
    TheDesktopModel().desktopCount = 3;
    CloakedWindowsStandIn cloaking;
    HidingWhileTheSecondShows hiding;
    RecordingHost host;
    const SystemWindows windows{cloaking, hiding};
    WindowRuleFollower follower({RuleToDesktop(2, L"Rule")}, windows, host);
    ASSERT_TRUE(follower.Following());
    hiding.follower = &follower;

    WindowOwnerProcess helper({L"titled:Rule first", L"titled:Rule second"});
    ASSERT_TRUE(helper.Started());
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(helper.Window(1)) && !IsShown(helper.Window(2)); }))
        << "both go to desktop 3";
    ASSERT_EQ(hiding.second, helper.Window(2)) << "the second showed while the first was being moved";
    EXPECT_EQ(hiding.deepest, 1) << "the second window was moved inside the first one's move";
    EXPECT_TRUE(RecordedOn(2, helper.Window(1)));
    EXPECT_TRUE(RecordedOn(2, helper.Window(2)));
}

}  // namespace
