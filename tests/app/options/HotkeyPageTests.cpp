// The hotkey page beyond a desktop's own hotkey, driven as a user drives it: the move
// hotkey of the chosen desktop and the program's pin hotkey, set and cleared; and the note
// that another program holds a key the user chose.
#include "HotkeyTestWindow.h"
#include "OptionsTestSupport.h"

namespace {

bool Shown(HWND control) { return control && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

std::wstring TextOf(HWND control) {
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    return text;
}

int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

// Modifier list positions of the move and pin hotkeys beyond the four single modifiers.
constexpr int kAltShift = 4, kCtrlShift = 5;
// Key list positions.
constexpr int kKey1 = 7, kKey2 = 8, kKey3 = 9, kKeyP = 31;
constexpr int kCtrl = 1;

TEST_F(OptionsFormTest, AMoveHotkeyAndThePinHotkeyAreChosenAndClearedOnTheHotkeyPage) {
    const HWND page = form_.Page(0);
    ASSERT_NE(PageItem(0, IDC_HAS_MOVE_HOTKEY), nullptr) << "the page offers a move hotkey";
    ASSERT_NE(PageItem(0, IDC_HAS_PIN_HOTKEY), nullptr) << "the page offers the pin hotkey";
    EXPECT_EQ(TextOf(PageItem(0, IDC_HAS_MOVE_HOTKEY)), LanguageText(101));
    EXPECT_EQ(TextOf(PageItem(0, IDC_HAS_PIN_HOTKEY)), LanguageText(102));
    EXPECT_EQ(SendMessageW(PageItem(0, IDC_MOVE_KEY1), CB_GETCOUNT, 0, 0), 8) << "four modifiers and four pairs";

    // Desktop 3 gets CTRL+SHIFT+3 to send the window in front there.
    ChooseDesktop(2);
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_HAS_MOVE_HOTKEY), BST_UNCHECKED) << "none unless chosen";
    EXPECT_FALSE(IsWindowEnabled(PageItem(0, IDC_MOVE_KEY1)));
    Click(page, IDC_HAS_MOVE_HOTKEY);
    EXPECT_EQ(places_.AppValue(L"hasMoveHotkey", L"2"), L"1");
    EXPECT_TRUE(IsWindowEnabled(PageItem(0, IDC_MOVE_KEY1)));
    const int rebuildsBefore = host_.rebuilds;
    Choose(PageItem(0, IDC_MOVE_KEY1), kCtrlShift);
    Choose(PageItem(0, IDC_MOVE_KEY2), kKey3);
    EXPECT_EQ(places_.AppValue(L"MoveHotkey", L"2"), L"5,9");
    EXPECT_GT(host_.rebuilds, rebuildsBefore) << "the hotkeys are registered again at once";
    EXPECT_EQ(places_.AppValue(L"hasMoveHotkey", L"1"), L"<absent>") << "desktop 2 got none";

    // Another desktop shows its own; back on desktop 3 its choice is shown again.
    ChooseDesktop(1);
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_HAS_MOVE_HOTKEY), BST_UNCHECKED);
    ChooseDesktop(2);
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_HAS_MOVE_HOTKEY), BST_CHECKED);
    EXPECT_EQ(Selection(PageItem(0, IDC_MOVE_KEY1)), kCtrlShift);
    EXPECT_EQ(Selection(PageItem(0, IDC_MOVE_KEY2)), kKey3);

    // The pin hotkey is the program's, whichever desktop is chosen.
    Click(page, IDC_HAS_PIN_HOTKEY);
    Choose(PageItem(0, IDC_PIN_KEY1), kAltShift);
    Choose(PageItem(0, IDC_PIN_KEY2), kKeyP);
    EXPECT_EQ(places_.AppValue(L"", L"PinHotkey"), L"4,31");
    ChooseDesktop(3);
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_HAS_PIN_HOTKEY), BST_CHECKED);
    EXPECT_EQ(Selection(PageItem(0, IDC_PIN_KEY2)), kKeyP);

    // A key some other hotkey of the program already holds is not taken twice.
    ChooseDesktop(1);
    Click(page, IDC_HAS_MOVE_HOTKEY);
    Choose(PageItem(0, IDC_MOVE_KEY1), kCtrlShift);
    Choose(PageItem(0, IDC_MOVE_KEY2), kKey3);
    EXPECT_NE(places_.AppValue(L"MoveHotkey", L"1"), L"5,9") << "desktop 3's move hotkey";
    Choose(PageItem(0, IDC_MOVE_KEY1), kAltShift);
    Choose(PageItem(0, IDC_MOVE_KEY2), kKeyP);
    EXPECT_NE(places_.AppValue(L"MoveHotkey", L"1"), L"4,31") << "the pin hotkey";

    // Cleared, both are gone.
    ChooseDesktop(2);
    Click(page, IDC_HAS_MOVE_HOTKEY);
    EXPECT_EQ(places_.AppValue(L"hasMoveHotkey", L"2"), L"0");
    Click(page, IDC_HAS_PIN_HOTKEY);
    EXPECT_EQ(places_.AppValue(L"", L"PinHotkey"), L"");
    EXPECT_FALSE(IsWindowEnabled(PageItem(0, IDC_PIN_KEY1)));
}

TEST_F(OptionsFormTest, AKeyAnotherProgramHoldsIsShownAsTakenNextToIt) {
    // Another program took CTRL+1 and ALT+SHIFT+P first.
    HotkeyTestWindow otherProgram;
    ASSERT_TRUE(RegisterHotKey(otherProgram.Handle(), 1, MOD_CONTROL, '1'));
    ASSERT_TRUE(RegisterHotKey(otherProgram.Handle(), 2, MOD_ALT | MOD_SHIFT, 'P'));
    const HWND page = form_.Page(0);

    ChooseDesktop(1);
    Click(page, IDC_HAS_HOTKEY);
    Choose(PageItem(0, IDC_KEY1), kCtrl);
    Choose(PageItem(0, IDC_KEY2), kKey1);
    EXPECT_EQ(places_.AppValue(L"Hotkey", L"1"), L"1,7") << "stored all the same";
    EXPECT_TRUE(Shown(PageItem(0, IDC_HOTKEY_TAKEN))) << "CTRL+1 is shown taken";
    EXPECT_EQ(TextOf(PageItem(0, IDC_HOTKEY_TAKEN)), L"Von einem anderen Programm belegt");
    // Another desktop shows its own key; back on desktop 2 the page says so again.
    ChooseDesktop(0);
    EXPECT_FALSE(Shown(PageItem(0, IDC_HOTKEY_TAKEN))) << "desktop 1 has no hotkey";
    ChooseDesktop(1);
    EXPECT_TRUE(Shown(PageItem(0, IDC_HOTKEY_TAKEN)));
    Choose(PageItem(0, IDC_KEY2), kKey2);
    EXPECT_FALSE(Shown(PageItem(0, IDC_HOTKEY_TAKEN))) << "CTRL+2 is free";

    Click(page, IDC_HAS_PIN_HOTKEY);
    Choose(PageItem(0, IDC_PIN_KEY1), kAltShift);
    Choose(PageItem(0, IDC_PIN_KEY2), kKeyP);
    EXPECT_TRUE(Shown(PageItem(0, IDC_PIN_TAKEN))) << "ALT+SHIFT+P is shown taken";
    Click(page, IDC_HAS_MOVE_HOTKEY);
    Choose(PageItem(0, IDC_MOVE_KEY1), kCtrlShift);
    Choose(PageItem(0, IDC_MOVE_KEY2), kKey2);
    EXPECT_FALSE(Shown(PageItem(0, IDC_MOVE_TAKEN))) << "CTRL+SHIFT+2 is free";

    UnregisterHotKey(otherProgram.Handle(), 1);
    UnregisterHotKey(otherProgram.Handle(), 2);
}

}  // namespace
