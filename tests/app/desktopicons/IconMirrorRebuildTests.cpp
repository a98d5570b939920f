// The icon hook's reports, the rebuild timer and the rebuild of the mirror, with the hook
// library loaded into the Explorer stand-in's process.
#include "DesktopHookProtocol.h"
#include "DesktopWindows.h"
#include "IconLayouts.h"
#include "IconTestSupport.h"
#include "MessageBoxRecorder.h"
#include "StandInDesktop.h"
#include "WindowBase.h"
#include "WindowClass.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class HookedDesktop : public ::testing::Test {
protected:
    void StartWith(const std::vector<std::wstring>& items) {
        desktop_ = std::make_unique<StandInDesktop>(items);
        ASSERT_TRUE(desktop_->Started());
        ASSERT_FALSE(Tweaking().SetupIconTweaking());
        ASSERT_NE(Tweaking().tweakMessage(), 0u);
        EXPECT_TRUE(boxes_.Shown().empty());
    }
    void TearDown() override { Tweaking().ReleaseIconTweaking(); }
    DesktopIconTweaking& Tweaking() { return form_.Tweaking(); }
    IconMirror& Mirror() { return form_.Mirror(); }
    RecordingTimer& Timer() { return form_.Timer(); }
    StandInDesktop& Desktop() { return *desktop_; }

    MessageBoxRecorder boxes_;
    IconPlaces places_;
    MainFormIcons form_;
    std::unique_ptr<StandInDesktop> desktop_;
};

// A window of this program that empties the mirror when it gets kEmptyMirror, noting
// whether the desktop view was on screen at that moment.
class MirrorEmptier : public WindowBase {
public:
    // A message in the WM_APP range, which only this test window interprets.
    static constexpr UINT kEmptyMirror = WM_APP + 40;

    // The class must be registered before the window is created with it.
    MirrorEmptier(IconMirror& mirror, HWND desktopView)
        : WindowBase({L"WindowProc", ModuleKind::Form, L"frmTest"}), mirror_(mirror), desktopView_(desktopView) {
        RegisterWindowClass(L"HexaplaneMirrorEmptier", WindowBase::Procedure);
        CreateOwnWindow(0, L"HexaplaneMirrorEmptier", L"", WS_POPUP, 0, 0, 10, 10, nullptr);
    }
    ~MirrorEmptier() override {
        if (Window()) DestroyWindow(Window());
    }
    bool emptied = false;
    // This starts as true, so it reads false only if the message arrived while the desktop view
    // was hidden.
    bool viewShownMeanwhile = true;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Any other message takes the base window's handling.
        if (message != kEmptyMirror) return WindowBase::OnMessage(message, wParam, lParam);
        emptied = true;
        viewShownMeanwhile = IsWindowVisible(desktopView_) != FALSE;
        mirror_.Clear();
        return 0;
    }

    IconMirror& mirror_;
    HWND desktopView_;
};

}  // namespace

TEST_F(HookedDesktop, SetUpBuildsTheMirrorFromTheDesktop) {
    StartWith({L"item:Alpha.txt@30,30", L"item:Beta.txt@130,30"});
    ASSERT_EQ(Mirror().Count(), 2u);
    EXPECT_EQ(Mirror().At(0).key, L"i0");
    EXPECT_EQ(Mirror().At(0).text, L"Alpha.txt");
    EXPECT_EQ(Mirror().At(1).tag, L"Beta.txt");
    EXPECT_EQ(Mirror().At(1).iconIndex, L"20");
    EXPECT_EQ(Mirror().At(1).currentXY, L"130;30");
    // Set-up itself runs exactly one rebuild and leaves the busy flag cleared.
    EXPECT_EQ(Tweaking().RebuildsRun(), 1);
    EXPECT_FALSE(Tweaking().rebuildBusy());
    EXPECT_TRUE(IsWindowVisible(Desktop().View()));
}

TEST_F(HookedDesktop, TenInsertsInABurstGiveOneRebuildAfterTheLastThatAddsTenEntries) {
    StartWith({L"item:Alpha.txt@30,30"});
    const int rebuilds = Tweaking().RebuildsRun();
    const int starts = Timer().Starts();
    for (int n = 1; n <= 10; ++n) ASSERT_GE(Desktop().Add(L"New " + std::to_wstring(n) + L".txt"), 0);

    // Each insert report restarted the timer; nothing was rebuilt yet.
    EXPECT_EQ(Timer().Starts() - starts, 10);
    // Each insert report restarts the timer with kRebuildDelay, so a burst of inserts ends in a
    // single rebuild after the last one. The test calls OnRebuildTimer directly instead of waiting
    // for the timer.
    EXPECT_EQ(Timer().Interval(), DesktopIconTweaking::kRebuildDelay);
    EXPECT_EQ(Tweaking().RebuildsRun(), rebuilds);
    EXPECT_EQ(Mirror().Count(), 1u);

    Tweaking().OnRebuildTimer();
    EXPECT_EQ(Tweaking().RebuildsRun(), rebuilds + 1);
    // An interval of 0 after the rebuild means the timer was stopped.
    EXPECT_EQ(Timer().Interval(), 0u);
    ASSERT_EQ(Mirror().Count(), 11u);
    for (int n = 1; n <= 10; ++n) {
        std::optional<size_t> entry = Mirror().FindText(L"New " + std::to_wstring(n) + L".txt");
        ASSERT_TRUE(entry) << n;
        // Keys follow list indices: Alpha keeps i0, and the ten new items get i1 to i10.
        EXPECT_EQ(Mirror().At(*entry).key, L"i" + std::to_wstring(n));
    }
}

// The save on desktop 4 sets each entry's restoreXY. After the delete and the rebuild, the
// remaining entries keep those values while currentXY follows the moved icon. Three.txt's key
// becomes i1 because its list index dropped from 2 to 1.
TEST_F(HookedDesktop, DeletingAnIconRemovesExactlyItsEntryAndTheOthersKeepTheirRestorePositions) {
    StartWith({L"item:One.txt@20,20", L"item:Two.txt@120,20", L"item:Three.txt@220,20"});
    SaveIconLayout(Mirror(), 4);
    Desktop().Move(0, Pt(25, 300));  // moved since the layout was saved
    ASSERT_TRUE(Desktop().Delete(1));
    EXPECT_EQ(Timer().Interval(), DesktopIconTweaking::kRebuildDelay);

    Tweaking().OnRebuildTimer();
    ASSERT_EQ(Mirror().Count(), 2u);
    EXPECT_FALSE(Mirror().FindText(L"Two.txt"));
    const IconEntry& one = Mirror().At(*Mirror().FindText(L"One.txt"));
    const IconEntry& three = Mirror().At(*Mirror().FindText(L"Three.txt"));
    EXPECT_EQ(one.restoreXY, L"20;20");
    EXPECT_EQ(one.currentXY, L"25;300");
    EXPECT_EQ(three.restoreXY, L"220;20");
    EXPECT_EQ(three.key, L"i1");
}

// Keys come from list indices and not from captions, so two icons with the same caption still get
// separate entries.
TEST_F(HookedDesktop, TwoIconsWithTheSameCaptionGetEntriesWithTheirOwnKeys) {
    StartWith({L"item:Copy.txt@20,20"});
    ASSERT_EQ(Desktop().Add(L"Copy.txt@200,20"), 1);
    Tweaking().OnRebuildTimer();
    ASSERT_EQ(Mirror().Count(), 2u);
    EXPECT_EQ(Mirror().At(0).key, L"i0");
    EXPECT_EQ(Mirror().At(1).key, L"i1");
    EXPECT_EQ(Mirror().At(1).text, L"Copy.txt");
    EXPECT_EQ(Mirror().At(1).currentXY, L"200;20");
}

// While a dialog of the desktop is open, each tick restarts the timer instead of rebuilding: two
// ticks give two starts and no rebuild. Once the dialog closes, one tick rebuilds and stops the
// timer.
TEST_F(HookedDesktop, WhileADialogOfTheDesktopIsOpenTheTimerRetriesAndTheMirrorStays) {
    StartWith({L"item:Alpha.txt@30,30"});
    ASSERT_NE(Desktop().OpenDialog(), nullptr);
    EXPECT_TRUE(IsDesktopDialogOpen());
    ASSERT_GE(Desktop().Add(L"Beta.txt"), 0);
    const int rebuilds = Tweaking().RebuildsRun();
    const int starts = Timer().Starts();

    Tweaking().OnRebuildTimer();
    Tweaking().OnRebuildTimer();
    EXPECT_EQ(Timer().Starts() - starts, 2);
    EXPECT_EQ(Timer().Interval(), DesktopIconTweaking::kRebuildDelay);
    EXPECT_EQ(Tweaking().RebuildsRun(), rebuilds);
    EXPECT_EQ(Mirror().Count(), 1u);

    Desktop().CloseDialog();
    EXPECT_FALSE(IsDesktopDialogOpen());
    Tweaking().OnRebuildTimer();
    EXPECT_EQ(Tweaking().RebuildsRun(), rebuilds + 1);
    EXPECT_EQ(Mirror().Count(), 2u);
    EXPECT_EQ(Timer().Interval(), 0u);
}

// A caption report updates the entry's text and tag at once and clears iconIndex. It also turns on
// sorting, so "Aardvark.txt" moves ahead of "Alpha.txt" to index 0. The next drawing report fills
// iconIndex again without starting the timer.
TEST_F(HookedDesktop, ACaptionReportRenamesTheEntryAndTheNextDrawingGivesItsImage) {
    StartWith({L"item:Alpha.txt@30,30", L"item:Beta.txt@130,30"});
    ASSERT_TRUE(Desktop().Rename(1, L"Aardvark.txt"));
    std::optional<size_t> renamed = Mirror().FindKey(L"i1");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(Mirror().At(*renamed).text, L"Aardvark.txt");
    EXPECT_EQ(Mirror().At(*renamed).tag, L"Aardvark.txt");
    EXPECT_EQ(Mirror().At(*renamed).iconIndex, L"");
    // Sorting is on after a caption report.
    EXPECT_TRUE(Mirror().Sorted());
    EXPECT_EQ(*renamed, 0u);

    Desktop().Repaint();
    EXPECT_TRUE(PumpUntil([&] { return !Mirror().At(*Mirror().FindKey(L"i1")).iconIndex.empty(); }));
    EXPECT_EQ(Mirror().At(*Mirror().FindKey(L"i1")).iconIndex, L"20");
    EXPECT_EQ(Timer().Interval(), 0u);
}

// After release the tweak message is 0, and a later insert brings neither a report to the form nor
// a timer start.
TEST_F(HookedDesktop, AfterReleaseTheDesktopReportsNoMore) {
    StartWith({L"item:Alpha.txt@30,30"});
    Tweaking().ReleaseIconTweaking();
    EXPECT_EQ(Tweaking().tweakMessage(), 0u);
    const int reports = form_.ReportsSeen();
    const int starts = Timer().Starts();
    ASSERT_GE(Desktop().Add(L"Late.txt"), 0);
    EXPECT_EQ(form_.ReportsSeen(), reports);
    EXPECT_EQ(Timer().Starts(), starts);
}

// The emptier clears the mirror while the rebuild waits for a position, so the rebuild indexes
// past the mirror and throws std::out_of_range. Even so, the view that was hidden during the
// rebuild is shown again and the busy flag is cleared. The next rebuild then succeeds with two
// entries.
TEST_F(HookedDesktop, ARebuildThatFailsMidwayShowsTheDesktopIconsAgain) {
    StartWith({L"item:Alpha.txt@30,30", L"item:Beta.txt@130,30"});
    // The mirror is emptied while the rebuild waits for the desktop's answer about an icon
    // it has just counted in.
    MirrorEmptier emptier(Mirror(), Desktop().View());
    Desktop().InterruptNextPositionRead(emptier.Window(), MirrorEmptier::kEmptyMirror);

    EXPECT_THROW(Tweaking().RebuildListView(), std::out_of_range);
    ASSERT_TRUE(emptier.emptied);
    EXPECT_FALSE(emptier.viewShownMeanwhile) << "the view is hidden while the rebuild runs";
    EXPECT_TRUE(IsWindowVisible(Desktop().View()));
    EXPECT_FALSE(Tweaking().rebuildBusy());

    Tweaking().RebuildListView();
    EXPECT_EQ(Mirror().Count(), 2u);
    EXPECT_TRUE(IsWindowVisible(Desktop().View()));
}

TEST(RebuildTimer, AFailingTickIsReportedAndTheTimerFiresOn) {
    MessageBoxRecorder boxes;
    HWND timerWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    int ticks = 0;
    // The first tick throws an AppError. The timer reports it as exactly one message box and keeps
    // firing, which the second counted tick proves.
    WindowRebuildTimer timer(timerWindow, [&] {
        if (++ticks == 1) throw AppError(RuntimeError::Overflow, L"test", L"Overflow");
    });
    // An interval of 1 makes the timer fire almost at once. Setting it back to 0 stops the timer
    // before the boxes are checked.
    timer.SetInterval(1);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }));
    timer.SetInterval(0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, L"Error 6 (Overflow) in procedure rebuildTimer_Timer of Formular frmSettings");
    // The window still processes messages after the failed tick, and its empty text gives length
    // 0.
    EXPECT_EQ(SendMessageW(timerWindow, WM_GETTEXTLENGTH, 0, 0), 0) << "the window still answers";
    DestroyWindow(timerWindow);
}

TEST(RebuildTimer, OnTheMainWindowABurstOfInsertsRebuildsOnceWhenTheTimerFires) {
    MessageBoxRecorder boxes;
    IconPlaces places;
    HWND timerWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    WindowRebuildTimer timer(timerWindow, nullptr);
    MainFormIcons form(&timer);
    // The tick callback is set after the form exists, because the form needs the timer and the
    // callback needs the form.
    timer.SetOnTick([&] { form.Tweaking().OnRebuildTimer(); });
    StandInDesktop desktop({L"item:Alpha.txt@30,30"});
    ASSERT_TRUE(desktop.Started());
    ASSERT_FALSE(form.Tweaking().SetupIconTweaking());
    const int rebuilds = form.Tweaking().RebuildsRun();
    for (int n = 1; n <= 10; ++n) desktop.Add(L"File " + std::to_wstring(n) + L".txt");
    EXPECT_EQ(timer.Interval(), DesktopIconTweaking::kRebuildDelay);

    // Here the real timer fires through the message pump, and the ten inserts still produce
    // exactly one rebuild.
    EXPECT_TRUE(PumpUntil([&] { return form.Tweaking().RebuildsRun() > rebuilds; }));
    EXPECT_EQ(form.Tweaking().RebuildsRun(), rebuilds + 1);
    EXPECT_EQ(timer.Interval(), 0u);
    EXPECT_EQ(form.Mirror().Count(), 11u);
    DestroyWindow(timerWindow);
}

TEST(IconHookReports, EveryReportIsHandledAndUnknownCodesAnswerZero) {
    IconPlaces places;
    MainFormIcons form;
    struct Case {
        int32_t code;
        LRESULT expected;
        int timerStarts;
    };
    const Case cases[] = {
        {7, 42, 0}, {8, 42, 0}, {26, 42, 0}, {287, 42, 0}, {289, 42, 0},  // known, left alone
        {5, 0, 0},  {-101, 0, 0},                                         // unknown
        {dtophook::kReportInsert, 1, 1}, {dtophook::kReportDelete, 1, 1},  // restart the timer
        {dtophook::kReportCustomDraw, 42, 0},                              // no entry 0: unchanged
        {dtophook::kReportCaption, 42, 0},                                 // no entry 0: unchanged
    };
    for (const Case& c : cases) {
        bool handled = false;
        // The result is preset to 42 so that a code which leaves the result alone can be told
        // apart from one that sets it. handled must come back true for every code.
        LRESULT result = 42;
        const int starts = form.Timer().Starts();
        // Casting through INT_PTR keeps a negative code such as -101 sign-extended in the WPARAM.
        form.Tweaking().OnTweakReport(static_cast<WPARAM>(static_cast<INT_PTR>(c.code)), 0, handled, result);
        EXPECT_TRUE(handled) << c.code;
        EXPECT_EQ(result, c.expected) << c.code;
        EXPECT_EQ(form.Timer().Starts() - starts, c.timerStarts) << c.code;
    }
}
