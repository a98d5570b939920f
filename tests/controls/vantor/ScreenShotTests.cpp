// The screenshot control hosted by class name: what Shot takes in each mode, Done,
// the errors it returns to its caller (never a message box), ScreenShotMode and Window,
// and its size at run time and in a designer.
#include "CallerError.h"
#include "MessageBoxRecorder.h"
#include "VantorTestSupport.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <optional>
#include <string>

namespace {

// The number the caller receives for an invalid window handle. Being negative, ExpectCallerError
// compares it as it stands.
constexpr long kInvalidWindow = -2147211504;

// The error a member returned to its caller: its number as the caller receives it, its
// description, and the control's name on its form followed by the member as source.
void ExpectCallerError(const AppError& error, long number, const std::wstring& description, const wchar_t* member) {
    // Negative numbers are already in the caller's form. Positive ones such as 5, 13 and 380 go
    // through CallerNumberOf.
    EXPECT_EQ(error.Number(), number < 0 ? number : CallerNumberOf(number));
    EXPECT_EQ(error.Description(), description);
    EXPECT_EQ(error.Source(), std::wstring(L"ScreenShot1.") + member);
}

// Anything other than VT_DISPATCH, such as Nothing, gives an empty pointer.
ComPtr<IDispatch> PictureOf(const Variant& value) {
    return value.Type() == VT_DISPATCH ? ComPtr<IDispatch>(value.Get().pdispVal) : ComPtr<IDispatch>();
}

// painted_ is declared first, so it is built before the form and destroyed after it.
class ScreenShotTest : public testing::Test {
protected:
    PaintedWindow painted_{40, 40, 320, 240};
    ScreenShotForm form_;
};

// What a shot takes: the whole screen, the window with its frame or its client area.
enum class Area { Screen, Window, Client };

struct ShotCase {
    const char* name;
    std::optional<long> storedMode;    // ScreenShotMode set before the shot
    bool storedWindow;                 // Window set to the painted window before the shot
    std::optional<long> modeArgument;  // Shot(mode, painted window); else Shot() alone
    Area taken;
};

void PrintTo(const ShotCase& c, std::ostream* out) { *out << c.name; }

class ShotOfMode : public ScreenShotTest, public testing::WithParamInterface<ShotCase> {};

TEST_P(ShotOfMode, TakesItsArea) {
    const ShotCase& c = GetParam();
    // The stored mode and window are applied before the shot. With modeArgument the shot gets the
    // mode and the painted window as arguments; without it, Shot takes no arguments.
    if (c.storedMode) form_.Control().Put(L"ScreenShotMode", *c.storedMode);
    if (c.storedWindow) form_.Control().Put(L"Window", painted_.HandleValue());
    Variant shot = c.modeArgument ? form_.Control().Call(L"Shot", {*c.modeArgument, painted_.HandleValue()})
                                  : form_.Control().Call(L"Shot");

    PictureBits bits = BitsOf(PictureOf(shot).Get());
    RECT outer, client;
    GetWindowRect(painted_.Handle(), &outer);
    GetClientRect(painted_.Handle(), &client);
    switch (c.taken) {
    case Area::Screen:
        // A screen shot must match the primary screen's size.
        EXPECT_EQ(bits.width, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(bits.height, GetSystemMetrics(SM_CYSCREEN));
        break;
    case Area::Window: {
        ASSERT_EQ(bits.width, outer.right - outer.left);
        ASSERT_EQ(bits.height, outer.bottom - outer.top);
        // The client area sits inside the frame at its offset from the window's corner.
        POINT clientOrigin{0, 0};
        ClientToScreen(painted_.Handle(), &clientOrigin);
        // The sample point is the client origin's offset from the frame's corner plus half the
        // client size. For example, an outer left of 40 with the client origin at 48 gives x = 8 +
        // client.right / 2.
        const int x = clientOrigin.x - outer.left + client.right / 2;
        const int y = clientOrigin.y - outer.top + client.bottom / 2;
        EXPECT_EQ(bits.At(x, y), RgbOf(PaintedWindow::kColour));
        break;
    }
    case Area::Client: {
        ASSERT_EQ(bits.width, client.right);
        ASSERT_EQ(bits.height, client.bottom);
        int others = 0;
        // Counts the pixels that differ from the painted colour; a client shot must have none.
        for (DWORD pixel : bits.pixels) others += pixel != RgbOf(PaintedWindow::kColour);
        EXPECT_EQ(others, 0);
        break;
    }
    }
}

// Screen mode ignores a stored window and a window argument. A mode argument wins over the stored
// mode: stored 2 with argument 1 takes the window.
INSTANTIATE_TEST_SUITE_P(
    Modes, ShotOfMode,
    testing::Values(ShotCase{"ScreenModeTakesTheWholeScreenWhateverWindowHolds", std::nullopt, true, std::nullopt,
                             Area::Screen},
                    ShotCase{"ScreenModeArgumentIgnoresTheWindowArgument", std::nullopt, false, 0, Area::Screen},
                    ShotCase{"WindowModeTakesTheOuterRectangleWithWhatTheWindowDrew", std::nullopt, false, 1,
                             Area::Window},
                    ShotCase{"ClientModeTakesOnlyTheClientArea", std::nullopt, false, 2, Area::Client},
                    ShotCase{"WithoutArgumentsTheStoredWindowModeAndWindow", 1, true, std::nullopt, Area::Window},
                    ShotCase{"WithoutArgumentsTheStoredClientModeAndWindow", 2, true, std::nullopt, Area::Client},
                    ShotCase{"AnArgumentOverridesTheStoredMode", 2, true, 1, Area::Window}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenShotTest, DoneFiresOncePerSuccessfulShotWithThePicture) {
    Variant screen = form_.Control().Call(L"Shot", {0});
    Variant window = form_.Control().Call(L"Shot", {1, painted_.HandleValue()});
    Variant client = form_.Control().Call(L"Shot", {2, painted_.HandleValue()});

    // Done fired once for each of the three shots.
    ASSERT_EQ(form_.DonePictures().size(), 3u);
    // Each Done carried the very picture object its call returned.
    EXPECT_EQ(form_.DonePictures()[0].Get(), PictureOf(screen).Get());
    EXPECT_EQ(form_.DonePictures()[1].Get(), PictureOf(window).Get());
    EXPECT_EQ(form_.DonePictures()[2].Get(), PictureOf(client).Get());
    // The Picture property holds the last shot's picture.
    EXPECT_EQ(PictureOf(form_.Control().Get(L"Picture")).Get(), PictureOf(client).Get());
}

struct InvalidShotCase {
    const char* name;
    long mode;
    bool destroyedWindow;  // else the handle 0
    bool throughProperties;  // Shot() with ScreenShotMode and Window set before
};

void PrintTo(const InvalidShotCase& c, std::ostream* out) { *out << c.name; }

class InvalidWindowShot : public ScreenShotTest, public testing::WithParamInterface<InvalidShotCase> {};

TEST_P(InvalidWindowShot, ReturnsTheHandleAsTheErrorGivesNoPictureAndRaisesNoDone) {
    const InvalidShotCase& c = GetParam();
    const LONG handle = c.destroyedWindow ? DestroyedWindowHandle() : 0;
    Variant shot;
    MessageBoxRecorder boxes;
    // Placeholder overwritten by whichever failing call runs below.
    AppError error(0, {}, {});
    if (c.throughProperties) {
        form_.Control().Put(L"ScreenShotMode", c.mode);
        // The Window put is refused but stores the handle anyway (see the test further down). Its
        // error is dropped, so only Shot's own error is checked.
        ErrorOf([&] { form_.Control().Put(L"Window", handle); });  // refused in Window first, and kept
        error = ErrorOf([&] { shot = form_.Control().Call(L"Shot"); });
    } else {
        error = ErrorOf([&] { shot = form_.Control().Call(L"Shot", {c.mode, handle}); });
    }

    // The description ends with the handle in decimal, and the source names Shot.
    ExpectCallerError(error, kInvalidWindow, L"Ungültiges Fenster-Handle: " + std::to_wstring(handle), L"Shot");
    EXPECT_TRUE(boxes.Shown().empty());
    // A failed shot gives Nothing and raises no Done.
    EXPECT_TRUE(shot.IsNothing());
    EXPECT_TRUE(form_.DonePictures().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidWindowShot,
                         testing::Values(InvalidShotCase{"WindowModeHandleZero", 1, false, false},
                                         InvalidShotCase{"ClientModeDestroyedWindow", 2, true, false},
                                         InvalidShotCase{"StoredWindowDestroyed", 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenShotTest, ArgumentsThatAreNoModeAreReturnedAsSuch) {
    MessageBoxRecorder boxes;
    Variant badMode, notANumber;
    // Mode 5 is refused with error 5, and a string where the mode goes is refused with error 13.
    ExpectCallerError(ErrorOf([&] { badMode = form_.Control().Call(L"Shot", {5, painted_.HandleValue()}); }), 5,
                      L"Invalid procedure call or argument", L"Shot");
    ExpectCallerError(ErrorOf([&] { notANumber = form_.Control().Call(L"Shot", {L"screen"}); }), 13,
                      L"Type mismatch", L"Shot");

    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(badMode.IsNothing());
    EXPECT_TRUE(notANumber.IsNothing());
    EXPECT_TRUE(form_.DonePictures().empty());
}

struct RejectedModeCase {
    const char* name;
    long previous;  // the mode before; 0 is the default, set by nobody
    long rejected;
};

void PrintTo(const RejectedModeCase& c, std::ostream* out) { *out << c.name; }

class RejectedMode : public ScreenShotTest, public testing::WithParamInterface<RejectedModeCase> {};

TEST_P(RejectedMode, Returns380AndKeepsTheOldModeUnchanged) {
    const RejectedModeCase& c = GetParam();
    // 0 is the default, so nothing is set for it. ForgetChanges then clears the recorded
    // notifications, so only the rejected put could add one.
    if (c.previous != 0) form_.Control().Put(L"ScreenShotMode", c.previous);
    form_.Control().ForgetChanges();
    MessageBoxRecorder boxes;
    ExpectCallerError(ErrorOf([&] { form_.Control().Put(L"ScreenShotMode", c.rejected); }), 380,
                      L"Invalid property value", L"ScreenShotMode");

    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(form_.Control().Get(L"ScreenShotMode").AsLong(), c.previous);
    // A rejected put sends no change notification.
    EXPECT_TRUE(form_.Control().ChangedProperties().empty());
}

INSTANTIATE_TEST_SUITE_P(Values, RejectedMode,
                         testing::Values(RejectedModeCase{"ModeThreeAfterClientMode", 2, 3},
                                         RejectedModeCase{"NegativeModeAfterTheDefault", 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenShotTest, SettingTheCurrentModeOnlyMarksItChanged) {
    ComPtr<IPersistStreamInit> persist;
    ASSERT_HRESULT_SUCCEEDED(form_.Control().Object()->QueryInterface(IID_PPV_ARGS(&persist)));
    // The fixture's control starts clean, which makes the dirty state after the put meaningful.
    ASSERT_EQ(persist->IsDirty(), S_FALSE);

    form_.Control().Put(L"ScreenShotMode", 0);

    EXPECT_EQ(form_.Control().Get(L"ScreenShotMode").AsLong(), 0);
    // Setting the mode to its current value 0 still notifies a change under DISPID_VALUE and marks
    // the control dirty.
    EXPECT_EQ(form_.Control().ChangedProperties(), std::vector<DISPID>{DISPID_VALUE});
    EXPECT_EQ(persist->IsDirty(), S_OK);
}

TEST_F(ScreenShotTest, ScreenShotModeIsTheDefaultMember) {
    form_.Control().Put(L"ScreenShotMode", 1);

    DISPPARAMS none{};
    Variant value;
    // A property get on DISPID_VALUE reaches ScreenShotMode, which is the default member.
    ASSERT_HRESULT_SUCCEEDED(form_.Control().Dispatch()->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                                                                DISPATCH_PROPERTYGET, &none, value.Receive(),
                                                                nullptr, nullptr));
    EXPECT_EQ(value.AsLong(), 1);
}

TEST_F(ScreenShotTest, AnInvalidWindowIsReturnedAsTheErrorAndStillStored) {
    const LONG gone = DestroyedWindowHandle();
    MessageBoxRecorder boxes;
    ExpectCallerError(ErrorOf([&] { form_.Control().Put(L"Window", gone); }), kInvalidWindow,
                      L"Ungültiges Fenster-Handle: " + std::to_wstring(gone), L"Window");

    EXPECT_TRUE(boxes.Shown().empty());
    // Window keeps the refused handle, even though the put returned an error.
    EXPECT_EQ(form_.Control().Get(L"Window").AsLong(), gone);
}

TEST_F(ScreenShotTest, AfterShotTheControlIsOnePixelAndClearLeavesNoPicture) {
    Variant shot = form_.Control().Call(L"Shot", {2, painted_.HandleValue()});
    ASSERT_FALSE(shot.IsNothing());

    // At run time a shot shrinks both the control's window and its position to 1 by 1 pixels.
    EXPECT_EQ(form_.ControlWindowSize().cx, 1);
    EXPECT_EQ(form_.ControlWindowSize().cy, 1);
    RECT place = form_.Control().Position();
    EXPECT_EQ(place.right - place.left, 1);
    EXPECT_EQ(place.bottom - place.top, 1);

    Variant cleared = form_.Control().Call(L"Clear");
    // Clear returns Nothing and empties the Picture property.
    EXPECT_TRUE(cleared.IsNothing());
    EXPECT_TRUE(form_.Control().Get(L"Picture").IsNothing());
    // The picture handed out before stays valid for its holder.
    EXPECT_EQ(BitsOf(PictureOf(shot).Get()).width, [&] {
        RECT client;
        GetClientRect(painted_.Handle(), &client);
        return static_cast<int>(client.right);
    }());
}

TEST(ScreenShotDesigner, ShowsAsA32PixelSquareWithItsButton) {
    // Built with false, so the control is in design mode; the run-time test below makes it true
    // with SetUserMode.
    ScreenShotForm designer(false);
    HWND button = FindWindowExW(designer.Control().Window(), nullptr, L"BUTTON", nullptr);

    EXPECT_EQ(designer.ControlWindowSize().cx, 32);
    EXPECT_EQ(designer.ControlWindowSize().cy, 32);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsWindowVisible(button));

    // Moving to a 200 by 150 rectangle leaves the designer size at 32.
    designer.Control().Move(RECT{10, 10, 210, 160});
    EXPECT_EQ(designer.ControlWindowSize().cx, 32);
    EXPECT_EQ(designer.ControlWindowSize().cy, 32);

    Variant shot = designer.Control().Call(L"Shot", {0});
    // A shot in design mode keeps the 32-pixel size and still takes the whole screen.
    EXPECT_EQ(designer.ControlWindowSize().cx, 32);
    EXPECT_EQ(BitsOf(PictureOf(shot).Get()).width, GetSystemMetrics(SM_CXSCREEN));
}

TEST(ScreenShotDesigner, AtRunTimeTheButtonIsHiddenAndTheSizeFree) {
    ScreenShotForm designer(false);
    designer.Control().SetUserMode(true);
    HWND button = FindWindowExW(designer.Control().Window(), nullptr, L"BUTTON", nullptr);

    designer.Control().Move(RECT{10, 10, 210, 160});
    // In user mode the window follows the move's 200 by 150 rectangle.
    EXPECT_EQ(designer.ControlWindowSize().cx, 200);
    EXPECT_EQ(designer.ControlWindowSize().cy, 150);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(IsWindowVisible(button));
}

TEST(ScreenShotHosting, TheControlsWindowIsOfAClassOfTheLibraryItself) {
    ScreenShotForm form;
    HWND window = form.Control().Window();
    ASSERT_NE(window, nullptr);

    // The window class was registered by the library's own module.
    EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrW(window, GCLP_HMODULE)), LoadRegisteredVantor());
}

TEST(ScreenShotHosting, AFormClosedBeforeItsControlLeavesTheControlUsable) {
    ASSERT_NE(LoadRegisteredVantor(), nullptr);
    HWND form = CreateWindowExW(0, L"STATIC", L"form", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // A plain STATIC window serves as the form.
    AxControl control(kScreenShotProgId, form, RECT{0, 0, 50, 50}, AmbientProperties{});
    ASSERT_NE(control.Window(), nullptr);

    DestroyWindow(form);

    // Destroying the form takes the control's window with it, yet Shot still returns a picture.
    EXPECT_EQ(control.Window(), nullptr);
    EXPECT_FALSE(PictureOf(control.Call(L"Shot", {0})).Get() == nullptr);
}

}  // namespace
