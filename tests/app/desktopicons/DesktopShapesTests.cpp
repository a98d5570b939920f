// The desktop icons where Windows 10 and 11 keep them: the view in Progman, in Progman
// beside a WorkerW (Windows 11 24H2), or in a top-level WorkerW (after the wallpaper
// slideshow or Task View). Plexor and its hook find the icons in each, and say "No Icons
// Found the Desktop" where there is no view at all.
#include "IconTestSupport.h"
#include "MessageBoxRecorder.h"
#include "StandInDesktop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Shape {
    const char* name;
    const wchar_t* argument;
};

class DesktopShape : public ::testing::TestWithParam<Shape> {};

TEST_P(DesktopShape, PlexorHooksTheIconsAndAStoredLayoutPutsThemBack) {
    MessageBoxRecorder boxes;
    IconPlaces places;
    StandInDesktop desktop({GetParam().argument, L"item:Alpha.txt@30,30", L"item:Beta.txt@130,30"});
    ASSERT_TRUE(desktop.Started());
    ASSERT_NE(desktop.View(), nullptr);
    MainFormIcons form;

    EXPECT_FALSE(form.Tweaking().SetupIconTweaking()) << "icon tweaking is on";
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(TheDesktopViewWindows().desktopView, desktop.View());
    EXPECT_EQ(TheDesktopViewWindows().desktopListView, desktop.ListView());
    EXPECT_NE(form.Tweaking().tweakMessage(), 0u) << "the hook found the icons";
    EXPECT_EQ(form.Mirror().Count(), 2u);

    // The hook reports a new icon from the desktop's own process.
    const int reports = form.ReportsSeen();
    ASSERT_GE(desktop.Add(L"Gamma.txt@230,30"), 0);
    EXPECT_TRUE(PumpUntil([&] { return form.ReportsSeen() > reports; }));

    // Leaving the desktop keeps its layout; entering it again puts the icons back.
    form.Tweaking().SaveIconLayout(1);
    desktop.Move(0, Pt(400, 300));
    form.Tweaking().ReadAllIcons();
    form.Tweaking().RestoreIconLayout(1);
    EXPECT_TRUE(SamePoint(desktop.Position(0), Pt(30, 30)))
        << desktop.Position(0).x << "," << desktop.Position(0).y;
    form.Tweaking().ReleaseIconTweaking();
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopShape,
                         ::testing::Values(Shape{"ViewInProgman", L"shape:progman"},
                                           Shape{"ViewInProgmanBesideAWorkerW", L"shape:beside"},
                                           Shape{"ViewInATopLevelWorkerW", L"shape:workerw"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopShape, ADesktopWithoutAViewSaysNoIconsFoundAndShowsTheMainWindow) {
    MessageBoxRecorder boxes;
    IconPlaces places;
    StandInDesktop desktop({L"shape:noview"});
    ASSERT_TRUE(desktop.Started());
    MainFormIcons form;
    EXPECT_TRUE(form.Tweaking().SetupIconTweaking());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, L"No Icons Found the Desktop");
    EXPECT_EQ(boxes.Shown()[0].caption, L"Cannot Customize");
    EXPECT_TRUE(IsWindowVisible(form.Window()));
    EXPECT_EQ(form.Tweaking().tweakMessage(), 0u);
    EXPECT_EQ(TheDesktopViewWindows().desktopView, nullptr);
}

}  // namespace

namespace {

class DesktopRebuilt : public ::testing::TestWithParam<Shape> {};

TEST_P(DesktopRebuilt, AfterExplorerRebuildsItsDesktopTheLayoutIsKeptAndPutBackAndTheHookReportsAgain) {
    MessageBoxRecorder boxes;
    IconPlaces places;
    StandInDesktop desktop({L"item:Alpha.txt@30,30", L"item:Beta.txt@130,30"});
    ASSERT_TRUE(desktop.Started());
    MainFormIcons form;
    ASSERT_FALSE(form.Tweaking().SetupIconTweaking());

    desktop.RebuildView(std::wstring(GetParam().argument) == L"shape:workerw");
    ASSERT_TRUE(SamePoint(desktop.Position(0), Pt(30, 30)));

    // Leaving the desktop keeps the places of the rebuilt desktop's icons.
    form.Tweaking().SaveIconLayout(1);
    EXPECT_EQ(LayoutValue(places.LayoutFile(1), L"Positions", L"Icon1"), L"30;30");
    EXPECT_EQ(LayoutValue(places.LayoutFile(1), L"Positions", L"Icon2"), L"130;30");
    // Entering it again puts a moved icon back.
    desktop.Move(0, Pt(400, 300));
    form.Tweaking().ReadAllIcons();
    form.Tweaking().RestoreIconLayout(1);
    EXPECT_TRUE(SamePoint(desktop.Position(0), Pt(30, 30)))
        << desktop.Position(0).x << "," << desktop.Position(0).y;

    // The hook reports the rebuilt desktop's changes.
    EXPECT_NE(form.Tweaking().tweakMessage(), 0u);
    const int reports = form.ReportsSeen();
    ASSERT_GE(desktop.Add(L"Gamma.txt@230,30"), 0);
    EXPECT_TRUE(PumpUntil([&] { return form.ReportsSeen() > reports; }));
    EXPECT_TRUE(boxes.Shown().empty());
    form.Tweaking().ReleaseIconTweaking();
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopRebuilt,
                         ::testing::Values(Shape{"IntoATopLevelWorkerW", L"shape:workerw"},
                                           Shape{"IntoProgmanAgain", L"shape:progman"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
