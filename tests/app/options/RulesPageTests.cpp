// The window-rules page of the options dialog as a user drives it: rules added, changed,
// moved and removed land in the registry exactly as the list shows them and the running
// tray is told at once; a rule without a program is refused with a note on the page; and
// "always on this desktop" beside the task list makes a rule from a helper program's window.
#include "MonitorScale.h"
#include "OptionsTestSupport.h"
#include "SystemText.h"
#include "WindowOwnerProcess.h"
#include "WindowRuleSettings.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Tab numbers and page numbers are counted apart. ClickTab takes only the tab constants, and
// PageItem and form_.Page take only the page constants; swapping them addresses another page.
constexpr int kRulesTab = 5;
constexpr int kRulesPage = 4;
constexpr int kWallpaperTab = 3;
constexpr int kWallpaperPage = 2;

// Cells are read top to bottom, so a test compares the list's order as well as its texts. Each
// cell is cut to 259 characters by the buffer, and an empty list gives an empty vector.
std::vector<std::wstring> ColumnTexts(HWND list, int column) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        wchar_t text[260] = {};
        ListView_GetItemText(list, i, column, text, 260);
        texts.push_back(text);
    }
    return texts;
}

// Desktop comes second here but fifth in WindowRule. It counts from 0, so Rule(L"Notepad.exe", 3,
// ...) is listed as "Desktop 4".
WindowRule Rule(const wchar_t* program, int16_t desktop, const wchar_t* windowClass = L"", const wchar_t* title = L"",
                bool pinned = false, bool switchToIt = false) {
    return WindowRule{program, windowClass, title, pinned, desktop, switchToIt};
}

class RulesPageTest : public OptionsFormTest {
protected:
    HWND RulesItem(int id) const { return PageItem(kRulesPage, id); }
    HWND RuleList() const { return RulesItem(IDC_RULES); }

    // As a user clicks the middle of a list's item (the button's release waits in the queue,
    // where the list looks for it while it tells a click from a drag).
    void ClickListItem(HWND list, int item) {
        // The label rectangle's centre is where the click lands. The button-up is posted before
        // the button-down is sent, because the list handles the down at once and looks for the
        // release during that call. The final assertion fails the test if the click selected
        // nothing or the wrong row.
        RECT bounds{};
        ASSERT_TRUE(ListView_GetItemRect(list, item, &bounds, LVIR_LABEL)) << "no item " << item;
        const LPARAM at = MAKELPARAM((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        Pump();
        ASSERT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), item) << "the click chose the item";
    }
    // As a user replaces the text of an edit box.
    void Retype(int id, const std::wstring& text) {
        // Selecting from 0 to -1 takes the whole text, and WM_CLEAR deletes it, so Type starts on
        // an empty box; an empty text leaves it empty.
        SendMessageW(RulesItem(id), EM_SETSEL, 0, -1);
        SendMessageW(RulesItem(id), WM_CLEAR, 0, 0);
        Type(RulesItem(id), text);
    }
    // The editor filled in and one of its buttons pressed. desktopEntry: the position in
    // the desktop list (the last entry: on every desktop).
    void Edit(const std::wstring& program, const std::wstring& windowClass, const std::wstring& title, int desktopEntry,
              bool switchToIt) {
        Retype(IDC_RULE_PROGRAM, program);
        Retype(IDC_RULE_CLASS, windowClass);
        Retype(IDC_RULE_TITLE, title);
        Choose(RulesItem(IDC_RULE_DESKTOP), desktopEntry);
        // A click flips the check box, so it is clicked only when its present state differs from
        // the one wanted.
        if ((IsDlgButtonChecked(form_.Page(kRulesPage), IDC_RULE_SWITCH) == BST_CHECKED) != switchToIt)
            Click(form_.Page(kRulesPage), IDC_RULE_SWITCH);
    }
    void Press(int button) {
        // A disabled button fails the test instead of being clicked to no effect. Pump lets the
        // page finish handling the click before anything is checked.
        ASSERT_TRUE(IsWindowEnabled(RulesItem(button))) << "button " << button << " is disabled";
        Click(form_.Page(kRulesPage), button);
        Pump();
    }
    // The rules are read back from the registry, not from the list, so each check sees what was
    // really stored.
    StoredWindowRules Stored() const { return ReadWindowRules(places_.Locations().appKey); }
    bool NoteShown() const { return IsWindowVisible(RulesItem(IDC_RULE_NOTE)) != FALSE; }
};

TEST_F(RulesPageTest, RulesAddedChangedMovedAndRemovedAreStoredExactlyAsListedTheTrayFollowsAndReopeningShowsThem) {
    ClickTab(kRulesTab);
    ASSERT_TRUE(IsWindowVisible(form_.Page(kRulesPage)));
    EXPECT_EQ(WindowText(RulesItem(IDC_RULE_ADD)), LanguageText(169));
    // The combo box has four desktops and then, at entry 4, every desktop. The calculator's rule
    // below picks that last entry.
    EXPECT_EQ(SendMessageW(RulesItem(IDC_RULE_DESKTOP), CB_GETCOUNT, 0, 0), 5) << "four desktops and every desktop";
    wchar_t entry[64] = {};
    SendMessageW(RulesItem(IDC_RULE_DESKTOP), CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(entry));
    EXPECT_EQ(std::wstring(entry), LanguageText(167));

    Edit(L"notepad.exe", L"", L"", 2, false);
    Press(IDC_RULE_ADD);
    Edit(L"calc.exe", L"CalcFrame", L"Rechner", 4, true);
    Press(IDC_RULE_ADD);
    Edit(L"mail.exe", L"", L"Posteingang", 1, false);
    Press(IDC_RULE_ADD);
    EXPECT_EQ(ColumnTexts(RuleList(), 0), (std::vector<std::wstring>{L"notepad.exe", L"calc.exe", L"mail.exe"}));

    // The first rule changed: another desktop and only windows whose title holds "Notes".
    ClickListItem(RuleList(), 0);
    EXPECT_EQ(WindowText(RulesItem(IDC_RULE_PROGRAM)), L"notepad.exe") << "the editor shows the chosen rule";
    // Only the capital N, the title and the desktop change. Entry 3 later shows as "Desktop 4".
    Edit(L"Notepad.exe", L"", L"Notes", 3, false);
    Press(IDC_RULE_CHANGE);
    // The mail rule moved up before the calculator's, then the calculator's removed.
    ClickListItem(RuleList(), 2);
    // The mail rule at row 2 goes to row 1, which leaves the calculator's rule at row 2 for the
    // removal.
    Press(IDC_RULE_UP);
    EXPECT_EQ(ColumnTexts(RuleList(), 0), (std::vector<std::wstring>{L"Notepad.exe", L"mail.exe", L"calc.exe"}));
    ClickListItem(RuleList(), 2);
    Press(IDC_RULE_REMOVE);

    const std::vector<WindowRule> expected{Rule(L"Notepad.exe", 3, L"", L"Notes"),
                                           Rule(L"mail.exe", 1, L"", L"Posteingang")};
    EXPECT_EQ(ColumnTexts(RuleList(), 0), (std::vector<std::wstring>{L"Notepad.exe", L"mail.exe"}));
    EXPECT_EQ(ColumnTexts(RuleList(), 3), (std::vector<std::wstring>{L"Desktop 4", L"Desktop 2"}));
    // Three adds, one change, one move and one removal make 6 notices.
    EXPECT_EQ(host_.ruleChanges, 6) << "the tray is told of every change at once";
    EXPECT_EQ(Stored().rules, expected) << "stored at once, as every page stores";

    Click(Dialog(), IDC_CLOSE);
    Pump();
    ASSERT_FALSE(form_.IsOpen());
    const StoredWindowRules stored = Stored();
    EXPECT_EQ(stored.rules, expected);
    EXPECT_TRUE(stored.skipped.empty());
    // With two rules stored, the subkey "2", left over from when three rules were listed, must be
    // deleted.
    EXPECT_EQ(places_.AppValue(L"Rules", L"Count"), L"2");
    EXPECT_EQ(places_.AppValue(L"Rules\\2", L"Program"), L"<absent>") << "the removed rule's key is gone";

    // Reopening fills the list and the editor from the registry alone, so they show what was
    // stored.
    form_.Show(nullptr);
    Pump();
    EXPECT_EQ(ColumnTexts(RuleList(), 0), (std::vector<std::wstring>{L"Notepad.exe", L"mail.exe"}));
    EXPECT_EQ(ColumnTexts(RuleList(), 2), (std::vector<std::wstring>{L"Notes", L"Posteingang"}));
    ClickListItem(RuleList(), 1);
    EXPECT_EQ(WindowText(RulesItem(IDC_RULE_TITLE)), L"Posteingang");
    // Combo entry 1 matches the mail rule's stored desktop 1.
    EXPECT_EQ(SendMessageW(RulesItem(IDC_RULE_DESKTOP), CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(RulesPageTest, ARuleWithoutAProgramFileNameIsRefusedWithANoteOnThePageAndNothingIsStored) {
    ClickTab(kRulesTab);
    const struct {
        const wchar_t* program;
        int note;
    } cases[] = {{L"", 174}, {L"   ", 174}, {L"C:\\Tools\\notepad.exe", 175}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Edit(c.program, L"Notepad", L"", 1, false);
        Press(IDC_RULE_ADD);
        EXPECT_TRUE(NoteShown());
        EXPECT_EQ(WindowText(RulesItem(IDC_RULE_NOTE)), LanguageText(c.note));
        EXPECT_EQ(ListView_GetItemCount(RuleList()), 0);
        // Count stays absent, so a refused rule writes nothing to the registry, not even an empty
        // rules key.
        EXPECT_EQ(places_.AppValue(L"Rules", L"Count"), L"<absent>");
    }
    EXPECT_EQ(host_.ruleChanges, 0);

    // Changing a stored rule to an empty program keeps the stored rule.
    Edit(L"notepad.exe", L"", L"", 1, false);
    Press(IDC_RULE_ADD);
    EXPECT_FALSE(NoteShown()) << "a rule that can be stored takes the note away";
    Edit(L"", L"", L"", 2, false);
    // The change is refused, so the list and the registry keep notepad.exe on desktop entry 1.
    Press(IDC_RULE_CHANGE);
    EXPECT_TRUE(NoteShown());
    EXPECT_EQ(Stored().rules, std::vector<WindowRule>{Rule(L"notepad.exe", 1)});
    EXPECT_EQ(ColumnTexts(RuleList(), 0), std::vector<std::wstring>{L"notepad.exe"});
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(RulesPageTest, AlwaysOnThisDesktopMakesARuleForTheChosenWindowsProgramAndTheDesktopShown) {
    WindowOwnerProcess helper({L"titled:Helper mail"});
    ASSERT_TRUE(helper.Started());
    const HWND window = helper.Window(1);
    const std::wstring program = L"engine_window_owner.exe";

    // On desktop 3, which the window was hidden with.
    TheDesktopModel().RecordLeftDesktop(2, {{window, helper.ProcessId(), L"Helper mail"}});
    ChooseDesktop(2);
    ClickTab(kWallpaperTab);
    HWND tasks = PageItem(kWallpaperPage, IDC_TASKS);
    HWND always = PageItem(kWallpaperPage, IDC_ALWAYS_HERE);
    EXPECT_EQ(WindowText(always), LanguageText(176));
    // The button stays disabled until a task is selected.
    EXPECT_FALSE(IsWindowEnabled(always)) << "no window chosen yet";
    ASSERT_EQ(ColumnTexts(tasks, 0), std::vector<std::wstring>{L"Helper mail"});
    ClickListItem(tasks, 0);
    ASSERT_TRUE(IsWindowEnabled(always));
    Click(form_.Page(kWallpaperPage), IDC_ALWAYS_HERE);
    Pump();

    // Any message box fails the test with its text. It is narrowed one character at a time, so
    // only ASCII text reads correctly.
    for (const MessageBoxRequest& box : boxes_.Shown()) ADD_FAILURE() << std::string(box.text.begin(), box.text.end());
    StoredWindowRules stored = Stored();
    ASSERT_EQ(stored.rules.size(), 1u);
    // The stored program name is compared ignoring case.
    EXPECT_EQ(CompareStringOrdinal(stored.rules[0].program.c_str(), -1, program.c_str(), -1, TRUE), CSTR_EQUAL)
        << std::string(stored.rules[0].program.begin(), stored.rules[0].program.end());
    EXPECT_EQ(stored.rules[0].desktop, 2);
    EXPECT_FALSE(stored.rules[0].pinned);
    EXPECT_EQ(host_.ruleChanges, 1);
    EXPECT_EQ(ColumnTexts(RuleList(), 3), std::vector<std::wstring>{L"Desktop 3"}) << "the rules page lists it";

    // Back on desktop 1, the window shown there: the program's rule now names desktop 1.
    TheDesktopModel().ForgetAllWindows();
    ChooseDesktop(0);
    // The task list is looked up again after the desktop switch rather than reused.
    tasks = PageItem(kWallpaperPage, IDC_TASKS);
    const std::vector<std::wstring> captions = ColumnTexts(tasks, 0);
    // Desktop 1 may list other windows too, so the helper's row is found by its caption.
    const auto found = std::find(captions.begin(), captions.end(), L"Helper mail");
    ASSERT_NE(found, captions.end());
    ClickListItem(tasks, static_cast<int>(found - captions.begin()));
    Click(form_.Page(kWallpaperPage), IDC_ALWAYS_HERE);
    Pump();
    stored = Stored();
    // The existing rule for the same program takes desktop 0; no second rule is added.
    ASSERT_EQ(stored.rules.size(), 1u) << "the program's rule takes the new desktop; none is added";
    EXPECT_EQ(stored.rules[0].desktop, 0);
    EXPECT_EQ(ColumnTexts(RuleList(), 3), std::vector<std::wstring>{L"Desktop 1"});
    EXPECT_EQ(host_.ruleChanges, 2);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(RulesPageTest, MovedToA150PercentMonitorAndBackThePageScalesItsEditorListAndColumns) {
    ClickTab(kRulesTab);
    Edit(L"notepad.exe", L"", L"", 1, false);
    Press(IDC_RULE_ADD);
    const int font = ControlFontHeight(RuleList());
    const int column = ListView_GetColumnWidth(RuleList(), 0);
    const RECT program = RectInParent(RulesItem(IDC_RULE_PROGRAM));
    ASSERT_GT(font, 0);
    // from holds the scale the dialog is on now, so each step moves it from the previous monitor's
    // scale, not from the start.
    UINT from = kStartDpi;
    for (UINT dpi : kJourneyDpis) {
        SCOPED_TRACE(dpi);
        MoveToMonitorOfScale(Dialog(), from, dpi);
        from = dpi;
        Pump();
        // The font and column width measured at the start scale are expected scaled to each DPI.
        EXPECT_EQ(ControlFontHeight(RuleList()), AtDpi(font, dpi)) << "the list's text";
        EXPECT_EQ(ListView_GetColumnWidth(RuleList(), 0), AtDpi(column, dpi)) << "the program column";
        const RECT now = RectInParent(RulesItem(IDC_RULE_PROGRAM));
        // The box's left edge may be off by 1 pixel, and its width, taken from two scaled edges,
        // by up to 2.
        EXPECT_NEAR(now.left, AtDpi(program.left, dpi), 1) << "the program box's place";
        EXPECT_NEAR(now.right - now.left, AtDpi(program.right - program.left, dpi), 2) << "the program box's width";
        EXPECT_EQ(ColumnTexts(RuleList(), 0), std::vector<std::wstring>{L"notepad.exe"});
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

}  // namespace
