// A user without a wallpaper runs Plexor: at start, on every switch and at the end the
// system is told "no wallpaper" the way it expects it (an empty path), never a file
// named "None", also where an older run left "None" behind.
#include "Background.h"
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "LanguageStrings.h"
#include "MessageBoxRecorder.h"
#include "PlexorApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The wallpaper as the system hands it out.
std::wstring SystemWallpaper() {
    wchar_t path[MAX_PATH] = {};
    if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0)) return L"<unknown>";
    return path;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct NoWallpaperCase {
    const char* name;
    const wchar_t* systemAtStart;  // "control panel\desktop" "wallpaper" before the start
    const wchar_t* storedForDesktop3;  // nullptr: nothing stored
};

class NoWallpaper : public ::testing::TestWithParam<NoWallpaperCase> {};

TEST_P(NoWallpaper, StartingSwitchingAndEndingWithoutAWallpaperLeaveTheSystemWithNone) {
    const NoWallpaperCase& c = GetParam();
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    InitLanguageRuntime();
    places.SetAppValue(L"Desktop", L"Count", L"3");
    if (c.storedForDesktop3) places.SetAppValue(L"Wallpaper", L"2", c.storedForDesktop3);
    ApplyWallpaper(0, L"");
    WriteUserValue(kSystemDesktopKey, L"wallpaper", c.systemAtStart);

    auto expectNoWallpaper = [&](const char* step) {
        EXPECT_EQ(Narrow(SystemWallpaper()), "") << step;
        EXPECT_EQ(Narrow(ReadUserValue(kSystemDesktopKey, L"wallpaper")), "") << step;
    };
    PlexorApp app(TheSystemShellNotifyIcon());
    MainForm& form = app.StartTray();
    ASSERT_TRUE(form.IsLoaded());
    expectNoWallpaper("after the start");

    form.RequestSwitch(2);
    ASSERT_EQ(TheDesktopModel().currentDesktop, 2);
    expectNoWallpaper("on desktop 3");
    EXPECT_EQ(Narrow(places.AppValue(L"Wallpaper", L"0")), "") << "desktop 1 is kept without a wallpaper";

    form.RequestSwitch(0);
    expectNoWallpaper("back on desktop 1");
    EXPECT_EQ(Narrow(places.AppValue(L"Wallpaper", L"2")), "") << "desktop 3 is kept without a wallpaper";

    form.Unload();
    expectNoWallpaper("after the end");
    app.EndTray();
    TheDesktopModel().desktopCount = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Users, NoWallpaper,
    ::testing::Values(NoWallpaperCase{"WhoNeverSetOne", L"", nullptr},
                      NoWallpaperCase{"WhomAnOlderRunLeftNone", L"None", L"None"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
