// The tab strip's message layer: a user's clicks become BeforeClick, TabClick and
// TabRightClick, tooltips come from TabsCollection, focus follows ShowFocus and Buttons,
// the control announces itself as the container's active object, and keys offered by the
// container move between the tabs.
#include "LateBound.h"
#include "LintelTestSupport.h"
#include "MessageBoxRecorder.h"
#include "ScopedHandle.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// One input of the real mouse at a point of the screen, in the system's absolute
// coordinates (0 to 65535 across the primary screen) chosen to map back to that very pixel.
INPUT MouseInputAt(POINT screen, DWORD buttons) {
    const LONGLONG width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((screen.x * 65536LL + width - 1) / width);
    input.mi.dy = static_cast<LONG>((screen.y * 65536LL + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    return input;
}

// Clicks at a point of target with the real mouse input of the system (SendClick leaves
// the input waiting for the program, MouseClick lets the program handle it). Each input carries
// its point, as a user's hand on the mouse does: a button input without one lands wherever
// the system holds the pointer to be, and under Wine another program may still report an
// earlier pointer position after the test moved it (the desktop's process hears that the
// pointer came back onto the desktop when the window of the test program before this one
// closed, handles that only when something else wakes it, and then puts the pointer back
// where it was then).
void SendClick(HWND target, POINT screen, DWORD down, DWORD up) {
    MoveCursorTo(screen);
    ASSERT_EQ(WindowFromPoint(screen), target) << "another window lies over the tab strip";
    INPUT inputs[2] = {MouseInputAt(screen, down), MouseInputAt(screen, up)};
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
}

// The input arrives through the system's queue: wait for it to be dispatched.
void HandleInput() {
    for (int i = 0; i < 50; ++i) {
        PumpMessages();
        Sleep(10);
    }
}

void MouseClick(HWND target, POINT screen, DWORD down, DWORD up) {
    SendClick(target, screen, down, up);
    HandleInput();
}

void LeftClick(HWND target, POINT screen) { MouseClick(target, screen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }
void RightClick(HWND target, POINT screen) { MouseClick(target, screen, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }

// Asks the control for the tooltip text of what lies under the cursor, the way the tab
// window's tooltip does.
std::wstring TooltipAt(TabStripForm& form, POINT screen) {
    MoveCursorTo(screen);
    HWND tooltip = reinterpret_cast<HWND>(SendMessageW(form.TabWindow(), TCM_GETTOOLTIPS, 0, 0));
    EXPECT_NE(tooltip, nullptr) << "the tab window has no tooltip window";
    TCHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(form.TabWindow(), &hit.pt);
    EXPECT_GE(SendMessageW(form.TabWindow(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0) << "no tab there";
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = tooltip;
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(form.Control().Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    if (info.lpszText && !IS_INTRESOURCE(info.lpszText)) return info.lpszText;
    return info.szText;
}

MSG KeyMessage(HWND window, UINT message, WPARAM key, LPARAM flags) {
    MSG result{};
    result.hwnd = window;
    result.message = message;
    result.wParam = key;
    result.lParam = flags;
    return result;
}

class TabStripMessages : public testing::Test {
protected:
    TabStripMessages() {
        form_.AddTabs({L"First", L"Second", L"Third"});
        form_.Control().Call(L"SelectTab", {Key(1), Variant(true)});
        SetForegroundWindow(form_.FormWindow());
        PumpMessages();
    }

    MessageBoxRecorder boxes_;
    TabStripForm form_;
};

TEST_F(TabStripMessages, AMouseClickOnTheSecondTabRaisesBeforeClickThenTabClick) {
    LeftClick(form_.TabWindow(), TabCenterOnScreen(form_.TabWindow(), 1));
    EXPECT_EQ(form_.Control().Get(L"SelectedTab").AsLong(), 2);
    EXPECT_EQ(form_.Events(), (std::vector<std::wstring>{L"BeforeClick 1", L"TabClick 2"}));
}

TEST_F(TabStripMessages, ARightClickReportsWhereInTheTabWindowAndSelectsNothing) {
    POINT screen = TabCenterOnScreen(form_.TabWindow(), 2);
    RightClick(form_.TabWindow(), screen);
    POINT client = screen;
    ScreenToClient(form_.TabWindow(), &client);
    EXPECT_EQ(form_.Events(), (std::vector<std::wstring>{L"TabRightClick " + std::to_wstring(client.x) + L" " +
                                                         std::to_wstring(client.y)}));
    EXPECT_EQ(form_.Control().Get(L"SelectedTab").AsLong(), 1);
}

TEST_F(TabStripMessages, ARightClickReportsWhereItHappenedThoughThePointerMovedOnWhileTheProgramWasBusy) {
    POINT screen = TabCenterOnScreen(form_.TabWindow(), 2);
    SendClick(form_.TabWindow(), screen, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    INPUT movedOn = MouseInputAt(TabCenterOnScreen(form_.TabWindow(), 0), 0);
    ASSERT_EQ(SendInput(1, &movedOn, sizeof(INPUT)), 1u);
    // The program is busy for a moment before it gets to the click (long enough for Wine,
    // too, to say where the pointer is now rather than where its last message put it).
    Sleep(300);
    HandleInput();
    POINT client = screen;
    ScreenToClient(form_.TabWindow(), &client);
    EXPECT_EQ(form_.Events(), (std::vector<std::wstring>{L"TabRightClick " + std::to_wstring(client.x) + L" " +
                                                         std::to_wstring(client.y)}));
    EXPECT_EQ(form_.Control().Get(L"SelectedTab").AsLong(), 1);
}

// Counts the WM_SETFOCUS messages a window receives. The focus itself is not asked for:
// it goes with the activation of the form, which a window of another program running at
// the same time may take away.
LRESULT CALLBACK CountFocusMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR counter) {
    if (message == WM_SETFOCUS) ++*reinterpret_cast<int*>(counter);
    return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(TabStripMessages, WithoutShowFocusAndButtonsAClickSelectsButLeavesTheFocus) {
    int focusMessages = 0;
    ASSERT_TRUE(SetWindowSubclass(form_.TabWindow(), CountFocusMessages, 1, reinterpret_cast<DWORD_PTR>(&focusMessages)));
    LeftClick(form_.TabWindow(), TabCenterOnScreen(form_.TabWindow(), 2));
    EXPECT_EQ(form_.Control().Get(L"SelectedTab").AsLong(), 3);
    EXPECT_EQ(focusMessages, 0) << "the click gave the tabs the focus";

    form_.Control().Put(L"ShowFocus", Variant(true));
    LeftClick(form_.TabWindow(), TabCenterOnScreen(form_.TabWindow(), 1));
    EXPECT_EQ(form_.Control().Get(L"SelectedTab").AsLong(), 2);
    EXPECT_GE(focusMessages, 1) << "with ShowFocus the click gives the tabs the focus";
    RemoveWindowSubclass(form_.TabWindow(), CountFocusMessages, 1);
}

TEST_F(TabStripMessages, TheTabWindowWithTheFocusMakesTheControlTheActiveObject) {
    ASSERT_EQ(form_.Control().ActiveObject(), nullptr);
    SetFocus(form_.TabWindow());
    PumpMessages();
    IOleInPlaceActiveObject* active = form_.Control().ActiveObject();
    ASSERT_NE(active, nullptr);
    HWND window = nullptr;
    active->GetWindow(&window);
    EXPECT_EQ(window, form_.Control().Window());
}

struct KeyCase {
    const char* name;
    UINT key;
    bool control;
    bool shift;
    long selectedAfter;  // from tab 1 of three
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class TabKeys : public TabStripMessages, public testing::WithParamInterface<KeyCase> {};

TEST_P(TabKeys, OfferedByTheContainerMoveTheSelectionWhileTheTabsHaveTheFocus) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = GetParam().control ? 0x80 : 0;
    keys[VK_SHIFT] = GetParam().shift ? 0x80 : 0;
    SetKeyboardState(keys);
    // No messages are processed between giving the focus and offering the keys, so no
    // other program's window can take the activation, and with it the focus, meanwhile.
    SetFocus(form_.TabWindow());
    MSG down = KeyMessage(form_.TabWindow(), WM_KEYDOWN, GetParam().key, 1);
    MSG up = KeyMessage(form_.TabWindow(), WM_KEYUP, GetParam().key, static_cast<LPARAM>(0xC0000001u));
    EXPECT_TRUE(form_.Control().TranslateAccelerator(down));
    form_.Control().TranslateAccelerator(up);
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    PumpMessages();
    EXPECT_EQ(form_.Control().Get(L"SelectedTab").AsLong(), GetParam().selectedAfter);
    ASSERT_EQ(form_.Events().size(), 2u);
    EXPECT_EQ(form_.Events()[0], L"BeforeClick 1");
    EXPECT_EQ(form_.Events()[1], L"TabClick " + std::to_wstring(GetParam().selectedAfter));
}

INSTANTIATE_TEST_SUITE_P(Keys, TabKeys,
                         testing::Values(KeyCase{"Right", VK_RIGHT, false, false, 2},
                                         KeyCase{"ControlTab", VK_TAB, true, false, 2},
                                         KeyCase{"ControlShiftTab", VK_TAB, true, true, 3}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(TabStripMessages, KeysAreNotTakenWhileTheFocusIsElsewhere) {
    SetFocus(form_.TabWindow());
    PumpMessages();
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 260, 100, 20, form_.FormWindow(), nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetFocus(other);
    MSG down = KeyMessage(other, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_FALSE(form_.Control().TranslateAccelerator(down));
    EXPECT_EQ(form_.Control().Get(L"SelectedTab").AsLong(), 1);
    DestroyWindow(other);
}

TEST_F(TabStripMessages, ATooltipComesFromTheRecordOfTheTabUnderTheCursor) {
    form_.Control().Call(L"AddTab", {Variant(L"Fourth"), Variant(-1L), Variant(L""), Variant(L"Fourth tab's tip")});
    EXPECT_EQ(TooltipAt(form_, TabCenterOnScreen(form_.TabWindow(), 3)), L"Fourth tab's tip");
    // A tab without a tooltip gives none.
    EXPECT_EQ(TooltipAt(form_, TabCenterOnScreen(form_.TabWindow(), 0)), L"");
    // A tooltip changed on the record shows at the next request.
    Variant collection = form_.Control().Get(L"TabsCollection");
    Variant record = GetProperty(collection.Get().pdispVal, L"Item", {Variant(L"0")});
    PutProperty(record.Get().pdispVal, L"Tooltip", Variant(L"now with a tip"));
    EXPECT_EQ(TooltipAt(form_, TabCenterOnScreen(form_.TabWindow(), 0)), L"now with a tip");
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TabStripMessages, WithShowTooltipsOffNoTextIsGiven) {
    form_.Control().Call(L"AddTab", {Variant(L"Fourth"), Variant(-1L), Variant(L""), Variant(L"tip")});
    form_.Control().Put(L"ShowTooltips", Variant(false));
    EXPECT_EQ(TooltipAt(form_, TabCenterOnScreen(form_.TabWindow(), 3)), L"");
}

TEST_F(TabStripMessages, ATabWithoutARecordUnderItsPositionGivesNoTooltipAndNoReport) {
    form_.Control().Call(L"AddTab", {Variant(L"Late"), Variant(-1L), Variant(L""), Variant(L"late tip"), Variant(7L)});
    boxes_.Clear();
    // Tab 4 of the row: its position "3" is no key of the collection.
    EXPECT_EQ(TooltipAt(form_, TabCenterOnScreen(form_.TabWindow(), 3)), L"");
    EXPECT_TRUE(boxes_.Shown().empty());
}

// The owner-drawn tab path: the message layer hands WM_MEASUREITEM and WM_DRAWITEM of its
// own window to MeasureItem and DrawItem, whose handlers may change the size or ask for
// the default drawing.
TEST_F(TabStripMessages, MeasureItemTakesTheSizeTheHandlerGives) {
    form_.OnEvent([](DISPID dispid, DISPPARAMS& params) {
        if (dispid != 3 || params.cArgs != 4) return;
        *params.rgvarg[2].plVal = 80;              // WidthPixels
        *params.rgvarg[0].pboolVal = VARIANT_FALSE;  // bDoDefault
    });
    MEASUREITEMSTRUCT record{};
    record.CtlType = ODT_TAB;
    record.itemID = 1;
    record.itemWidth = 50;
    record.itemHeight = 20;
    SendMessageW(form_.Control().Window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(record.itemWidth, 80u);
    EXPECT_EQ(record.itemHeight, 20u);
    EXPECT_EQ(form_.Events(), (std::vector<std::wstring>{L"MeasureItem 1"}));
}

TEST_F(TabStripMessages, DrawItemDrawsTheDefaultTabWhenTheHandlerAsks) {
    HDC screen = GetDC(nullptr);
    MemoryDc dc(CreateCompatibleDC(screen));
    GdiObject bitmap(CreateCompatibleBitmap(screen, 60, 20));
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc.Get(), bitmap.Get());
    RECT all{0, 0, 60, 20};
    GdiObject black(CreateSolidBrush(RGB(0, 0, 0)));
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(black.Get()));

    bool asked = false;
    form_.OnEvent([&](DISPID dispid, DISPPARAMS& params) {
        if (dispid != 2 || params.cArgs != 9) return;
        asked = true;
        *params.rgvarg[0].pboolVal = VARIANT_TRUE;  // bDoDefault
    });
    DRAWITEMSTRUCT record{};
    record.CtlType = ODT_TAB;
    record.itemID = 0;
    record.itemState = ODS_SELECTED;
    record.hDC = dc.Get();
    record.rcItem = all;
    SendMessageW(form_.Control().Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_TRUE(asked);
    EXPECT_EQ(GetPixel(dc.Get(), 1, 1), GetSysColor(COLOR_BTNFACE));
    SelectObject(dc.Get(), old);

    // Other kinds of owner-drawn items are not the tab strip's.
    form_.ForgetEvents();
    record.CtlType = ODT_BUTTON;
    SendMessageW(form_.Control().Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_TRUE(form_.Events().empty());
}

}  // namespace
