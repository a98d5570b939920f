// The tab strip hosted by class name: its defaults, tabs added and read back, SelectTab
// and its events, keys that name no tab, Refresh, the style switches, the client
// rectangle on each side, its font and images, the designer's placeholder tab, and calls
// with more arguments than a member takes or with a tabs collection of another kind.
#include "AboutBoxIds.h"
#include "CallerError.h"
#include "DialogDriver.h"
#include "LateBound.h"
#include "LintelTestSupport.h"
#include "MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <olectl.h>

#include <string>
#include <vector>

namespace {

// True only for a VT_BOOL that is not VARIANT_FALSE; any other type reads as false.
bool BoolOf(const Variant& value) { return value.Type() == VT_BOOL && value.Get().boolVal != VARIANT_FALSE; }

// Reads captions through TabText with keys 1 to TabCount, so the vector lists the tabs in the
// order they are shown, whatever order their records were added in.
std::vector<std::wstring> Captions(AxControl& control) {
    std::vector<std::wstring> captions;
    const long count = control.Get(L"TabCount").AsLong();
    for (long i = 1; i <= count; ++i) captions.push_back(control.Call(L"TabText", {Key(i)}).AsText());
    return captions;
}

// Walks TabsCollection by numeric index 1 to Count and reads each record's Key; tabs added one
// after another get the keys "0", "1", … in order of adding.
std::vector<std::wstring> CollectionKeys(AxControl& control) {
    Variant collection = control.Get(L"TabsCollection");
    std::vector<std::wstring> keys;
    const long count = GetProperty(collection.Get().pdispVal, L"Count").AsLong();
    for (long i = 1; i <= count; ++i) {
        Variant item = GetProperty(collection.Get().pdispVal, L"Item", {Variant(i)});
        keys.push_back(GetProperty(item.Get().pdispVal, L"Key").AsText());
    }
    return keys;
}

// Calls member name with flags and arguments (the value of a put last), as a script
// host would; hr is what IDispatch::Invoke answers.
Variant InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, std::vector<Variant> arguments,
                     HRESULT& hr) {
    Variant result;
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return result;
    // DISPPARAMS takes its arguments last first, so the final argument, the value of a put, lands
    // in rgvarg[0], where DISPID_PROPERTYPUT expects it; the VARIANT structs are copied bitwise
    // and stay owned by arguments, which outlives the call.
    std::vector<VARIANT> reversed;
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(it->Get());
    DISPID putId = DISPID_PROPERTYPUT;
    // For a put the single named argument is DISPID_PROPERTYPUT: with arguments {1, 2}, 2 is the
    // value and 1 is passed as an extra index.
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS params{reversed.data(), put ? &putId : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
    EXCEPINFO exception{};
    // A put asks for no result, so Invoke gets a null result pointer.
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, put ? nullptr : result.Receive(),
                        &exception, nullptr);
    // Invoke may fill these strings when it fails; SysFreeString accepts the null ones that were
    // never set.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return result;
}

class TabStripTest : public testing::Test {
protected:
    AxControl& Control() { return form_.Control(); }

    // Declared before form_, so the recorder exists before the form is built and still exists
    // while it is torn down, catching any box shown in between.
    MessageBoxRecorder boxes_;
    TabStripForm form_;
};

TEST_F(TabStripTest, ANewControlHasItsDefaultSwitchesAndNoTabAtRunTime) {
    EXPECT_TRUE(BoolOf(Control().Get(L"Enabled")));
    EXPECT_TRUE(BoolOf(Control().Get(L"ShowTooltips")));
    EXPECT_EQ(Control().Get(L"TabAlign").AsLong(), 0);
    // FlatSeparators is checked here for its default even though the persistence tests do not
    // store it.
    for (const wchar_t* name : {L"RightJustify", L"MultiLine", L"FlatButtons", L"Buttons", L"HotTracking",
                                L"ShowFocus", L"FlatSeparators"})
        EXPECT_FALSE(BoolOf(Control().Get(name))) << std::string(name, name + wcslen(name));
    EXPECT_EQ(Control().Get(L"TabCount").AsLong(), 0);
    EXPECT_EQ(Control().Get(L"SelectedTab").AsLong(), 0);
    wchar_t className[64] = {};
    GetClassNameW(form_.TabWindow(), className, 64);
    // The control hosts a native tab control as its direct child, which is the window the other
    // tests send TCM_ messages to.
    EXPECT_STREQ(className, WC_TABCONTROLW);
    EXPECT_EQ(GetParent(form_.TabWindow()), Control().Window());
}

TEST_F(TabStripTest, FourTabsAreAddedAndReadBack) {
    // AddTab's arguments as used here are caption, image index, tag, tooltip and position; when
    // the image is omitted TabImage reads -1, when 2 or 0 is passed it reads that value.
    Control().Call(L"AddTab", {Variant(L"Wallpaper")});
    Control().Call(L"AddTab", {Variant(L"Icons"), Variant(2L), Variant(L"tag"), Variant(L"Icons tip")});
    Control().Call(L"AddTab", {Variant(L"Hotkeys"), Variant(-1L)});
    // Position -1 appends at the end, unlike position 0 in the next test, which inserts in front.
    Control().Call(L"AddTab", {Variant(L"Name"), Variant(0L), Variant(L""), Variant(L""), Variant(-1L)});

    EXPECT_EQ(Control().Get(L"TabCount").AsLong(), 4);
    EXPECT_EQ(Captions(Control()), (std::vector<std::wstring>{L"Wallpaper", L"Icons", L"Hotkeys", L"Name"}));
    // Each key is the order of adding written as text, starting at "0".
    EXPECT_EQ(CollectionKeys(Control()), (std::vector<std::wstring>{L"0", L"1", L"2", L"3"}));
    EXPECT_EQ(Control().Call(L"TabImage", {Key(1)}).AsLong(), -1);
    EXPECT_EQ(Control().Call(L"TabImage", {Key(2)}).AsLong(), 2);
    EXPECT_EQ(Control().Call(L"TabImage", {Key(4)}).AsLong(), 0);
    Variant collection = Control().Get(L"TabsCollection");
    Variant second = GetProperty(collection.Get().pdispVal, L"Item", {Variant(L"1")});
    EXPECT_EQ(GetProperty(second.Get().pdispVal, L"Tooltip").AsText(), L"Icons tip");
    EXPECT_EQ(GetProperty(second.Get().pdispVal, L"Tag").AsText(), L"tag");
    // The record's property is spelled Iconindex and holds the image index given to AddTab.
    EXPECT_EQ(GetProperty(second.Get().pdispVal, L"Iconindex").AsLong(), 2);
    EXPECT_FALSE(BoolOf(Control().Call(L"TabHot", {Key(1)})));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TabStripTest, ATabInsertedInFrontIsShownFirstAndItsUsedKeyIsTheCallersError) {
    form_.AddTabs({L"A", L"B"});
    // ErrorOf runs the call and captures the error it raises; inserting at position 0 when the key
    // "0" is already taken still shows "Front" first, yet the call ends in error 457.
    const AppError error = ErrorOf(
        [&] { Control().Call(L"AddTab", {Variant(L"Front"), Variant(-1L), Variant(L""), Variant(L""), Variant(0L)}); });
    EXPECT_EQ(Captions(Control()), (std::vector<std::wstring>{L"Front", L"A", L"B"}));
    EXPECT_EQ(error.Number(), CallerNumberOf(457));
    EXPECT_EQ(error.Description(), L"This key is already associated with an element of this collection");
    EXPECT_EQ(error.Source(), L"Lintel.Tabs_col");
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TabStripTest, SelectTabRaisesBeforeClickThenTabClickAndACancelKeepsTheOldTab) {
    form_.AddTabs({L"A", L"B", L"C"});
    // The second argument true suppresses BeforeClick and TabClick, so the first selection leaves
    // the event list empty.
    Control().Call(L"SelectTab", {Key(1), Variant(true)});
    EXPECT_EQ(Control().Get(L"SelectedTab").AsLong(), 1);
    EXPECT_TRUE(form_.Events().empty()) << "bNoEvents raised events";

    Control().Call(L"SelectTab", {Key(2)});
    EXPECT_EQ(Control().Get(L"SelectedTab").AsLong(), 2);
    // BeforeClick carries the tab selected before the change (1), TabClick the new one (2).
    EXPECT_EQ(form_.Events(), (std::vector<std::wstring>{L"BeforeClick 1", L"TabClick 2"}));

    form_.ForgetEvents();
    // The form's handler cancels the next BeforeClick, so the selection stays on 2 and no TabClick
    // follows.
    form_.CancelNextBeforeClick();
    Control().Call(L"SelectTab", {Key(3)});
    EXPECT_EQ(Control().Get(L"SelectedTab").AsLong(), 2);
    EXPECT_EQ(form_.Events(), (std::vector<std::wstring>{L"BeforeClick 2"}));
}

// A key that names none of two tabs: text that is no number, 0, 3 past the end, -1, an empty
// VARIANT and empty text.
struct NoTabCase {
    const char* name;
    Variant key;
};

void PrintTo(const NoTabCase& c, std::ostream* out) { *out << c.name; }

class KeyNamingNoTab : public TabStripTest, public testing::WithParamInterface<NoTabCase> {};

TEST_P(KeyNamingNoTab, ChangesNothingAndGivesTheNeutralValue) {
    form_.AddTabs({L"A", L"B"});
    Control().Call(L"SelectTab", {Key(1), Variant(true)});
    const Variant& key = GetParam().key;

    // Each reader answers a neutral value for such a key: empty text, image 0 (not the -1 of a tab
    // without an image) and not hot.
    EXPECT_EQ(Control().Call(L"TabText", {key}).AsText(), L"");
    EXPECT_EQ(Control().Call(L"TabImage", {key}).AsLong(), 0);
    EXPECT_FALSE(BoolOf(Control().Call(L"TabHot", {key})));
    // Neither writer changes anything, raises an event or shows a message box.
    Control().Call(L"SetTabText", {key, Variant(L"changed")});
    Control().Call(L"SelectTab", {key});

    EXPECT_EQ(Captions(Control()), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(Control().Get(L"SelectedTab").AsLong(), 1);
    EXPECT_TRUE(form_.Events().empty());
    EXPECT_TRUE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyNamingNoTab,
                         testing::Values(NoTabCase{"Text", Variant(L"abc")}, NoTabCase{"Zero", Variant(0L)},
                                         NoTabCase{"PastTheEnd", Variant(3L)}, NoTabCase{"Negative", Variant(-1L)},
                                         NoTabCase{"Empty", Variant()}, NoTabCase{"EmptyText", Variant(L"")}),
                         [](const testing::TestParamInfo<NoTabCase>& info) { return std::string(info.param.name); });

TEST_F(TabStripTest, ANumberWrittenAsTextNamesThatTab) {
    form_.AddTabs({L"A", L"B"});
    // Text that reads as a number is taken as that position, so "2" names the second tab, "B".
    EXPECT_EQ(Control().Call(L"TabText", {Variant(L"2")}).AsText(), L"B");
}

TEST_F(TabStripTest, SetTabTextChangesTheCaptionAndTheRecord) {
    form_.AddTabs({L"A", L"B"});
    Control().Call(L"SetTabText", {Key(2), Variant(L"Bee")});
    EXPECT_EQ(Control().Call(L"TabText", {Key(2)}).AsText(), L"Bee");
    Variant collection = Control().Get(L"TabsCollection");
    Variant record = GetProperty(collection.Get().pdispVal, L"Item", {Variant(2L)});
    EXPECT_EQ(GetProperty(record.Get().pdispVal, L"sText").AsText(), L"Bee");
}

TEST_F(TabStripTest, SetTabTextWithAKeyWrittenAsTextChangesTheRecordOfThatTab) {
    form_.AddTabs({L"A", L"B", L"C"});
    // "1" names the first tab; its record is the first one (collection key "0"), not the
    // record stored under the key "1".
    Control().Call(L"SetTabText", {Variant(L"1"), Variant(L"Ay")});
    EXPECT_EQ(Captions(Control()), (std::vector<std::wstring>{L"Ay", L"B", L"C"}));
    Variant collection = Control().Get(L"TabsCollection");
    EXPECT_EQ(GetProperty(GetProperty(collection.Get().pdispVal, L"Item", {Variant(L"0")}).Get().pdispVal, L"sText")
                  .AsText(),
              L"Ay");
    EXPECT_EQ(GetProperty(GetProperty(collection.Get().pdispVal, L"Item", {Variant(L"1")}).Get().pdispVal, L"sText")
                  .AsText(),
              L"B");
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A host loads its form hidden, sets the switches that take effect only at the next
// rebuild and adds its tabs; when it shows the form, the tab strip is rebuilt with them,
// keeping tabs and selection and raising no events. In the designer it is not.
TEST(TabStripShown, ShowingTheFormRebuildsTheTabsWithTheSettingsTheHostGaveWhileLoading) {
    for (const bool userMode : {true, false}) {
        MessageBoxRecorder boxes;
        // Arguments: user or designer mode, no property bag, the control's rectangle on the form,
        // and false so the form starts hidden until ShowForm.
        TabStripForm form(userMode, nullptr, RECT{10, 10, 310, 210}, false);
        form.Control().Put(L"Buttons", Variant(true));
        form.Control().Put(L"TabAlign", Variant(2L));  // bottom
        // Tabs are added only at run time; the designer keeps just its placeholder tab.
        if (userMode) form.AddTabs({L"A", L"B", L"C"});
        form.Control().Call(L"SelectTab", {Key(2), Variant(true)});
        const HWND before = form.TabWindow();
        // Buttons and bottom alignment are not in the window yet: they wait for the rebuild that
        // showing the form brings.
        ASSERT_EQ(GetWindowLongPtrW(before, GWL_STYLE) & (TCS_BUTTONS | TCS_BOTTOM), 0);

        form.ShowForm();
        const HWND shown = form.TabWindow();
        const LONG_PTR style = GetWindowLongPtrW(shown, GWL_STYLE);
        // At run time the window is replaced and carries both bits; in the designer the first
        // window stays with neither.
        EXPECT_EQ((style & (TCS_BUTTONS | TCS_BOTTOM)) == (TCS_BUTTONS | TCS_BOTTOM), userMode) << userMode;
        EXPECT_EQ(shown != before, userMode) << userMode;
        if (userMode) {
            // The rebuild keeps the three captions and the selection made with events suppressed,
            // and raises no event of its own.
            EXPECT_EQ(Captions(form.Control()), (std::vector<std::wstring>{L"A", L"B", L"C"}));
            EXPECT_EQ(form.Control().Get(L"SelectedTab").AsLong(), 2);
        }
        EXPECT_TRUE(form.Events().empty());
        EXPECT_TRUE(boxes.Shown().empty());
        // Shown once: painting it again rebuilds nothing.
        RedrawWindow(form.FormWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages();
        EXPECT_EQ(form.TabWindow(), shown);
    }
}

TEST_F(TabStripTest, RefreshRebuildsTheWindowAndKeepsTabsImagesAndSelectionWithoutEvents) {
    Control().Call(L"AddTab", {Variant(L"A"), Variant(1L)});
    Control().Call(L"AddTab", {Variant(L"B"), Variant(2L)});
    Control().Call(L"AddTab", {Variant(L"C")});
    Control().Call(L"SelectTab", {Key(3), Variant(true)});
    // Buttons is set after the tabs and does not touch the existing window until Refresh.
    Control().Put(L"Buttons", Variant(true));
    const HWND before = form_.TabWindow();
    EXPECT_EQ(GetWindowLongPtrW(before, GWL_STYLE) & TCS_BUTTONS, 0) << "Buttons showed before Refresh";

    // Refresh destroys the old tab window and creates a new one with the new style, the same
    // captions, image indexes and selection 3, raising no events.
    Control().Call(L"Refresh");
    PumpMessages();
    const HWND after = form_.TabWindow();
    EXPECT_FALSE(IsWindow(before));
    ASSERT_TRUE(IsWindow(after));
    EXPECT_NE(GetWindowLongPtrW(after, GWL_STYLE) & TCS_BUTTONS, 0);
    EXPECT_EQ(Captions(Control()), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(Control().Call(L"TabImage", {Key(1)}).AsLong(), 1);
    EXPECT_EQ(Control().Call(L"TabImage", {Key(2)}).AsLong(), 2);
    EXPECT_EQ(Control().Get(L"SelectedTab").AsLong(), 3);
    EXPECT_TRUE(form_.Events().empty());
    RECT own{}, tabs{};
    GetClientRect(Control().Window(), &own);
    GetClientRect(after, &tabs);
    // The new tab window fills the control's client area, so their right and bottom edges agree.
    EXPECT_EQ(tabs.right, own.right);
    EXPECT_EQ(tabs.bottom, own.bottom);
}

TEST_F(TabStripTest, HotTrackingAndFlatSeparatorsShowAtOnce) {
    // Unlike Buttons, HotTracking, FlatSeparators and Enabled change the existing window at once,
    // without Refresh.
    Control().Put(L"HotTracking", Variant(true));
    EXPECT_NE(GetWindowLongPtrW(form_.TabWindow(), GWL_STYLE) & TCS_HOTTRACK, 0);
    Control().Put(L"FlatSeparators", Variant(true));
    EXPECT_NE(SendMessageW(form_.TabWindow(), TCM_GETEXTENDEDSTYLE, 0, 0) & TCS_EX_FLATSEPARATORS, 0);
    Control().Put(L"Enabled", Variant(false));
    EXPECT_FALSE(IsWindowEnabled(form_.TabWindow()));
}

TEST_F(TabStripTest, ATabAlignOutsideTheFourSidesIsTheCallersErrorAndNotTaken) {
    Control().Put(L"TabAlign", Variant(2L));
    // A run-time put of 4 raises error 380 to the caller, while the same bad value read from a bag
    // is shown in a message box; either way 2 stays.
    const AppError error = ErrorOf([&] { Control().Put(L"TabAlign", Variant(4L)); });
    EXPECT_EQ(Control().Get(L"TabAlign").AsLong(), 2);
    EXPECT_EQ(error.Number(), CallerNumberOf(380));
    EXPECT_EQ(error.Description(), L"Invalid property value");
    EXPECT_EQ(error.Source(), L"Lintel.q_lintel6_ctl");
    EXPECT_TRUE(boxes_.Shown().empty());
}

// The side of the tabs, and which edge of the control's rectangle the display area
// leaves for them.
struct SideCase {
    // The test's name for the side of the tabs.
    const char* name;
    // The TabAlign value put before the tabs are added: 0 top, 1 left, 2 bottom, 3 right, as the
    // switch below reads it.
    long tabAlign;
};

void PrintTo(const SideCase& c, std::ostream* out) { *out << c.name; }

class ClientRectangle : public TabStripTest, public testing::WithParamInterface<SideCase> {};

TEST_P(ClientRectangle, LiesInsideTheControlBesideTheTabsAfterAResize) {
    const long align = GetParam().tabAlign;
    // Refresh applies the side to the window; the control is then moved to (20, 30)-(280, 230),
    // 260 by 200 pixels on the form.
    Control().Put(L"TabAlign", Variant(align));
    form_.AddTabs({L"One", L"Two"});
    Control().Call(L"Refresh");
    Control().Move(RECT{20, 30, 280, 230});
    PumpMessages();

    HDC screen = GetDC(nullptr);
    // Twips per pixel from the screen's DPI: at 96 DPI 1440 / 96 = 15, so a ClientLeft of 600
    // twips is 40 pixels.
    const int twipsX = 1440 / GetDeviceCaps(screen, LOGPIXELSX), twipsY = 1440 / GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The Client properties come in twips and measure from the form's origin, hence the comparison
    // with the control's 20 and 30.
    const long left = Control().Get(L"ClientLeft").AsLong() / twipsX;
    const long top = Control().Get(L"ClientTop").AsLong() / twipsY;
    const long right = left + Control().Get(L"ClientWidth").AsLong() / twipsX;
    const long bottom = top + Control().Get(L"ClientHeight").AsLong() / twipsY;

    // Inside the control's rectangle in the form's coordinates...
    EXPECT_GE(left, 20);
    EXPECT_GE(top, 30);
    EXPECT_LE(right, 280);
    EXPECT_LE(bottom, 230);
    // The display area must keep more than 100 pixels each way of the 260 by 200 control.
    EXPECT_GT(right - left, 100);
    EXPECT_GT(bottom - top, 100);
    // ...and the edge on the tabs' side is a tab row away, the opposite one close.
    const long tabRow = 15;
    switch (align) {
    // For the top, for example, ClientTop must lie at least 15 pixels below 30 and the bottom edge
    // within 15 pixels of 230.
    case 0: EXPECT_GE(top - 30, tabRow); EXPECT_LT(230 - bottom, tabRow); break;
    case 1: EXPECT_GE(left - 20, tabRow); EXPECT_LT(280 - right, tabRow); break;
    case 2: EXPECT_GE(230 - bottom, tabRow); EXPECT_LT(top - 30, tabRow); break;
    case 3: EXPECT_GE(280 - right, tabRow); EXPECT_LT(left - 20, tabRow); break;
    }
    // The same rectangle the native control gives for its display area.
    RECT display{};
    GetClientRect(form_.TabWindow(), &display);
    // TCM_ADJUSTRECT with FALSE turns the tab window's client rectangle into its display area;
    // shifted by the control's origin 20, 30 it must equal ClientLeft and ClientTop exactly.
    SendMessageW(form_.TabWindow(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(left, 20 + display.left);
    EXPECT_EQ(top, 30 + display.top);
}

INSTANTIATE_TEST_SUITE_P(Sides, ClientRectangle,
                         testing::Values(SideCase{"Top", 0}, SideCase{"Left", 1}, SideCase{"Bottom", 2},
                                         SideCase{"Right", 3}),
                         [](const testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

TEST_F(TabStripTest, AFontOf825PointsIsMadeEightPointsHighAndSurvivesTheHostReleasingIt) {
    // An 8.25-point bold Tahoma; the tab window's font must be made for 8 points, at 96 DPI an
    // lfHeight of -MulDiv(8, 96, 72) = -11.
    ComPtr<IFontDisp> font = MakeFont(L"Tahoma", 8.25, true);
    ASSERT_NE(font, nullptr);
    // reference borrows font's pointer; the Variant made from it is what the put receives.
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_DISPATCH;
    reference.pdispVal = font.Get();
    Control().Put(L"Font", Variant(reference));
    // The host changes and drops its object; the control keeps the font it was given.
    ComPtr<IFont> hostFont;
    font.As(&hostFont);
    Variant otherName(L"Courier New");
    // Renaming the host's object after the put must not reach the control, whose font face is
    // still checked as Tahoma afterwards.
    hostFont->put_Name(otherName.Get().bstrVal);
    hostFont.Reset();
    font.Reset();

    HFONT handle = reinterpret_cast<HFONT>(SendMessageW(form_.TabWindow(), WM_GETFONT, 0, 0));
    ASSERT_NE(handle, nullptr);
    LOGFONTW record{};
    ASSERT_NE(GetObjectW(handle, sizeof record, &record), 0);
    HDC dc = GetDC(Control().Window());
    EXPECT_EQ(record.lfHeight, -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72));
    ReleaseDC(Control().Window(), dc);
    EXPECT_EQ(record.lfWeight, FW_BOLD);
    // The face expected is the one the system makes of the Tahoma request, not the literal name.
    const std::wstring face = FontObjectFor(L"Tahoma", 8.25, true).name;
    EXPECT_EQ(record.lfFaceName, face);
    Variant held = Control().Get(L"Font");
    ASSERT_EQ(held.Type(), VT_DISPATCH);
    EXPECT_EQ(GetProperty(held.Get().pdispVal, L"Name").AsText(), face);
    form_.AddTabs({L"A"});
    Control().Call(L"Refresh");
    // The window rebuilt by Refresh must also be given the font.
    EXPECT_NE(SendMessageW(form_.TabWindow(), WM_GETFONT, 0, 0), 0);
}

TEST_F(TabStripTest, AnImageListTheHostDestroysLeavesTheControlItsOwnCopy) {
    // Room for 16 by 16 images; the 32-pixel-wide bitmap adds two, so a copy the control makes
    // must count 2.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    ASSERT_NE(list, nullptr);
    HBITMAP bitmap = CreateBitmap(32, 16, 1, 32, nullptr);
    ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap);
    // The host's list travels as its handle in a long, and the host destroys it right after.
    Control().Put(L"ImageList", Variant(static_cast<long>(reinterpret_cast<LONG_PTR>(list))));
    ImageList_Destroy(list);

    HIMAGELIST held = reinterpret_cast<HIMAGELIST>(SendMessageW(form_.TabWindow(), TCM_GETIMAGELIST, 0, 0));
    ASSERT_NE(held, nullptr);
    // The tab window holds a different list than the destroyed one, with both images.
    EXPECT_NE(held, list);
    EXPECT_EQ(ImageList_GetImageCount(held), 2);
    Control().Call(L"AddTab", {Variant(L"Pictured"), Variant(1L)});
    // Painting a tab that uses image 1, then Refresh, must keep the same held list in the new
    // window.
    RedrawWindow(form_.TabWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Control().Call(L"Refresh");
    EXPECT_EQ(SendMessageW(form_.TabWindow(), TCM_GETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(held));
    // Anything that is no image list is ignored.
    Control().Put(L"ImageList", Variant(L"not a list"));
    EXPECT_EQ(SendMessageW(form_.TabWindow(), TCM_GETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(held));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TabStripTest, SettingTheImageListToNothingTakesTheImagesAwayAndTheTabsStillWork) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
    ASSERT_NE(list, nullptr);
    Control().Put(L"ImageList", Variant(static_cast<long>(reinterpret_cast<LONG_PTR>(list))));
    ImageList_Destroy(list);
    ASSERT_NE(SendMessageW(form_.TabWindow(), TCM_GETIMAGELIST, 0, 0), 0);

    // What a script's "Set Tabs.ImageList = Nothing" passes.
    VARIANT nothing;
    VariantInit(&nothing);
    nothing.vt = VT_DISPATCH;
    nothing.pdispVal = nullptr;
    Control().Put(L"ImageList", Variant(nothing));

    EXPECT_EQ(SendMessageW(form_.TabWindow(), TCM_GETIMAGELIST, 0, 0), 0);
    form_.AddTabs({L"A"});
    EXPECT_EQ(Control().Get(L"TabCount").AsLong(), 1);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TabStripTest, InfoShowsTheModalAboutBoxOfTheTabControlWhichClosesAgain) {
    std::wstring caption;
    std::wstring comment;
    bool pictureShown = false;
    HWND owner = nullptr;
    // The box's links are never clicked here: the library opens them with the shell.
    DialogDriver driver([&](HWND dialog) {
        caption = WindowText(dialog);
        comment = WindowText(GetDlgItem(dialog, IDC_ABOUT_DESCRIPTION));
        pictureShown = IsWindowVisible(GetDlgItem(dialog, IDC_ABOUT_APPLICATION)) != FALSE;
        owner = GetWindow(dialog, GW_OWNER);
        ClickButton(dialog, IDC_ABOUT_OK);
    });
    Control().Call(L"Info");
    ASSERT_TRUE(driver.Ran()) << "Info returns only once the box is closed";
    // rfind with position 0 finds the prefix only at the very start, so this checks that the
    // caption begins with it.
    EXPECT_EQ(caption.rfind(L"Tab-Control, Version: ", 0), 0u) << std::string(caption.begin(), caption.end());
    EXPECT_NE(caption.find(L"   Buildt: "), std::wstring::npos);
    EXPECT_EQ(comment,
              L"Check for new release of the control on our web site!\r\nIn addition to this and other ActiveX,\r\n"
              L"you can find tips & tricks, bug reports and\r\nother Services from our company.\r\n\r\n\r\n\r\n"
              L"What are you waiting for? Visit us now!!");
    EXPECT_TRUE(pictureShown) << "the tab strip picture of the library";
    // The box is owned by the top-level window of the control, the form.
    EXPECT_EQ(owner, GetAncestor(Control().Window(), GA_ROOT));
    EXPECT_TRUE(boxes_.Shown().empty()) << "no failure, also in a host without a version resource";
}

TEST_F(TabStripTest, InfoWithAnArgumentIsTheCallersErrorAndShowsNoBox) {
    DialogDriver driver([&](HWND dialog) { ClickButton(dialog, IDC_ABOUT_OK); });
    // Info takes no argument: Invoke answers DISP_E_BADPARAMCOUNT before any box appears.
    const AppError error = ErrorOf([&] { Control().Call(L"Info", {Variant(1L)}); });
    EXPECT_EQ(error.Number(), DISP_E_BADPARAMCOUNT);
    EXPECT_FALSE(driver.Ran()) << "no About box for a call the member does not take";
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A property put with one argument more than the property takes (a script's
// "TabStrip.TabAlign(1) = 2"): the caller's error, and the property keeps its value.
TEST_F(TabStripTest, APropertyPutWithAnExtraArgumentIsTheCallersErrorAndChangesNothing) {
    HRESULT hr = S_OK;
    // With arguments {1, 2} the put receives 2 as its value and 1 as an extra index; it is refused
    // and TabAlign keeps its default 0.
    InvokeByName(Control().Dispatch(), L"TabAlign", DISPATCH_PROPERTYPUT, {Variant(1L), Variant(2L)}, hr);
    EXPECT_EQ(hr, DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Control().Get(L"TabAlign").AsLong(), 0);
    EXPECT_TRUE(boxes_.Shown().empty());
}

// Setting TabsCollection to an object that is no tabs collection (a font, or an object
// known only by IUnknown) is a type mismatch, and the tab strip keeps its own tabs.
TEST_F(TabStripTest, ATabsCollectionOfAnotherKindIsATypeMismatchAndTheTabsStay) {
    form_.AddTabs({L"A", L"B"});
    ComPtr<IFontDisp> font = MakeFont(L"Tahoma", 8.25);
    ASSERT_NE(font, nullptr);
    // The same font object offered once as IDispatch and once as IUnknown; pdispVal and punkVal
    // share the union, and IFontDisp derives from IDispatch.
    for (VARTYPE type : {VT_DISPATCH, VT_UNKNOWN}) {
        VARIANT object;
        object.vt = type;
        object.pdispVal = font.Get();
        const Variant value(object);  // holds a reference of its own
        HRESULT hr = S_OK;
        InvokeByName(Control().Dispatch(), L"TabsCollection", DISPATCH_PROPERTYPUTREF, {value}, hr);
        EXPECT_EQ(hr, DISP_E_TYPEMISMATCH) << "type " << type;
    }
    EXPECT_EQ(Captions(Control()), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(CollectionKeys(Control()), (std::vector<std::wstring>{L"0", L"1"}));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST(TabStripDesigner, ShowsThePlaceholderTabAndRaisesNoEvents) {
    MessageBoxRecorder boxes;
    // false is designer mode: the control shows a placeholder tab under key "0" with tooltip
    // "Tab".
    TabStripForm form(false);
    AxControl& control = form.Control();
    EXPECT_EQ(Captions(control), (std::vector<std::wstring>{L"Tab Control"}));
    Variant collection = control.Get(L"TabsCollection");
    Variant placeholder = GetProperty(collection.Get().pdispVal, L"Item", {Variant(L"0")});
    EXPECT_EQ(GetProperty(placeholder.Get().pdispVal, L"Tooltip").AsText(), L"Tab");

    // A tab added in the designer is appended after the placeholder, at position 2.
    control.Call(L"AddTab", {Variant(L"Test")});
    control.Call(L"Refresh");
    EXPECT_EQ(Captions(control), (std::vector<std::wstring>{L"Tab Control", L"Test"}));
    const POINT second = TabCenterOnScreen(form.TabWindow(), 1);
    POINT client = second;
    ScreenToClient(form.TabWindow(), &client);
    // The clicks are sent straight to the tab window rather than through the system's input, so no
    // pointer position or foreground is needed, and in the designer they raise no events.
    SendMessageW(form.TabWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    SendMessageW(form.TabWindow(), WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    PumpMessages();
    EXPECT_TRUE(form.Events().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
