// Plexor starting on a desktop whose icons a saved layout places: the desktop shown at
// start gets its layout as the program starts, not only at the first switch.
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "IconIdentity.h"
#include "IconLayoutIni.h"
#include "IconTestSupport.h"
#include "LanguageStrings.h"
#include "MessageBoxRecorder.h"
#include "PlexorApp.h"
#include "StandInDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string Ansi(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A layout file as the program writes it on leaving a desktop: one record per icon.
void SaveLayout(int16_t desktop, const std::vector<std::pair<std::wstring, POINT>>& icons) {
    std::string settings = "[Settings]\r\n", positions = "[Positions]\r\n";
    for (size_t k = 1; k <= icons.size(); ++k) {
        const auto& [caption, at] = icons[k - 1];
        settings += "Icon" + std::to_string(k) + "=" + Ansi(IconIdentity(caption)) + ";0;0;0;0\r\n";
        positions += "Icon" + std::to_string(k) + "=" + std::to_string(at.x) + ";" + std::to_string(at.y) + "\r\n";
    }
    WriteRawFile(IconLayoutFile(desktop), settings + positions);
}

struct StartCase {
    const char* name;
    int16_t desktopInPlace;  // the desktop a previous run left in place (0 after a normal end)
};

class IconLayoutAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(IconLayoutAtStart, StartingPlexorPutsTheIconsWhereTheMainDesktopsSavedLayoutSays) {
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    InitLanguageRuntime();
    // The option "UseIcons" (per-desktop icon layouts) as the start reads it.
    TheDesktopModel().useIcons = true;
    StandInDesktop desktop({L"item:Alpha.txt@30,30", L"item:Beta.txt@130,30", L"item:Gamma.txt@230,30"});
    ASSERT_TRUE(desktop.Started());
    CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);
    SaveLayout(0, {{L"Beta.txt", Pt(500, 300)}, {L"Alpha.txt", Pt(400, 300)}});
    // Another desktop's layout stays with that desktop.
    SaveLayout(4, {{L"Alpha.txt", Pt(50, 400)}, {L"Gamma.txt", Pt(150, 400)}});

    PlexorApp app(TheSystemShellNotifyIcon());
    MainForm& form = app.StartTray(GetParam().desktopInPlace);
    ASSERT_TRUE(form.IsLoaded());

    EXPECT_TRUE(SamePoint(desktop.Position(0), Pt(400, 300)))
        << "Alpha.txt at " << desktop.Position(0).x << "," << desktop.Position(0).y;
    EXPECT_TRUE(SamePoint(desktop.Position(1), Pt(500, 300)))
        << "Beta.txt at " << desktop.Position(1).x << "," << desktop.Position(1).y;
    EXPECT_TRUE(SamePoint(desktop.Position(2), Pt(230, 30))) << "an icon the layout does not name stays";
    form.Unload();
    app.EndTray();
}

INSTANTIATE_TEST_SUITE_P(Starts, IconLayoutAtStart,
                         ::testing::Values(StartCase{"AfterANormalEnd", 0}, StartCase{"AfterACrashOnDesktopFive", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
