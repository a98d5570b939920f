// The splash screen: shown modeless with the program icon, the product name, the version
// from the program's own version resource and the notice line; closed by its timer, a
// click or a key; never shown twice.
#include "LanguageStrings.h"
#include "ProgramVersion.h"
#include "SplashWindow.h"
#include "SystemText.h"

#include "MonitorScale.h"
#include "PumpUntil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each splash test starts the language runtime and selects German (Austria), so the notice the
// window shows and LanguageText(63) come from the same language.
class SplashTest : public testing::Test {
protected:
    void SetUp() override {
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
    }
};

TEST(ProgramVersion, ThisProgramCarriesVersion1_00_0031) {
    const ProgramVersion version = OwnProgramVersion();
    EXPECT_EQ(version.major, 1);
    EXPECT_EQ(version.minor, 0);
    EXPECT_EQ(version.revision, 31);
    // VersionText writes each part without leading zeros, so revision 31 reads "31" and not
    // "0031".
    EXPECT_EQ(VersionText(version), L"1.0.31");
    EXPECT_EQ(VersionText({12, 3, 405}), L"12.3.405");
}

TEST(ProgramVersion, AFileWithoutVersionRaises) {
    // Appending ".absent" to the program's own path gives a path FileVersionOf must fail on; it
    // raises AppError rather than returning an empty version.
    EXPECT_THROW(FileVersionOf(ModulePath(nullptr) + L".absent"), AppError);
}

TEST_F(SplashTest, ShowsBorderlessWithIconNameVersionAndNoticeAndTheStartGoesOn) {
    SplashWindow splash;
    splash.ShowAtStart();
    // Modeless: the call has returned while the window is up.
    const HWND window = splash.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    // Any of the four frame styles would give the window a border or a caption.
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME | WS_BORDER), 0) << "borderless";
    EXPECT_EQ(splash.ProductName(), L"Hexaplane");
    EXPECT_EQ(splash.VersionLine(), L"Version 1.0.31");
    EXPECT_EQ(splash.Notice(), LanguageText(63));
    EXPECT_TRUE(splash.HasLogo());
    // Keys go to the focus window, so the splash must take the focus when shown or a key press
    // could not close it.
    EXPECT_EQ(GetFocus(), window) << "a key press reaches it";
    splash.Close();
    EXPECT_EQ(splash.Window(), nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(SplashTest, ItsTimerClosesIt) {
    SplashWindow splash;
    splash.ShowAtStart();
    const HWND window = splash.Window();
    ASSERT_NE(window, nullptr);
    // The timer only fires while messages are dispatched, so the test pumps until the handle is
    // cleared.
    EXPECT_TRUE(PumpUntil([&] { return splash.Window() == nullptr; })) << "closed by its timer";
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(SplashTest, AClickOrAKeyClosesIt) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
    };
    for (const Case& c : {Case{"left click", WM_LBUTTONDOWN, MK_LBUTTON}, Case{"right click", WM_RBUTTONDOWN, MK_RBUTTON},
                          Case{"key", WM_KEYDOWN, 'A'}, Case{"escape", WM_KEYDOWN, VK_ESCAPE}}) {
        SCOPED_TRACE(c.what);
        SplashWindow splash;
        splash.ShowAtStart();
        const HWND window = splash.Window();
        ASSERT_NE(window, nullptr);
        // A click into the frame lands on the window; a key goes to the focus, which is
        // the splash once it is shown.
        RECT client = {};
        GetClientRect(window, &client);
        // A point 12 pixels in from the client area's lower-right corner; it is converted to
        // screen coordinates for WindowFromPoint, and its client coordinates go into the message's
        // lParam.
        POINT inside = {client.right - 12, client.bottom - 12};
        ClientToScreen(window, &inside);
        const HWND target = c.message == WM_KEYDOWN ? GetFocus() : WindowFromPoint(inside);
        // The message is sent where real input would land, not just to the splash handle, so a
        // window covering the splash or a focus elsewhere fails the test.
        ASSERT_EQ(target, window);
        // SendMessageW returns only after the splash has handled the message, so the window must
        // already be gone at the next line.
        SendMessageW(target, c.message, c.wParam, MAKELPARAM(client.right - 12, client.bottom - 12));
        EXPECT_EQ(splash.Window(), nullptr);
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(SplashTest, ItIsNeverShownASecondTime) {
    SplashWindow splash;
    splash.ShowAtStart();
    ASSERT_NE(splash.Window(), nullptr);
    splash.Close();
    // After Close, a second ShowAtStart creates no window.
    splash.ShowAtStart();
    EXPECT_EQ(splash.Window(), nullptr);
}

}  // namespace

// The font heights and the 48-pixel logo are measured at the start scale, and each move to a
// monitor of another scale must rescale all three by AtDpi from those first values.
TEST_F(SplashTest, MovingTheSplashToA150PercentMonitorAndBackDrawsItsLogoAndTextsForEachScale) {
    SplashWindow splash;
    splash.ShowAtStart();
    const HWND window = splash.Window();
    ASSERT_NE(window, nullptr);
    const int productHeight = FontHeightOf(splash.ProductFont());
    const int textHeight = FontHeightOf(splash.TextFont());
    ASSERT_GT(productHeight, 0);
    ASSERT_GT(textHeight, 0);
    EXPECT_EQ(IconWidth(splash.Logo()), 48);

    UINT from = kStartDpi;
    for (UINT dpi : kJourneyDpis) {
        SCOPED_TRACE(dpi);
        const RECT suggested = MoveToMonitorOfScale(window, from, dpi);
        // The next move starts from the scale just reached, so each step of kJourneyDpis is a
        // change from the one before.
        from = dpi;
        ExpectRect(WindowRectOf(window), suggested, "the splash takes the suggested rectangle");
        EXPECT_EQ(FontHeightOf(splash.ProductFont()), AtDpi(productHeight, dpi)) << "the product name";
        EXPECT_EQ(FontHeightOf(splash.TextFont()), AtDpi(textHeight, dpi)) << "the version and notice lines";
        EXPECT_EQ(IconWidth(splash.Logo()), AtDpi(48, dpi)) << "the logo";
    }
    splash.Close();
}
