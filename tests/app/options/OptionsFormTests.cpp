// The options dialog as a user drives it: its pages and tabs, the chosen desktop's
// hotkey, name and password, the program options, the language and closing.
#include "LanguageRuntime.h"
#include "OptionsTestSupport.h"
#include "PasswordHash.h"
#include "SystemText.h"

#include <commctrl.h>

namespace {

// The per-user Run key under HKEY_CURRENT_USER. Tests that change it read the value first and
// write it back at the end when one was there, so a machine where the program already starts with
// Windows keeps that value.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// SetUp opens the dialog with four desktops and desktop 0 current. So the desktop list holds four
// entries with position 0 selected, and its last entry, position 3, reads "Desktop 4".
TEST_F(OptionsFormTest, OpensWithItsTextsTheFiveTabsAndTheCurrentDesktopChosen) {
    EXPECT_EQ(WindowText(Dialog()), LanguageText(7));
    EXPECT_EQ(WindowText(Item(IDC_DESKTOP_LABEL)), LanguageText(21));
    EXPECT_EQ(WindowText(PageItem(0, IDC_HAS_HOTKEY)), LanguageText(18));
    EXPECT_EQ(SendMessageW(Item(IDC_DESKTOPS), CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageW(Item(IDC_DESKTOPS), CB_GETCURSEL, 0, 0), 0);
    wchar_t entry[32] = {};
    SendMessageW(Item(IDC_DESKTOPS), CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, L"Desktop 4");
    // The desktop hotkey's modifier list holds four entries. Its key list holds 51, which matches
    // the key positions the hotkey tests use, up to 31.
    EXPECT_EQ(SendMessageW(PageItem(0, IDC_KEY1), CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageW(PageItem(0, IDC_KEY2), CB_GETCOUNT, 0, 0), 51);

    AxControl* tabs = form_.TabStrip();
    ASSERT_NE(tabs, nullptr);
    // TabText takes tab positions counted from 1, so position 5 is the last of the five tabs.
    EXPECT_EQ(tabs->Get(L"TabCount").AsLong(), 5);
    EXPECT_EQ(tabs->Call(L"TabText", {Variant(5L)}).AsText(), L"Window Rules");
    EXPECT_EQ(tabs->Call(L"TabText", {Variant(3L)}).AsText(), L"Wallpaper");
    // Only the first page is visible on opening, and the message box recorder saw no box while the
    // dialog opened.
    EXPECT_TRUE(IsWindowVisible(form_.Page(0)));
    for (int page : {1, 2, 3, 4}) EXPECT_FALSE(IsWindowVisible(form_.Page(page)));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(OptionsFormTest, EachPageLiesOnTheTabStripsDisplayAreaAndATabShowsItsPage) {
    AxControl* tabs = form_.TabStrip();
    RECT page{};
    GetWindowRect(form_.Page(0), &page);
    // GetWindowRect gives screen coordinates. MapWindowPoints turns both corners into the dialog's
    // client coordinates so they can be compared with the tab strip's Position. The strict
    // comparisons require the page to sit inside the display area without touching its edges.
    MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&page), 2);
    RECT tabArea = tabs->Position();
    EXPECT_GT(page.left, tabArea.left);
    EXPECT_GT(page.top, tabArea.top);
    EXPECT_LT(page.right, tabArea.right);
    EXPECT_LT(page.bottom, tabArea.bottom);

    // Tab positions count from 1 and pages from 0, so selecting tab 3 shows Page(2) and tab 2
    // shows Page(1).
    tabs->Call(L"SelectTab", {Variant(3L)});
    EXPECT_FALSE(IsWindowVisible(form_.Page(0)));
    EXPECT_TRUE(IsWindowVisible(form_.Page(2)));
    tabs->Call(L"SelectTab", {Variant(2L)});
    EXPECT_FALSE(IsWindowVisible(form_.Page(2)));
    EXPECT_TRUE(IsWindowVisible(form_.Page(1)));
}

TEST_F(OptionsFormTest, OpeningAgainBringsTheOneDialogForward) {
    HWND first = Dialog();
    // Show while the dialog is open gives back the same window handle rather than a second dialog.
    form_.Show(nullptr);
    EXPECT_EQ(Dialog(), first);
}

// Each WM_CHAR makes the name edit write the whole text so far and ask the host to rebuild. Typing
// "Work" therefore gives four stored values, W, Wo, Wor and Work, and four rebuilds. The name is
// stored under the chosen desktop's number, here "2".
TEST_F(OptionsFormTest, ANameTypedForDesktopTwoIsWrittenAtEveryKeystroke) {
    ChooseDesktop(2);
    const int rebuildsBefore = host_.rebuilds;
    HWND name = PageItem(1, IDC_NAME);
    std::wstring typed;
    for (wchar_t c : std::wstring(L"Work")) {
        Type(name, std::wstring(1, c));
        typed += c;
        EXPECT_EQ(places_.AppValue(L"Name", L"2"), typed);
    }
    EXPECT_EQ(host_.rebuilds - rebuildsBefore, 4);
    // SetWindowTextW also writes the name, so clearing the edit stores an empty string rather than
    // removing the value.
    SetWindowTextW(name, L"");
    EXPECT_EQ(places_.AppValue(L"Name", L"2"), L"");
    EXPECT_NE(places_.AppValue(L"Name", L"0"), L"Work") << "desktop 0 got desktop 2's name";
}

TEST_F(OptionsFormTest, ChoosingADesktopShowsItsSettings) {
    // A stored hotkey "1,8" is a modifier list position and a key list position, separated by a
    // comma. Choosing desktop 1 must therefore select position 1 in the first list and position 8
    // in the second.
    places_.SetAppValue(L"hasHotkey", L"1", L"1");
    places_.SetAppValue(L"Hotkey", L"1", L"1,8");
    places_.SetAppValue(L"Name", L"1", L"Mail");
    places_.SetAppValue(L"ShowNames", L"1", L"1");
    ChooseDesktop(1);
    EXPECT_EQ(IsDlgButtonChecked(form_.Page(0), IDC_HAS_HOTKEY), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(PageItem(0, IDC_KEY2)));
    EXPECT_EQ(SendMessageW(PageItem(0, IDC_KEY1), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(PageItem(0, IDC_KEY2), CB_GETCURSEL, 0, 0), 8);
    EXPECT_EQ(WindowText(PageItem(1, IDC_NAME)), L"Mail");
    EXPECT_EQ(IsDlgButtonChecked(form_.Page(1), IDC_SHOW_NAMES), BST_CHECKED);

    // A desktop without a stored hotkey leaves the lists showing the previous choice.
    ChooseDesktop(3);
    // Desktop 3 has no stored hotkey. Its box shows cleared and the key list is disabled, yet the
    // list keeps position 8 from desktop 1. Showing the desktop writes nothing: AppValue reports
    // "<absent>" for a missing value.
    EXPECT_EQ(IsDlgButtonChecked(form_.Page(0), IDC_HAS_HOTKEY), BST_UNCHECKED);
    EXPECT_FALSE(IsWindowEnabled(PageItem(0, IDC_KEY2)));
    EXPECT_EQ(SendMessageW(PageItem(0, IDC_KEY2), CB_GETCURSEL, 0, 0), 8);
    EXPECT_EQ(WindowText(PageItem(1, IDC_NAME)), L"");
    EXPECT_EQ(places_.AppValue(L"Hotkey", L"3"), L"<absent>") << "showing a desktop stored a hotkey";
}

TEST_F(OptionsFormTest, AHotkeyAnotherDesktopHoldsIsNotStored) {
    // Desktop 3 is given "1,8" before the dialog shows desktop 1. Choosing the same two positions
    // on desktop 1 must then leave desktop 1's value different.
    places_.SetAppValue(L"Hotkey", L"3", L"1,8");
    ChooseDesktop(1);
    Click(form_.Page(0), IDC_HAS_HOTKEY);
    EXPECT_EQ(places_.AppValue(L"hasHotkey", L"1"), L"1");
    const int rebuildsBefore = host_.rebuilds;
    Choose(PageItem(0, IDC_KEY1), 1);
    Choose(PageItem(0, IDC_KEY2), 8);
    EXPECT_NE(places_.AppValue(L"Hotkey", L"1"), L"1,8");
    // The desktop that holds it does not store it again either.
    ChooseDesktop(3);
    Choose(PageItem(0, IDC_KEY2), 8);
    EXPECT_EQ(places_.AppValue(L"Hotkey", L"3"), L"1,8");

    ChooseDesktop(1);
    // Key 9 with modifier position 1 is free, so "1,9" is stored. The rebuild counter, read before
    // any choice, has grown by then.
    Choose(PageItem(0, IDC_KEY2), 9);
    EXPECT_EQ(places_.AppValue(L"Hotkey", L"1"), L"1,9");
    EXPECT_GT(host_.rebuilds, rebuildsBefore);
}

TEST_F(OptionsFormTest, StartWithWindowsWritesAndDeletesTheRunValue) {
    const std::wstring before = ReadUserValue(kRunKey, L"plexor");
    // Ticking the option writes the program folder, the program name and ".exe" as the Run value,
    // and clearing it deletes the value. The splash and icon options are stored under the
    // application's root ("" key) as "1".
    Click(Dialog(), IDC_LOAD_WIN_START);
    EXPECT_EQ(ReadUserValue(kRunKey, L"plexor"), ProgramFolder() + ProgramName() + L".exe");
    Click(Dialog(), IDC_LOAD_WIN_START);
    EXPECT_EQ(ReadUserValue(kRunKey, L"plexor"), L"<absent>");
    Click(Dialog(), IDC_SPLASH);
    EXPECT_EQ(places_.AppValue(L"", L"ShowSplash"), L"1");
    Click(Dialog(), IDC_DESKTOP_ICONS);
    EXPECT_EQ(places_.AppValue(L"", L"UseIcons"), L"1");
    if (before != L"<absent>") WriteUserValue(kRunKey, L"plexor", before);
}

TEST_F(OptionsFormTest, TheClassicTrayIconOptionIsStoredAndTheTrayToldAtOnce) {
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_CLASSIC_TRAY_ICON), BST_UNCHECKED);
    // Each change of the option is stored and reported to the host through ShowDesktopInTray,
    // which trayShowings counts. Unload and Show reopen the dialog, which must read the stored "1"
    // back as a tick.
    Click(Dialog(), IDC_CLASSIC_TRAY_ICON);
    EXPECT_EQ(places_.AppValue(L"", L"ClassicTrayIcon"), L"1");
    EXPECT_EQ(host_.trayShowings, 1);
    form_.Unload();
    form_.Show(nullptr);
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_CLASSIC_TRAY_ICON), BST_CHECKED);
    Click(Dialog(), IDC_CLASSIC_TRAY_ICON);
    EXPECT_EQ(places_.AppValue(L"", L"ClassicTrayIcon"), L"0");
    EXPECT_EQ(host_.trayShowings, 2);
}

TEST_F(OptionsFormTest, AStaleRunValueIsRewrittenWithTheProgramsPlaceOnOpening) {
    const std::wstring before = ReadUserValue(kRunKey, L"plexor");
    form_.Unload();
    // The dialog is closed before the Run value is pointed at another place. Opening it again
    // finds a Run value, ticks the box and rewrites the value with the current place. The closing
    // click then clears it.
    WriteUserValue(kRunKey, L"plexor", L"C:\\Old place\\Plexor.exe");
    form_.Show(nullptr);
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_LOAD_WIN_START), BST_CHECKED);
    EXPECT_EQ(ReadUserValue(kRunKey, L"plexor"), ProgramFolder() + ProgramName() + L".exe");
    Click(Dialog(), IDC_LOAD_WIN_START);
    if (before != L"<absent>") WriteUserValue(kRunKey, L"plexor", before);
}

TEST_F(OptionsFormTest, ThePasswordPageIsDisabledOnlyWhileDesktopZeroIsChosen) {
    // Password state lives under the installation key in two subkeys, HPD and MPD, with one value
    // per desktop number. HPD "1" marks a desktop protected and MPD holds a hash made by
    // HashPassword. With both values present, desktop 2 shows ticked. Desktop 0 is current at
    // first, so its controls are disabled.
    WriteUserValue(places_.Locations().installationKeyParent + L"{OPTIONSTEST}\\HPD", L"2", L"1");
    WriteUserValue(places_.Locations().installationKeyParent + L"{OPTIONSTEST}\\MPD", L"2", HashPassword(L"old", 1000));
    EXPECT_FALSE(IsWindowEnabled(PageItem(0, IDC_PROTECTED)));
    EXPECT_FALSE(IsWindowEnabled(PageItem(0, IDC_PASSWORD)));
    ChooseDesktop(2);
    EXPECT_TRUE(IsWindowEnabled(PageItem(0, IDC_PROTECTED)));
    EXPECT_EQ(IsDlgButtonChecked(form_.Page(0), IDC_PROTECTED), BST_CHECKED);
    ChooseDesktop(1);
    EXPECT_EQ(IsDlgButtonChecked(form_.Page(0), IDC_PROTECTED), BST_UNCHECKED);
    ChooseDesktop(0);
    EXPECT_FALSE(IsWindowEnabled(PageItem(0, IDC_PROTECTED)));
}

TEST_F(OptionsFormTest, CloseIsDisabledWhileTheEntriesDiffer) {
    ChooseDesktop(2);
    Type(PageItem(0, IDC_PASSWORD), L"abc");
    Type(PageItem(0, IDC_CONFIRM), L"abd");
    // The entries differ, so the watch disables close, and clicking it leaves the dialog open. A
    // backspace sent as WM_CHAR removes the last "d", and typing "c" makes the entries equal.
    EXPECT_FALSE(CloseEnabledAfterWatch());
    Click(Dialog(), IDC_CLOSE);
    EXPECT_TRUE(form_.IsOpen());
    SendMessageW(PageItem(0, IDC_CONFIRM), WM_CHAR, VK_BACK, 1);
    Type(PageItem(0, IDC_CONFIRM), L"c");
    EXPECT_TRUE(CloseEnabledAfterWatch());
    // Letter case counts.
    SetWindowTextW(PageItem(0, IDC_CONFIRM), L"ABC");
    EXPECT_FALSE(CloseEnabledAfterWatch());
}

TEST_F(OptionsFormTest, ACommittedPasswordIsStoredAsAHashTheLoginPromptAcceptsAndTheEntriesAreEmptied) {
    ChooseDesktop(2);
    Click(form_.Page(0), IDC_PROTECTED);
    EXPECT_EQ(PasswordValue(L"HPD", 2), L"1");
    Type(PageItem(0, IDC_PASSWORD), L"Secret 1");
    Type(PageItem(0, IDC_CONFIRM), L"Secret 1");
    ASSERT_TRUE(CloseEnabledAfterWatch());
    HWND dialog = Dialog();
    HWND password = PageItem(0, IDC_PASSWORD);
    // Closing hands the dialog to the host's MinimizeToTray, which hides it, and the form then
    // reports itself closed.
    Click(Dialog(), IDC_CLOSE);

    EXPECT_FALSE(form_.IsOpen());
    ASSERT_EQ(host_.minimized.size(), 1u);
    EXPECT_EQ(host_.minimized[0], dialog);
    // The stored value is hash text: it does not contain the typed word, and CheckPassword accepts
    // only the exact letter case. The password edit no longer exists as a window once the dialog
    // has closed.
    const std::wstring stored = PasswordValue(L"MPD", 2);
    EXPECT_TRUE(IsPasswordHash(stored)) << "stored as text";
    EXPECT_EQ(stored.find(L"Secret"), std::wstring::npos);
    EXPECT_TRUE(CheckPassword(stored, L"Secret 1").matches);
    EXPECT_FALSE(CheckPassword(stored, L"secret 1").matches);
    EXPECT_FALSE(IsWindow(password));
}

TEST_F(OptionsFormTest, ProtectionWithoutAPasswordHoldsCloseUntilTwoEqualNonBlankEntriesOrTheTickGoes) {
    ChooseDesktop(3);
    Click(form_.Page(0), IDC_PROTECTED);
    // Ticking protection on a desktop without a password holds close. Two entries of blanks do not
    // count as a password either.
    EXPECT_FALSE(CloseEnabledAfterWatch()) << "a protected desktop without a password could be left";
    Type(PageItem(0, IDC_PASSWORD), L"  ");
    Type(PageItem(0, IDC_CONFIRM), L"  ");
    EXPECT_FALSE(CloseEnabledAfterWatch()) << "blanks made a password";
    // Clearing the tick frees close. Closing then stores HPD "0" and no MPD value for desktop 3.
    Click(form_.Page(0), IDC_PROTECTED);
    EXPECT_TRUE(CloseEnabledAfterWatch());
    Click(Dialog(), IDC_CLOSE);
    EXPECT_EQ(PasswordValue(L"MPD", 3), L"<absent>");
    EXPECT_EQ(PasswordValue(L"HPD", 3), L"0");
}

TEST_F(OptionsFormTest, ClearingProtectionDeletesThePassword) {
    const std::wstring keys = places_.Locations().installationKeyParent + L"{OPTIONSTEST}";
    WriteUserValue(keys + L"\\HPD", L"2", L"1");
    WriteUserValue(keys + L"\\MPD", L"2", HashPassword(L"old", 1000));
    ChooseDesktop(2);
    ASSERT_EQ(IsDlgButtonChecked(form_.Page(0), IDC_PROTECTED), BST_CHECKED);
    // Clearing the tick acts at once, without closing: HPD becomes "0" and the MPD value is
    // deleted.
    Click(form_.Page(0), IDC_PROTECTED);
    EXPECT_EQ(PasswordValue(L"HPD", 2), L"0");
    EXPECT_EQ(PasswordValue(L"MPD", 2), L"<absent>");
}

TEST_F(OptionsFormTest, ALanguageChangeRetextsTheOpenDialog) {
    const std::wstring germanCaption = WindowText(Dialog());
    // Announce switches the current language to English (US), and the open dialog takes the texts
    // of that language. The close button then no longer shows the German text. SetLanguage at the
    // end puts back the language SetUp chose.
    langruntime::RuntimeSupport announcer([](long, const std::wstring&) {});
    announcer.Announce(Language::EnglishUs, LanguageName(Language::EnglishUs));
    EXPECT_EQ(CurrentLanguage(), Language::EnglishUs);
    EXPECT_EQ(WindowText(Dialog()), LanguageText(7));
    EXPECT_EQ(WindowText(Item(IDC_CLOSE)), LanguageText(19));
    EXPECT_EQ(WindowText(PageItem(1, IDC_SHOW_NAMES)), LanguageText(34));
    EXPECT_NE(WindowText(Item(IDC_CLOSE)), L"&Schlie\x00dfen");
    SetLanguage(Language::GermanAustria);
}

TEST_F(OptionsFormTest, TheWindowsCloseCommandsDoNotCloseIt) {
    HMENU system = GetSystemMenu(Dialog(), FALSE);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE;
    // The system menu item looked up by that command id must be disabled. Each of the three close
    // messages is then sent, and after the queue is pumped the dialog is still open and visible.
    ASSERT_TRUE(GetMenuItemInfoW(system, 1964, FALSE, &item));
    EXPECT_NE(item.fState & MFS_DISABLED, 0u);
    SendMessageW(Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageW(Dialog(), WM_CLOSE, 0, 0);
    SendMessageW(Dialog(), WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_TRUE(form_.IsOpen());
    EXPECT_TRUE(IsWindowVisible(Dialog()));
}

// The password page always belongs to the desktop chosen at the top: a password typed for
// desktop 2 is stored for desktop 2, whichever desktop is chosen when the dialog closes.
TEST_F(OptionsFormTest, TypingAPasswordForDesktop2AndClosingOnAnyDesktopProtectsDesktop2Alone) {
    // Each case deletes the installation's key tree first, so the password values of one case
    // cannot reach the next. It reopens the dialog, which the previous case closed.
    const std::wstring keys = places_.Locations().installationKeyParent + L"{OPTIONSTEST}";
    struct Case {
        const char* name;
        std::vector<int> chosenAfterTyping;  // the desktops chosen before closing
        bool tickShownOnClosing;
    } cases[] = {
        {"closing on desktop 3", {3}, false},
        {"closing on desktop 2 after a look at desktop 3", {3, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteTreeW(HKEY_CURRENT_USER, keys.c_str());
        if (!form_.IsOpen()) form_.Show(nullptr);
        ChooseDesktop(2);
        Click(form_.Page(0), IDC_PROTECTED);
        Type(PageItem(0, IDC_PASSWORD), L"Zwei 2");
        Type(PageItem(0, IDC_CONFIRM), L"Zwei 2");
        // Each desktop chosen after typing shows empty entries. The tick follows the chosen
        // desktop: cleared on desktop 3, shown again on desktop 2.
        for (int desktop : c.chosenAfterTyping) {
            ChooseDesktop(desktop);
            EXPECT_EQ(SendMessageW(Item(IDC_DESKTOPS), CB_GETCURSEL, 0, 0), desktop);
            EXPECT_EQ(WindowText(PageItem(0, IDC_PASSWORD)), L"") << "entries of another desktop shown";
            EXPECT_EQ(WindowText(PageItem(0, IDC_CONFIRM)), L"") << "entries of another desktop shown";
        }
        EXPECT_EQ(IsDlgButtonChecked(form_.Page(0), IDC_PROTECTED) == BST_CHECKED, c.tickShownOnClosing);
        // No wait for the watch is needed here, because the password page updates close as the
        // user types.
        ASSERT_TRUE(CloseEnabled());
        Click(Dialog(), IDC_CLOSE);
        EXPECT_FALSE(form_.IsOpen());

        // In both cases the password and the HPD "1" mark land on desktop 2 only. Desktops 1 and 3
        // get no MPD value, and their HPD is not "1".
        EXPECT_TRUE(CheckPassword(PasswordValue(L"MPD", 2), L"Zwei 2").matches);
        EXPECT_EQ(PasswordValue(L"HPD", 2), L"1");
        for (int other : {1, 3}) {
            EXPECT_EQ(PasswordValue(L"MPD", other), L"<absent>") << other;
            EXPECT_NE(PasswordValue(L"HPD", other), L"1") << other;
        }
    }
}

// Ticking the box of a desktop without a password keeps the user on that desktop's page
// until the password is typed twice (or the tick is cleared); choosing another desktop
// brings the chooser back and says why.
TEST_F(OptionsFormTest, TickingDesktop3WithoutAPasswordAndChoosingDesktop1BringsDesktop3BackAndSaysWhy) {
    ChooseDesktop(3);
    Click(form_.Page(0), IDC_PROTECTED);
    // Tab 2 shows Page(1), so the password page is hidden when desktop 1 is chosen. The desktop
    // list snaps back to desktop 3, Page(0) is shown again, and the note gives text 132.
    form_.TabStrip()->Call(L"SelectTab", {Variant(2L)});
    ChooseDesktop(1);
    EXPECT_EQ(SendMessageW(Item(IDC_DESKTOPS), CB_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(IsWindowVisible(form_.Page(0))) << "the page of desktop 3 is shown again";
    EXPECT_EQ(IsDlgButtonChecked(form_.Page(0), IDC_PROTECTED), BST_CHECKED);
    EXPECT_TRUE(IsWindowVisible(PageItem(0, IDC_PASSWORD_NOTE)));
    EXPECT_EQ(WindowText(PageItem(0, IDC_PASSWORD_NOTE)), LanguageText(132));
    EXPECT_FALSE(CloseEnabled());

    Type(PageItem(0, IDC_PASSWORD), L"Drei");
    Type(PageItem(0, IDC_CONFIRM), L"Drei");
    // With two equal entries, choosing another desktop is allowed. The password for desktop 3 is
    // stored at that moment, before any close, and the note is emptied.
    ChooseDesktop(1);
    EXPECT_EQ(SendMessageW(Item(IDC_DESKTOPS), CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(CheckPassword(PasswordValue(L"MPD", 3), L"Drei").matches);
    EXPECT_EQ(PasswordValue(L"HPD", 3), L"1");
    EXPECT_EQ(WindowText(PageItem(0, IDC_PASSWORD_NOTE)), L"");
    EXPECT_TRUE(CloseEnabled());
}

// Entries that disagree never hold the dialog for a reason the user cannot see: choosing
// another desktop after a try at another tab (which gives way to the password page at
// once) shows the page of the desktop they belong to again.
TEST_F(OptionsFormTest, EntriesThatDifferForDesktop2AreShownAgainWhenDesktop3IsChosenFromAnotherTab) {
    ChooseDesktop(2);
    Type(PageItem(0, IDC_PASSWORD), L"abc");
    Type(PageItem(0, IDC_CONFIRM), L"abd");
    // Tab 3 hides the password page. Choosing desktop 3 keeps desktop 2 chosen and brings the
    // first tab back, since SelectedTab reports 1. The note gives text 131, and the typed entries
    // stay as they were.
    form_.TabStrip()->Call(L"SelectTab", {Variant(3L)});
    ChooseDesktop(3);
    EXPECT_EQ(SendMessageW(Item(IDC_DESKTOPS), CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(IsWindowVisible(form_.Page(0)));
    EXPECT_EQ(form_.TabStrip()->Get(L"SelectedTab").AsLong(), 1);
    EXPECT_TRUE(IsWindowVisible(PageItem(0, IDC_PASSWORD_NOTE)));
    EXPECT_EQ(WindowText(PageItem(0, IDC_PASSWORD_NOTE)), LanguageText(131));
    EXPECT_EQ(WindowText(PageItem(0, IDC_PASSWORD)), L"abc") << "what was typed stays to be mended";
    EXPECT_FALSE(CloseEnabled());

    SendMessageW(PageItem(0, IDC_CONFIRM), WM_CHAR, VK_BACK, 1);
    Type(PageItem(0, IDC_CONFIRM), L"c");
    ASSERT_TRUE(CloseEnabled());
    // Mended and closed, the password is stored for desktop 2, and desktop 3 gets no MPD value.
    Click(Dialog(), IDC_CLOSE);
    EXPECT_TRUE(CheckPassword(PasswordValue(L"MPD", 2), L"abc").matches);
    EXPECT_EQ(PasswordValue(L"MPD", 3), L"<absent>");
}

// The close button never stays disabled for a reason the user cannot see: while the
// password page holds the dialog, a click on another tab brings that page back with its
// note; once the entries are set right, the tab opens.
TEST_F(OptionsFormTest, ClickingTheIconsTabWhileDesktop2sPasswordPageHoldsCloseKeepsTheReasonInSight) {
    // Each case holds the reason close is held and the text number the note must show for it: 131
    // for entries that differ, 132 for a tick without a password.
    struct Case {
        const char* name;
        bool tick;
        const wchar_t* password;
        const wchar_t* confirmation;
        int note;
    } cases[] = {
        {"two different passwords typed", false, L"abc", L"abd", 131},
        {"ticked without a password", true, L"", L"", 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseDesktop(2);
        if (c.tick) Click(form_.Page(0), IDC_PROTECTED);
        Type(PageItem(0, IDC_PASSWORD), c.password);
        Type(PageItem(0, IDC_CONFIRM), c.confirmation);
        ASSERT_FALSE(CloseEnabled());

        // ClickTab sends real mouse messages to the tab window, unlike SelectTab. While close is
        // held, the click on the fourth tab leaves the first tab selected with Page(0) and its
        // note shown.
        ClickTab(4);
        EXPECT_FALSE(CloseEnabled());
        EXPECT_TRUE(IsWindowVisible(form_.Page(0))) << "the page that says why close is disabled is shown";
        EXPECT_FALSE(IsWindowVisible(form_.Page(3)));
        EXPECT_EQ(form_.TabStrip()->Get(L"SelectedTab").AsLong(), 1);
        EXPECT_TRUE(IsWindowVisible(PageItem(0, IDC_PASSWORD_NOTE)));
        EXPECT_EQ(WindowText(PageItem(0, IDC_PASSWORD_NOTE)), LanguageText(c.note));
        EXPECT_EQ(SendMessageW(Item(IDC_DESKTOPS), CB_GETCURSEL, 0, 0), 2);

        SetWindowTextW(PageItem(0, IDC_PASSWORD), L"mended");
        SetWindowTextW(PageItem(0, IDC_CONFIRM), L"mended");
        ASSERT_TRUE(CloseEnabled());
        // With equal entries the same click opens Page(3). ClickTab(1) returns to the first page
        // so the next case starts there.
        ClickTab(4);
        EXPECT_TRUE(IsWindowVisible(form_.Page(3))) << "with nothing to mend the Icons tab opens";
        EXPECT_FALSE(IsWindowVisible(form_.Page(0)));
        ClickTab(1);
    }
}

// Desktop 1 (number 0) is never protected; its page says so in the language chosen.
TEST_F(OptionsFormTest, ChoosingDesktop1ShowsWhyItsPasswordPageIsDisabled) {
    // Desktop 0 is current from SetUp, so the note shows text 130 as soon as the dialog opens.
    HWND note = PageItem(0, IDC_PASSWORD_NOTE);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(IsWindowEnabled(PageItem(0, IDC_PROTECTED)));
    EXPECT_TRUE(IsWindowVisible(note));
    EXPECT_EQ(WindowText(note), LanguageText(130));
    EXPECT_FALSE(LanguageText(130).empty());

    langruntime::RuntimeSupport announcer([](long, const std::wstring&) {});
    announcer.Announce(Language::EnglishUs, LanguageName(Language::EnglishUs));
    // The note is re-texted when the language changes. Choosing desktop 2 empties it, and choosing
    // desktop 0 again fills it.
    EXPECT_EQ(WindowText(note), LanguageText(130));
    EXPECT_EQ(WindowText(note), L"Desktop 1 is the main desktop: it never has a password.");
    SetLanguage(Language::GermanAustria);

    ChooseDesktop(2);
    EXPECT_EQ(WindowText(note), L"");
    ChooseDesktop(0);
    EXPECT_EQ(WindowText(note), LanguageText(130));
}

// A desktop left marked protected without a password (as older versions could leave it)
// is not protected: its box shows cleared and nothing holds the dialog open.
TEST_F(OptionsFormTest, ADesktopMarkedProtectedWithoutAPasswordShowsItsBoxCleared) {
    // Only the HPD mark is written, with no MPD hash, so desktop 2 shows an empty box, close stays
    // enabled and no note appears.
    WriteUserValue(places_.Locations().installationKeyParent + L"{OPTIONSTEST}\\HPD", L"2", L"1");
    ChooseDesktop(2);
    EXPECT_EQ(IsDlgButtonChecked(form_.Page(0), IDC_PROTECTED), BST_UNCHECKED);
    EXPECT_TRUE(CloseEnabled());
    EXPECT_EQ(WindowText(PageItem(0, IDC_PASSWORD_NOTE)), L"");
}

}  // namespace
