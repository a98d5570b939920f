// The main form frmSettings on real windows under Wine: start-up, the tray menu and its
// captions, the switch request with its password check, the message hub and unloading.
// Loading the form switches desktops, which acts on every window of the session.
#include "AboutBoxIds.h"
#include "AppError.h"
#include "Background.h"
#include "DesktopModel.h"
#include "DialogDriver.h"
#include "EngineTestPlaces.h"
#include "HiddenWindowsJournal.h"
#include "ForegroundFollower.h"
#include "LoginDialogIds.h"
#include "MainForm.h"
#include "LanguageRuntime.h"
#include "LanguageDialogIds.h"
#include "MainFormTestSupport.h"
#include "MenuCaption.h"
#include "MessageBoxRecorder.h"
#include "MonitorScale.h"
#include "LanguageStrings.h"
#include "PasswordHash.h"
#include "PlexorAboutBox.h"
#include "PlexorApp.h"
#include "RecordingAboutActions.h"
#include "RecordingShell.h"
#include "ScopedHandle.h"
#include "WindowOwnerProcess.h"
#include "WindowStandIns.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A braced key of 34 characters that the fixture puts into the desktop model, so password values
// land under a known subkey that PasswordKey can build. It has the same length the clean-profile
// test expects of a generated key.
constexpr wchar_t kInstallationKey[] = L"{0123456789ABCDEF0123456789ABCDEF}";

// The recorded tray texts are byte strings in the ANSI code page. The first call returns the size
// including the terminating null, and the resize drops that null so the result compares equal to
// wide literals: "Plexor" gives a size of 7 and a text of 6 characters.
std::wstring Wide(const char* ansi) {
    int size = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, text.data(), size);
    text.resize(static_cast<size_t>(size) - 1);
    return text;
}

// The login prompt's answer: the password typed and OK pressed.
std::function<void(HWND)> TypePassword(std::wstring password) {
    // Captures the password by value, because the returned function runs later from a dialog
    // driver, after the argument is gone.
    return [password](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, password.c_str());
        // OK sends the typed password to the prompt's check.
        ClickButton(dialog, IDOK);
    };
}

// Desktop entries use consecutive command ids, zero-based: index 1, shown to the user as "Desktop
// 2", has the id kFirstDesktopCommand + 1.
UINT DesktopCommand(int desktop) { return kFirstDesktopCommand + static_cast<UINT>(desktop); }

class MainFormTest : public testing::Test {
protected:
    // Every test starts in Austrian German with the screenshot library registered and the fixed
    // installation key in place. The ASSERT ends the test if registration failed. Help is created
    // here because the form receives it as one of its parts.
    void SetUp() override {
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
        ASSERT_TRUE(RegisterScreenShotLibrary());
        TheDesktopModel().installationKey = kInstallationKey;
        help.Create();
    }
    // Tests switch to English, and the language is process-wide, so it is reset after each test.
    void TearDown() override { SetLanguage(Language::GermanAustria); }

    // For example, PasswordKey(L"HPD") is the installation key's parent path, the fixed key, a
    // backslash and "HPD". The value names under it are desktop indexes such as "1".
    std::wstring PasswordKey(const wchar_t* name) const {
        return places.Locations().installationKeyParent + kInstallationKey + L"\\" + name;
    }
    // Tests set the count before they construct and load the form.
    void SetDesktopCount(int count) { places.SetAppValue(L"Desktop", L"Count", std::to_wstring(count)); }
    // The parts the program gives its form, with recording hotkeys, icons and exit.
    MainFormParts Parts() {
        // Designated initializers must follow the member order of MainFormParts. Every part is a
        // fixture member, so the recordings can still be read after the form is done with them.
        return {.shell = shell,
                .hotkeys = hotkeys,
                .icons = icons,
                .options = options,
                .help = help,
                .about = about,
                .exit = exit,
                .front = front,
                .windows = {cloaking, hiding},
                .ready = ready};
    }

    // The desktop entries' captions in menu order and the indexes that carry a check mark.
    static std::vector<std::wstring> Captions(const TrayMenu& menu) {
        // The bound is inclusive, because HighestDesktopIndex is an index and not a count: one
        // entry gives 0 and a loop of one step.
        std::vector<std::wstring> captions;
        for (int i = 0; i <= menu.HighestDesktopIndex(); ++i) captions.push_back(menu.DesktopCaption(i));
        return captions;
    }
    static std::vector<int> Checked(const TrayMenu& menu) {
        // Collects every checked index, so a test can show that exactly one entry carries the
        // mark.
        std::vector<int> checked;
        for (int i = 0; i <= menu.HighestDesktopIndex(); ++i)
            if (menu.IsDesktopChecked(i)) checked.push_back(i);
        return checked;
    }

    EngineTestPlaces places;
    SystemBackgroundGuard background;
    // Collects the message boxes the form asks for, so tests can count them and read their texts
    // and captions.
    MessageBoxRecorder boxes;
    RecordingShell shell;
    RecordingHotkeys hotkeys;
    RecordingIcons icons;
    RecordingOptions options;
    HelpWiring help;
    RecordingAboutActions aboutActions;
    // about is built from aboutActions, and front is built from cloaking. Both of those are
    // declared earlier, so they are constructed first.
    PlexorAboutBox about{aboutActions};
    RecordingExit exit;
    CloakedWindowsStandIn cloaking;
    ElevatedWindowsStandIn hiding;
    ForegroundFollower front{cloaking};
    RecordingReady ready;
};

// The program a test runs, for the timer that closes its main form.
PlexorApp* runningApp = nullptr;

// Closes the program's main form once it is loading, from the program's own message loop.
void CALLBACK CloseLoadedForm(HWND, UINT, UINT_PTR timer, DWORD) {
    // A thread timer callback gets no user pointer, so it finds the program through the global.
    // The timer keeps firing every 50 ms until a main form exists and is loaded.
    MainForm* form = runningApp ? runningApp->RunningMainForm() : nullptr;
    if (form && form->IsLoaded()) {
        // The timer is killed before posting, so WM_CLOSE is posted only once.
        KillTimer(nullptr, timer);
        PostMessageW(form->Window(), WM_CLOSE, 0, 0);
    }
}

TEST_F(MainFormTest, StartOnACleanProfileCreatesItsSettingsShowsTheBalloonAndEndsWhenTheFormUnloads) {
    // A 10-byte file on the desktop shows whether the start's switch from 0 to 0 keeps desktop
    // files in place.
    places.Desktop().WriteFile(L"note.txt", 10);
    PlexorApp app(shell);
    runningApp = &app;
    // Selects the list entry whose item data is GermanAustria. The stored LangId must then be
    // 3079.
    DialogDriver language([](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_LANGUAGELIST);
        for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i)
            if (SendMessageW(list, LB_GETITEMDATA, i, 0) == Language::GermanAustria) SendMessageW(list, LB_SETCURSEL, i, 0);
        ClickButton(dialog, IDOK);
    });
    // A thread timer with no window. It fires from the program's own message loop while Run is
    // inside it.
    UINT_PTR closer = SetTimer(nullptr, 0, 50, CloseLoadedForm);

    app.Run();
    // Killed again, in case the loop ended before the callback killed it.
    KillTimer(nullptr, closer);
    runningApp = nullptr;

    EXPECT_TRUE(language.Ran()) << "a clean profile shows the language dialog";
    EXPECT_EQ(app.RunningMainForm(), nullptr);
    EXPECT_EQ(places.AppValue(L"MultiLang", L"LangId"), L"3079");
    const std::wstring key = places.AppValue(L"", L"Key");
    // A generated key must have the same 34-character length as kInstallationKey.
    ASSERT_EQ(key.size(), 34u);
    EXPECT_TRUE(UserKeyExists(places.Locations().installationKeyParent + key));
    EXPECT_TRUE(UserKeyExists(places.Locations().appKey + L"\\Wallpaper"));
    const DWORD storeFolder = GetFileAttributesW(places.StoreFolder(0).c_str());
    EXPECT_TRUE(storeFolder != INVALID_FILE_ATTRIBUTES && (storeFolder & FILE_ATTRIBUTE_DIRECTORY));
    // 10 bytes before the run and 10 bytes after it.
    EXPECT_EQ(FileSizeOf(places.Desktop().Path() + L"note.txt"), 10) << "the switch 0 -> 0 keeps the desktop's files";
    EXPECT_NE(places.AppValue(L"Wallpaper", L"0"), L"<absent>") << "the first switch 0 -> 0 stored desktop 0's wallpaper";

    // The icon "Plexor" came, showed desktop 1 and the start balloon, and went.
    ASSERT_GE(shell.calls.size(), 4u);
    EXPECT_EQ(shell.calls.front().message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(Wide(shell.calls.front().record.szTip), L"Plexor");
    std::vector<std::wstring> balloons, tips;
    // Only modify calls count, and a single call may carry both a balloon and a tip, so each flag
    // is tested on its own.
    for (const ShellCall& call : shell.calls) {
        if (call.message != NIM_MODIFY) continue;
        if (call.record.uFlags & NIF_INFO)
            balloons.push_back(Wide(call.record.szInfoTitle) + L"|" + Wide(call.record.szInfo));
        if (call.record.uFlags & NIF_TIP) tips.push_back(Wide(call.record.szTip));
    }
    // The desktop balloon comes first, then the start hint telling the user to right-click.
    EXPECT_EQ(balloons, (std::vector<std::wstring>{L"Polyplane Aktuell:|Viewing Desktop 1",
                                                   L"Optionen|Rechtsklick f\u00fcr Optionen"}));
    EXPECT_EQ(tips, (std::vector<std::wstring>{L"Polyplane: Viewing Desktop 1"}));
    EXPECT_EQ(shell.calls.back().message, static_cast<DWORD>(NIM_DELETE));
}

TEST_F(MainFormTest, TheStartIsReadyWithTrayIconAndHotkeysBeforeItsFirstSwitchAndBalloon) {
    SetDesktopCount(2);
    // A marker value: once it is overwritten, the first switch has stored desktop 0's wallpaper.
    places.SetAppValue(L"Wallpaper", L"0", L"<kept by the first switch>");
    MainForm form(Parts());
    std::vector<std::wstring> seenWhenReady;
    // Runs inside Load at the moment TrayReady is called, and takes a snapshot of which effects
    // have already happened by then.
    ready.whenTold = [&] {
        for (const ShellCall& call : shell.calls) {
            if (call.message == NIM_ADD) seenWhenReady.push_back(L"tray icon");
            if (call.message == NIM_MODIFY && (call.record.uFlags & NIF_INFO)) seenWhenReady.push_back(L"balloon");
        }
        for (const std::wstring& call : hotkeys.calls)
            if (call.starts_with(L"register") || call == L"hook") seenWhenReady.push_back(call);
        if (places.AppValue(L"Wallpaper", L"0") != L"<kept by the first switch>")
            seenWhenReady.push_back(L"first switch");
    };
    form.Load();
    EXPECT_EQ(ready.told, 1);
    // Two desktops give "register 0" and "register 1". No balloon and no first switch appear in
    // the list, so both come after the ready notice.
    EXPECT_EQ(seenWhenReady, (std::vector<std::wstring>{L"tray icon", L"register 0", L"register 1", L"register pin",
                                                        L"hook"}));
    EXPECT_NE(places.AppValue(L"Wallpaper", L"0"), L"<kept by the first switch>") << "the first switch ran after";
    form.Unload();
}

TEST_F(MainFormTest, MenuCaptionsAndListHeadersFollowTheLanguage) {
    MainForm form(Parts());
    form.Load();
    const TrayMenu& menu = form.Menu();
    struct Expected {
        TrayItem item;
        std::wstring german, english;
    };
    // The "|#q_Key1" suffixes carry an image key, which ParseMenuCaption extracts below. The
    // separators have the caption "-".
    const Expected table[] = {
        {TrayItem::AddDesktop, L"&Neuer Desktop|#q_Key1", L"&New Desktop|#q_Key1"},
        {TrayItem::RemoveDesktop, L"&alten Desktop entfernen|#q_Key2", L"rem&ove old Desktop|#q_Key2"},
        {TrayItem::ShowMainWindow, L"Desktop anzeigen", L"Show Desktop"},
        {TrayItem::ChangeLanguage, L"Sprache \u00e4ndern", L"Sprache \u00e4ndern"},
        {TrayItem::Options, L"Polyplane Settings", L"Polyplane Settings"},
        {TrayItem::MenuStyle, L"Men\u00fcstil", L"MenuStyle"},
        {TrayItem::Help, L"Hilfe", L"Help"},
        {TrayItem::About, L"\u00dcber...", L"About..."},
        {TrayItem::Exit, L"E&nde", L"E&nde"},
        {TrayItem::FirstSeparator, L"-", L"-"},
        {TrayItem::FourthSeparator, L"-", L"-"},
    };
    // Runs the same checks for either language. Only the table items and the first column header
    // change with the language; the top caption, the window title and the last header stay fixed.
    auto expectLanguage = [&](bool english) {
        for (const Expected& row : table) {
            SCOPED_TRACE(static_cast<int>(row.item));
            EXPECT_EQ(menu.Caption(row.item), english ? row.english : row.german);
        }
        EXPECT_TRUE(menu.IsSeparator(TrayItem::SecondSeparator));
        EXPECT_EQ(menu.TopCaption(), L"Menu");
        EXPECT_EQ(WindowText(form.Window()), L"Brannock's Polyplane Settings");
        EXPECT_EQ(form.MirrorList().ColumnCount(), 9);
        EXPECT_EQ(form.MirrorList().ColumnHeader(0), english ? L"IconCaption" : L"Icon Beschriftung");
        EXPECT_EQ(form.MirrorList().ColumnHeader(8), L"RealName");
        // Without a stored count there is a single desktop, so there is one entry and it is
        // checked.
        EXPECT_EQ(Captions(menu), std::vector<std::wstring>{L"Goto Desktop 1"});
        EXPECT_EQ(Checked(menu), std::vector<int>{0});
    };
    expectLanguage(false);
    EXPECT_EQ(ParseMenuCaption(menu.Caption(TrayItem::AddDesktop)).imageKey, L"q_Key1");
    EXPECT_EQ(ParseMenuCaption(menu.Caption(TrayItem::RemoveDesktop)).imageKey, L"q_Key2");

    // A change announced anywhere in the program re-texts the form.
    langruntime::RuntimeSupport elsewhere([](long, const std::wstring&) {});
    // Cleared so only the hotkey calls of the rebuild caused by the language change remain.
    hotkeys.calls.clear();
    elsewhere.Announce(Language::EnglishUs, L"Englisch (USA)");
    EXPECT_EQ(CurrentLanguage(), Language::EnglishUs);
    expectLanguage(true);
    // With one desktop the rebuild releases desktop 0 and the pin, then registers them again and
    // hooks the messages.
    EXPECT_EQ(hotkeys.calls, (std::vector<std::wstring>{L"release 0", L"release pin", L"register 0", L"register pin", L"hook"}))
        << "the language change rebuilds the desktop entries";
    form.Unload();
}

TEST_F(MainFormTest, DesktopEntriesFollowNamesAndCountWithExactlyOneCheckMark) {
    MainForm form(Parts());
    DesktopModel& model = TheDesktopModel();
    // ShowNames is set per desktop index. "1" shows the stored name, "-1" shows an empty name, and
    // "0" ignores the stored name and shows the number (index 3 shows "4"). Desktop 0 has no
    // setting and shows "1".
    places.SetAppValue(L"ShowNames", L"1", L"1");
    places.SetAppValue(L"Name", L"1", L"Work");
    places.SetAppValue(L"ShowNames", L"2", L"-1");
    places.SetAppValue(L"ShowNames", L"3", L"0");
    places.SetAppValue(L"Name", L"3", L"Ignored");

    model.desktopCount = 4;
    model.currentDesktop = 3;
    // false builds entries for model.desktopCount. The unloaded form holds only entry 0, so only
    // "release 0" comes before the four registrations.
    form.RebuildDesktopEntries(false);
    EXPECT_EQ(Captions(form.Menu()),
              (std::vector<std::wstring>{L"Goto Desktop 1", L"Goto Desktop Work", L"Goto Desktop ", L"Goto Desktop 4"}));
    // Position i of the popup carries command DesktopCommand(i).
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetMenuItemID(form.Menu().Popup(), i), DesktopCommand(i));
    EXPECT_EQ(Checked(form.Menu()), std::vector<int>{3});
    EXPECT_EQ(hotkeys.calls, (std::vector<std::wstring>{L"release 0", L"release pin", L"register 0", L"register 1",
                                                        L"register 2", L"register 3", L"register pin", L"hook"}));

    // Fewer desktops: every hotkey is released before any is registered again.
    hotkeys.calls.clear();
    model.desktopCount = 2;
    model.currentDesktop = 1;
    // The releases follow the four entries present before the rebuild; the registrations follow
    // the new count of two.
    form.RebuildDesktopEntries(false);
    EXPECT_EQ(Captions(form.Menu()), (std::vector<std::wstring>{L"Goto Desktop 1", L"Goto Desktop Work"}));
    EXPECT_FALSE(form.Menu().HasDesktopEntry(2));
    EXPECT_EQ(Checked(form.Menu()), std::vector<int>{1});
    EXPECT_EQ(hotkeys.calls, (std::vector<std::wstring>{L"release 0", L"release 1", L"release 2", L"release 3",
                                                        L"release pin", L"register 0", L"register 1", L"register pin",
                                                        L"hook"}));

    // Tearing down keeps entry 0 and only releases.
    hotkeys.calls.clear();
    // true tears down: it keeps entry 0, releases the two current entries and the pin, and neither
    // registers nor hooks.
    form.RebuildDesktopEntries(true);
    EXPECT_EQ(form.Menu().HighestDesktopIndex(), 0);
    EXPECT_TRUE(form.Menu().HasDesktopEntry(0));
    EXPECT_EQ(hotkeys.calls, (std::vector<std::wstring>{L"release 0", L"release 1", L"release pin"}));
    // None of the three rebuilds reported an error.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MainFormTest, CheckingADesktopBeyondTheEntriesIsReportedAndKeepsTheCheckMark) {
    MainForm form(Parts());
    TheDesktopModel().desktopCount = 3;
    TheDesktopModel().currentDesktop = 1;
    form.RebuildDesktopEntries(false);

    // Valid indexes are 0 to 2. Index 3 produces the Error 9 box naming checkDesktopMenu, and the
    // old mark stays on 1.
    form.CheckDesktopEntry(3);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, L"Error 9 (Subscript out of range) in procedure checkDesktopMenu of Formular frmSettings");
    EXPECT_EQ(Checked(form.Menu()), std::vector<int>{1});

    form.CheckDesktopEntry(2);
    EXPECT_EQ(Checked(form.Menu()), std::vector<int>{2});
}

// Set by the timer callback, which has no context pointer of its own.
bool menuSeen = false;

// Dismisses a popup menu as the user would with Escape, and notes that it was there.
void CALLBACK DismissPopupMenu(HWND, UINT, UINT_PTR, DWORD) {
    // "#32768" is the system class of popup menu windows. The callback counts only a visible menu.
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;
    menuSeen = true;
    // Escape closes the menu, so the menu's modal loop ends and the pending SendMessageW returns.
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(MainFormTest, TheMenuOpensOnlyOnTheRightButtonsRelease) {
    MainForm form(Parts());
    form.Load();
    struct Case {
        UINT message;
        LPARAM lParam;
        bool opens;
    };
    // Only a right-button release on the tray message opens the menu. The two mouse-move rows
    // differ only in the low word of lParam, so that word alone decides.
    const Case cases[] = {
        {form.TrayMessage(), WM_LBUTTONUP, false},
        {form.TrayMessage(), WM_LBUTTONDBLCLK, false},
        {form.TrayMessage(), WM_RBUTTONDOWN, false},
        {form.TrayMessage(), WM_RBUTTONUP, true},
        {WM_MOUSEMOVE, MAKELPARAM(517, 3), true},  // the tray callback arriving as a mouse move
        {WM_MOUSEMOVE, MAKELPARAM(516, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lParam);
        menuSeen = false;
        // Set before the send, because an open menu blocks the synchronous SendMessageW inside its
        // modal loop. Without a menu, the send returns at once and the timer is killed before its
        // first 50 ms tick, so menuSeen stays false.
        UINT_PTR timer = SetTimer(nullptr, 0, 50, DismissPopupMenu);
        LRESULT result = SendMessageW(form.Window(), c.message, 0, c.lParam);
        KillTimer(nullptr, timer);
        EXPECT_EQ(menuSeen, c.opens);
        EXPECT_EQ(result, 0);
    }
    // WM_DISPLAYCHANGE carries the colour depth in wParam and the resolution in lParam. While the
    // form is loaded the hub answers 1.
    EXPECT_EQ(SendMessageW(form.Window(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024)), 1);
    form.Unload();
}

// A program without elevation cannot hide an elevated program's window (the hide has no
// effect). The switch leaves it on screen and out of the journal, it is on every desktop,
// and the user is told once, not at every switch.
TEST_F(MainFormTest, AWindowThatCannotBeHiddenStaysOnEveryDesktopAndIsNamedOnce) {
    SetLanguage(Language::EnglishUs);
    SetDesktopCount(2);
    MainForm form(Parts());
    form.Load();
    // The owner process makes two titled windows, reached as Window(1) and Window(2).
    WindowOwnerProcess owner({L"titled:Letter", L"titled:Administrator console"});
    ASSERT_TRUE(owner.Started());
    HWND letter = owner.Window(1), elevated = owner.Window(2);
    // From now on the hiding part treats the console window as one that cannot be hidden.
    hiding.elevated.insert(elevated);
    // Cleared so the balloons of the start are not counted.
    shell.calls.clear();

    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(1), 0);
    EXPECT_FALSE(IsShown(letter));
    EXPECT_TRUE(IsShown(elevated));
    // The switch writes the journal under storeRoot. The ASSERT guards the dereferences in the
    // loops below.
    std::optional<HiddenWindowsJournal> journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    ASSERT_TRUE(journal);
    for (const JournalWindow& entry : journal->windows)
        EXPECT_NE(entry.window.hwnd, elevated) << "journalled as hidden";
    for (const RecordedWindow& pinned : journal->pinned) EXPECT_NE(pinned.hwnd, elevated) << "journalled as pinned";
    EXPECT_TRUE(std::any_of(journal->windows.begin(), journal->windows.end(),
                            [&](const JournalWindow& entry) { return entry.window.hwnd == letter; }));

    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(0), 0);
    EXPECT_TRUE(IsShown(letter));
    EXPECT_TRUE(IsShown(elevated)) << "on screen on the desktop entered too";

    std::vector<std::wstring> toldOfIt;
    // Gathers every balloon naming the console across both switches; exactly one is expected.
    for (const ShellCall& call : shell.calls) {
        if (call.message != NIM_MODIFY || !(call.record.uFlags & NIF_INFO)) continue;
        const std::wstring text = Wide(call.record.szInfo);
        if (text.find(L"Administrator console") != std::wstring::npos) toldOfIt.push_back(text);
    }
    // The text is LanguageText(141), a newline, then the window title.
    EXPECT_EQ(toldOfIt, std::vector<std::wstring>{LanguageText(141) + L"\nAdministrator console"})
        << "one balloon over two switches";
    EXPECT_TRUE(boxes.Shown().empty());
    form.Unload();
}

// The start on the main desktop hides no window, so it learns nothing of one that cannot
// be hidden: the start balloon stays, and the first switch names the window.
TEST_F(MainFormTest, AWindowThatCannotBeHiddenIsNamedAtTheFirstSwitchAfterTheStart) {
    SetLanguage(Language::EnglishUs);
    SetDesktopCount(2);
    WindowOwnerProcess owner({L"titled:Administrator console"});
    ASSERT_TRUE(owner.Started());
    // Marked before Load. The start stays on the main desktop and hides nothing, so the start hint
    // (LanguageText(73)) keeps the balloon.
    hiding.elevated.insert(owner.Window(1));
    MainForm form(Parts());
    form.Load();
    EXPECT_TRUE(IsShown(owner.Window(1)));
    EXPECT_EQ(form.Tray()->BalloonMessage(), LanguageText(73));
    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(1), 0);
    EXPECT_TRUE(IsShown(owner.Window(1)));
    EXPECT_EQ(form.Tray()->BalloonMessage(), LanguageText(141) + L"\nAdministrator console");
    form.Unload();
}

TEST_F(MainFormTest, ASwitchFromTheMenuHidesAndShowsTheWindowsOfEachDesktop) {
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    HWND letter = owner.Window(1);
    SetDesktopCount(2);
    MainForm form(Parts());
    form.Load();
    ASSERT_TRUE(IsShown(letter));

    // Cleared so the layout calls made during the start do not count.
    icons.layouts.clear();
    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(1), 0);
    EXPECT_EQ(icons.layouts, (std::vector<std::wstring>{L"save 0", L"restore 1"}))
        << "the icon layout of the desktop left is kept and the one entered put back";
    EXPECT_FALSE(IsShown(letter));
    EXPECT_EQ(TheDesktopModel().currentDesktop, 1);
    EXPECT_EQ(Checked(form.Menu()), std::vector<int>{1});
    // Tip and balloon number desktops from 1, so index 1 appears as "Desktop 2".
    EXPECT_EQ(form.Tray()->Tip(), L"Polyplane: Viewing Desktop 2");
    EXPECT_EQ(form.Tray()->BalloonMessage(), L"Viewing Desktop 2");
    EXPECT_EQ(form.Tray()->BalloonTitle(), L"Polyplane Aktuell:");
    // A picture is kept only for a desktop that was left; the current desktop has none.
    EXPECT_NE(form.DesktopPicture(0), nullptr) << "the screen of the desktop left";
    EXPECT_EQ(form.DesktopPicture(1), nullptr);

    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(0), 0);
    EXPECT_TRUE(IsShown(letter));
    EXPECT_EQ(TheDesktopModel().currentDesktop, 0);
    EXPECT_EQ(Checked(form.Menu()), std::vector<int>{0});
    EXPECT_EQ(form.Tray()->Tip(), L"Polyplane: Viewing Desktop 1");
    // Desktop 1 has now been left, so it has a picture.
    EXPECT_NE(form.DesktopPicture(1), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
    form.Unload();
}

// A desktop file another program holds open cannot leave with desktop 2: the box that
// names it speaks the language the user chose, as every other text of the program does.
TEST_F(MainFormTest, AFileHeldOpenWhenLeavingDesktop2IsNamedInTheLanguageChosen) {
    struct Case {
        const char* name;
        long language;
        const wchar_t* opening;
    } cases[] = {
        {"German", Language::GermanAustria,
         L"Diese Desktop-Dateien ließen sich nicht verschieben. Jede bleibt bei ihrem Desktop und folgt ihm, sobald "
         L"sie sich verschieben lässt (schließen Sie das Programm, das sie geöffnet hält):"},
        {"English", Language::EnglishUs,
         L"These desktop files could not be moved. Each stays with its desktop and follows it as soon as it can be "
         L"moved (close the program that holds it open):"},
    };
    SetDesktopCount(2);
    MainForm form(Parts());
    form.Load();
    // Switching to index 1 first means the file is written while desktop 2 is shown, so it belongs
    // to desktop 2.
    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(1), 0);
    const std::wstring held = places.Desktop().WriteFile(L"held letter.txt", 9);
    // Share mode 0 opens the file exclusively, so no switch can move it while lock is held.
    KernelHandle lock(CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLanguage(c.language);
        boxes.Clear();
        // Leaving desktop 2 tries to move its files away. The held file stays, and exactly one box
        // names it.
        SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(0), 0);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, std::wstring(c.opening) + L"\r\n" + held + L" (Desktop 2)");
        EXPECT_EQ(boxes.Shown()[0].caption, L"Hexaplane");
        boxes.Clear();
        // The file never left, so returning to desktop 2 has nothing to report.
        SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(1), 0);
        EXPECT_TRUE(boxes.Shown().empty()) << "at home again with desktop 2";
    }
    // The handle is closed before Unload, so the unload's switch can move the file.
    lock.Reset();
    form.Unload();
}

TEST_F(MainFormTest, TheStoredPictureOfTheDesktopLeftIsAPreviewOfAtMost320Pixels) {
    SetDesktopCount(2);
    MainForm form(Parts());
    form.Load();

    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(1), 0);
    IDispatch* stored = form.DesktopPicture(0);
    ASSERT_NE(stored, nullptr);
    ComPtr<IPicture> picture;
    ASSERT_TRUE(SUCCEEDED(stored->QueryInterface(IID_PPV_ARGS(&picture)))) << "still a picture object";
    OLE_HANDLE handle = 0;
    ASSERT_TRUE(SUCCEEDED(picture->get_Handle(&handle)));
    BITMAP bitmap = {};
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bitmap, &bitmap));
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The longer side is min(320, longer screen side): a 1280x1024 screen gives 320x256, and a
    // screen smaller than 320 keeps its size.
    EXPECT_EQ(std::max<LONG>(bitmap.bmWidth, bitmap.bmHeight), std::min(320, std::max(screenWidth, screenHeight)));
    // The 0.02 tolerance allows for rounding of the shorter side, since 1280/1024 and 320/256 are
    // both 1.25.
    EXPECT_NEAR(static_cast<double>(bitmap.bmWidth) / bitmap.bmHeight,
                static_cast<double>(screenWidth) / screenHeight, 0.02) << "the screen's proportions";

    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(0), 0);
    form.Unload();
}

// The picture of a desktop shows it as the user left it: taken before its windows hide.
TEST_F(MainFormTest, ThePreviewOfADesktopShowsItsWindowsAsTheyWereWhenItWasLeft) {
    constexpr COLORREF kRed = RGB(255, 0, 0);
    GdiObject redBrush(CreateSolidBrush(kRed));
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // The class brush paints the window red whenever its background is erased.
    windowClass.hbrBackground = static_cast<HBRUSH>(redBrush.Get());
    windowClass.lpszClassName = L"HexaplaneTestRedSheet";
    RegisterClassW(&windowClass);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // Topmost and full-screen, so the screen a capture sees is the red window.
    HWND sheet = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"Red sheet", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                 0, 0, width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(sheet, nullptr);
    UpdateWindow(sheet);
    SetDesktopCount(2);
    MainForm form(Parts());
    form.Load();
    ASSERT_TRUE(IsWindowVisible(sheet));
    // Forces the erase and paint now, so the screen is red before the switch captures it.
    RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(1), 0);
    // The switch hid the sheet, so a red picture proves it was taken before the hiding.
    EXPECT_FALSE(IsWindowVisible(sheet));
    IDispatch* stored = form.DesktopPicture(0);
    ASSERT_NE(stored, nullptr);
    ComPtr<IPicture> picture;
    ASSERT_TRUE(SUCCEEDED(stored->QueryInterface(IID_PPV_ARGS(&picture))));
    OLE_HANDLE handle = 0;
    ASSERT_TRUE(SUCCEEDED(picture->get_Handle(&handle)));
    MemoryDc dc(CreateCompatibleDC(nullptr));
    // GetPixel reads through a DC, so the picture's bitmap is selected into a memory DC. The
    // previous object is put back before that DC is released.
    HGDIOBJ previous = SelectObject(dc.Get(), reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
    BITMAP bitmap = {};
    GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bitmap, &bitmap);
    // The centre pixel, for example (160, 128) in a 320x256 picture.
    const COLORREF middle = GetPixel(dc.Get(), bitmap.bmWidth / 2, bitmap.bmHeight / 2);
    SelectObject(dc.Get(), previous);
    EXPECT_EQ(middle, kRed) << "the window that covered the screen when desktop 1 was left";

    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(0), 0);
    EXPECT_TRUE(IsWindowVisible(sheet));
    form.Unload();
    // The class can be unregistered only after its last window is destroyed.
    DestroyWindow(sheet);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

TEST_F(MainFormTest, ASwitchRequestedDuringASwitchRunsAfterIt) {
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    SetDesktopCount(2);
    MainForm form(Parts());
    form.Load();
    // Asks for desktop 0 while the switch is in the middle of leaving desktop 0, as a menu
    // command or hotkey handled at one of the switch's message pumps would.
    icons.whenSaving = [&](int16_t desktop) {
        if (desktop == 0) PostMessageW(form.Window(), WM_COMMAND, kFirstDesktopCommand, 0);
    };

    // When RequestSwitch returns, the state shows that the queued request for desktop 0 has also
    // run.
    form.RequestSwitch(1);
    // Cleared so later switches, including those of the unload, post nothing more.
    icons.whenSaving = nullptr;
    EXPECT_EQ(TheDesktopModel().currentDesktop, 0);
    EXPECT_EQ(Checked(form.Menu()), std::vector<int>{0});
    EXPECT_EQ(form.Tray()->Tip(), L"Polyplane: Viewing Desktop 1");
    EXPECT_TRUE(IsShown(owner.Window(1)));
    // Desktop 1 has a picture only if it was entered and left.
    EXPECT_NE(form.DesktopPicture(1), nullptr) << "desktop 1 was entered and left again";
    form.Unload();
}

TEST_F(MainFormTest, ARefusedPasswordLeavesDesktopScreenshotAndCheckMarkAsTheyWere) {
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    SetDesktopCount(2);
    // HPD "1" marks desktop 1 as protected, and MPD holds the hash of "Geheim".
    WriteUserValue(PasswordKey(L"HPD"), L"1", L"1");
    WriteUserValue(PasswordKey(L"MPD"), L"1", HashPassword(L"Geheim", 1000));
    MainForm form(Parts());
    form.Load();
    // The pointer is compared later, to show whether a refused switch took a new picture.
    IDispatch* pictureBefore = form.DesktopPicture(0);
    ASSERT_NE(pictureBefore, nullptr);

    struct Case {
        const char* name;
        std::function<void(HWND)> answer;
        size_t wrongPasswordBoxes;
    };
    const Case refusals[] = {
        {"wrong, then cancelled",
         [](HWND dialog) {
             // Differs from the password only in case, so it is refused with one box before the
             // cancel.
             SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"geheim");
             ClickButton(dialog, IDOK);
             ClickButton(dialog, IDCANCEL);
         },
         1},
        {"cancelled", [](HWND dialog) { ClickButton(dialog, IDCANCEL); }, 0},
        {"closed", [](HWND dialog) { CloseWithCloseBox(dialog); }, 0},
        {"four wrong entries",
         [](HWND dialog) {
             // Stops typing once the prompt has closed itself. Three boxes are expected even
             // though up to four attempts are allowed.
             for (int attempt = 0; attempt < 4 && IsWindowVisible(dialog); ++attempt) {
                 SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"Falsch");
                 ClickButton(dialog, IDOK);
             }
         },
         3},
    };
    for (const Case& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        boxes.Clear();
        // Answers the prompt that RequestSwitch opens. A new driver is made for each refusal.
        DialogDriver login(refusal.answer);
        form.RequestSwitch(1);
        EXPECT_TRUE(login.Ran());
        EXPECT_EQ(boxes.Shown().size(), refusal.wrongPasswordBoxes);
        EXPECT_EQ(TheDesktopModel().currentDesktop, 0);
        // The same pointer: a refused switch captured no new picture.
        EXPECT_EQ(form.DesktopPicture(0), pictureBefore);
        EXPECT_EQ(Checked(form.Menu()), std::vector<int>{0});
        EXPECT_TRUE(IsShown(owner.Window(1)));
        EXPECT_EQ(form.Tray()->Tip(), L"Polyplane: Viewing Desktop 1");
    }

    DialogDriver login(TypePassword(L"Geheim"));
    form.RequestSwitch(1);
    EXPECT_TRUE(login.Ran());
    EXPECT_EQ(TheDesktopModel().currentDesktop, 1);
    EXPECT_FALSE(IsShown(owner.Window(1)));
    // An accepted switch replaces desktop 0's picture.
    EXPECT_NE(form.DesktopPicture(0), pictureBefore);
    form.Unload();
}

TEST_F(MainFormTest, APlainTextPasswordIsStoredAsItsHashAfterTheLogin) {
    SetDesktopCount(2);
    // HPD "-1" also leads to the prompt. MPD holds the plain text "Alt" rather than a hash.
    WriteUserValue(PasswordKey(L"HPD"), L"1", L"-1");
    WriteUserValue(PasswordKey(L"MPD"), L"1", L"Alt");
    MainForm form(Parts());
    form.Load();
    DialogDriver login(TypePassword(L"Alt"));
    form.RequestSwitch(1);
    EXPECT_TRUE(login.Ran());
    EXPECT_EQ(TheDesktopModel().currentDesktop, 1);
    // After the login, MPD holds a hash that checks against "Alt".
    const std::wstring stored = ReadUserValue(PasswordKey(L"MPD"), L"1");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(CheckPassword(stored, L"Alt").matches);
    form.Unload();
}

TEST_F(MainFormTest, DesktopZeroAndPublicCallDesktopNeverAskForThePassword) {
    SetDesktopCount(2);
    MainForm form(Parts());
    form.Load();
    form.RequestSwitch(1);
    ASSERT_EQ(TheDesktopModel().currentDesktop, 1);

    // Desktop 0 is never protected, whatever its flag says.
    WriteUserValue(PasswordKey(L"HPD"), L"0", L"1");
    WriteUserValue(PasswordKey(L"HPD"), L"1", L"1");
    {
        DialogDriver noPrompt([](HWND dialog) { ClickButton(dialog, IDCANCEL); });
        form.RequestSwitch(0);
        EXPECT_EQ(TheDesktopModel().currentDesktop, 0);

        // The flag is cleared to reach desktop 1 without a prompt, and set again before
        // SwitchToMainDesktop.
        WriteUserValue(PasswordKey(L"HPD"), L"1", L"0");
        form.RequestSwitch(1);
        ASSERT_EQ(TheDesktopModel().currentDesktop, 1);
        WriteUserValue(PasswordKey(L"HPD"), L"1", L"1");
        form.SwitchToMainDesktop();
        EXPECT_EQ(TheDesktopModel().currentDesktop, 0);
        EXPECT_EQ(Checked(form.Menu()), std::vector<int>{0});
        EXPECT_FALSE(noPrompt.Ran()) << "no prompt before desktop 0 or in publicCallDesktop";
    }

    // SwitchToMainDesktop lifts the check only for itself.
    WriteUserValue(PasswordKey(L"MPD"), L"1", HashPassword(L"Eins", 1000));
    DialogDriver prompt([](HWND dialog) { ClickButton(dialog, IDCANCEL); });
    form.RequestSwitch(1);
    EXPECT_TRUE(prompt.Ran());
    EXPECT_EQ(TheDesktopModel().currentDesktop, 0);
    form.Unload();
}

// A desktop left marked protected without a password (as older versions could leave it)
// is not protected: the switch asks nothing and shows its windows.
TEST_F(MainFormTest, SwitchingToADesktopMarkedProtectedWithoutAPasswordAsksNothingAndShowsItsWindows) {
    SetDesktopCount(2);
    MainForm form(Parts());
    form.Load();
    // A letter written on desktop 2 (number 1), which is then left.
    form.RequestSwitch(1);
    ASSERT_EQ(TheDesktopModel().currentDesktop, 1);
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    form.RequestSwitch(0);
    ASSERT_FALSE(IsShown(owner.Window(1)));

    struct Case {
        const char* name;
        const wchar_t* password;  // nullptr: no value at all
    } cases[] = {{"no password value", nullptr}, {"an empty password", L""}};
    WriteUserValue(PasswordKey(L"HPD"), L"1", L"1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The MPD key is deleted each round, so the first case has no value at all and the second
        // case has only the empty one.
        RegDeleteTreeW(HKEY_CURRENT_USER, PasswordKey(L"MPD").c_str());
        if (c.password) WriteUserValue(PasswordKey(L"MPD"), L"1", c.password);
        DialogDriver noPrompt([](HWND dialog) { ClickButton(dialog, IDCANCEL); });
        form.RequestSwitch(1);
        EXPECT_FALSE(noPrompt.Ran()) << "a prompt for a desktop without a password";
        EXPECT_EQ(TheDesktopModel().currentDesktop, 1);
        EXPECT_TRUE(IsShown(owner.Window(1))) << "the letter of desktop 2 is out of reach";
        form.RequestSwitch(0);
        EXPECT_EQ(TheDesktopModel().currentDesktop, 0);
    }
    form.Unload();
}

TEST_F(MainFormTest, UnloadingPutsBackTheStartWallpaperAndRemovesTheTrayIcon) {
    TempFolder folder;
    // The bytes of a small bitmap file, written to disk unchanged.
    const unsigned char bitmap[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
                                    0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 255, 0, 0, 0};
    const std::wstring start = folder.Path() + L"start.bmp";
    // The file is closed before ApplyWallpaper uses it.
    HANDLE file = CreateFileW(start.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bitmap, sizeof bitmap, &written, nullptr);
    CloseHandle(file);
    // Applied before Load, so Load records this file as startWallpaper.
    ASSERT_TRUE(ApplyWallpaper(0, start));
    SetDesktopCount(2);

    MainForm form(Parts());
    form.Load();
    EXPECT_EQ(TheDesktopModel().startWallpaper, start);
    form.RequestSwitch(1);  // desktop 1 has no wallpaper
    ASSERT_NE(CurrentWallpaper(), start);

    hotkeys.calls.clear();
    // WM_CLOSE unloads the form through its own window procedure.
    SendMessageW(form.Window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(CurrentWallpaper(), start);
    EXPECT_EQ(form.Tray(), nullptr);
    ASSERT_FALSE(shell.calls.empty());
    EXPECT_EQ(shell.calls.back().message, static_cast<DWORD>(NIM_DELETE));
    // The removed icon is the one belonging to the form's window.
    EXPECT_EQ(shell.calls.back().record.hWnd, form.Window());
    // Two desktops and the pin are released, and nothing is registered again.
    EXPECT_EQ(hotkeys.calls, (std::vector<std::wstring>{L"release 0", L"release 1", L"release pin"}));
    // The hub is gone: a tray message no longer reaches it.
    EXPECT_EQ(SendMessageW(form.Window(), WM_DISPLAYCHANGE, 32, 0), 0);
}

TEST_F(MainFormTest, WithTheSplashSettingOnTheStartRunsWithoutABox) {
    // ShowSplash "1" selects the start without a box, and ShowDialog "0" skips the language
    // dialog, so no driver is needed.
    places.SetAppValue(L"", L"ShowSplash", L"1");
    places.SetAppValue(L"MultiLang", L"ShowDialog", L"0");
    PlexorApp app(shell);
    runningApp = &app;
    UINT_PTR closer = SetTimer(nullptr, 0, 50, CloseLoadedForm);
    app.Run();
    KillTimer(nullptr, closer);
    runningApp = nullptr;

    ASSERT_FALSE(shell.calls.empty()) << "the program ran up to its tray icon";
    // A box with the program's caption would be a report, so none may appear.
    for (const MessageBoxRequest& box : boxes.Shown()) EXPECT_NE(box.caption, L"Hexaplane") << box.text;
}

TEST_F(MainFormTest, TheOptionsCommandShowsTheOptionsDialogAndTheProgramGoesOn) {
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    SetDesktopCount(2);
    MainForm form(Parts());
    form.Load();
    boxes.Clear();
    // TrayItem values double as command ids in wParam. The handler returns 0.
    EXPECT_EQ(SendMessageW(form.Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::Options), 0), 0);
    EXPECT_EQ(options.shown, 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(form.IsLoaded());

    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(1), 0);
    EXPECT_EQ(TheDesktopModel().currentDesktop, 1);
    EXPECT_FALSE(IsShown(owner.Window(1)));
    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(0), 0);
    EXPECT_TRUE(IsShown(owner.Window(1)));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(exit.shown, 0);
    form.Unload();
}

TEST_F(MainFormTest, TheExitRequestFromOutsideReachesTheExitOnlyWhileTheFormIsLoaded) {
    MainForm form(Parts());
    // The registered name gives the same message id in every process; 0 would mean the
    // registration failed.
    const UINT request = RegisterWindowMessageA(kExitShowingEveryWindowMessageName);
    ASSERT_NE(request, 0u);
    // Sent before Load, so it must be ignored.
    SendMessageW(form.Window(), request, 0, 0);
    EXPECT_EQ(exit.exitsShowingEveryWindow, 0) << "a form not loaded has nothing to end";
    form.Load();
    SendMessageW(form.Window(), request, 0, 0);
    EXPECT_EQ(exit.exitsShowingEveryWindow, 1);
    EXPECT_EQ(exit.shown, 0) << "nothing is asked";
    form.Unload();
}

TEST_F(MainFormTest, TheAboutEntryShowsTheAboutBoxWithTheProgramsVersionAndItClosesAgain) {
    MainForm form(Parts());
    form.Load();
    boxes.Clear();
    // Shown twice, so the second showing checks what the box resets when it closes.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        std::wstring caption;
        std::wstring comment;
        std::wstring product;
        bool pictureShown = false;
        HWND owner = nullptr;
        DialogDriver driver([&](HWND dialog) {
            caption = WindowText(dialog);
            product = WindowText(GetDlgItem(dialog, IDC_ABOUT_PRODUCT));
            comment = WindowText(GetDlgItem(dialog, IDC_ABOUT_DESCRIPTION));
            pictureShown = IsWindowVisible(GetDlgItem(dialog, IDC_ABOUT_APPLICATION)) != FALSE;
            owner = GetWindow(dialog, GW_OWNER);
            ClickButton(dialog, IDC_ABOUT_OK);
        });
        EXPECT_EQ(SendMessageW(form.Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::About), 0), 0);
        ASSERT_TRUE(driver.Ran());
        // The first 39 characters are fixed; the rest of the caption is the executable's date.
        EXPECT_EQ(caption.substr(0, 39), L"Hexaplane, Version: 01.00.31   Buildt: ");
        EXPECT_GT(caption.size(), 39u) << "with the executable's date";
        EXPECT_EQ(product, L"Hexaplane");
        // The note is there once on every showing: the box empties its comment when it closes.
        EXPECT_EQ(comment, L"Achtung: diese Version ist nur eine BETA -Version!\r\n");
        EXPECT_TRUE(pictureShown) << "the program's icon";
        EXPECT_EQ(owner, form.Window());
    }
    EXPECT_TRUE(boxes.Shown().empty());
    // Pressing OK opens nothing.
    EXPECT_TRUE(aboutActions.opened.empty());
    EXPECT_TRUE(form.IsLoaded());
    form.Unload();
}

// Parts of the form that fail: the options dialog, the help contents and the desktop
// icons' lookup of the desktop windows (after a colour change of the system) raise.
class FailingOptions final : public OptionsDialog {
public:
    // Error number 5 and its text reappear in the report box.
    void Show(HWND) override { throw AppError(5, L"Plexor", L"Invalid procedure call"); }
};

class FailingHelp final : public ProgramHelp {
public:
    void Create() override {}
    void SetHelpFile(const std::wstring&) override {}
    void ShowContents(HWND) override { throw AppError(5, L"Plexor", L"Invalid procedure call"); }
    void Release() override {}
};

class FailingIcons final : public DesktopIconControl {
public:
    UINT SetUpIconTweaking(HWND, HWND) override { return 0; }
    void ReleaseIconTweaking() override {}
    void LocateDesktopWindows() override { throw AppError(5, L"Plexor", L"Invalid procedure call"); }
    void ReadAllDesktopIcons() override {}
    void SaveIconLayout(int16_t) override {}
    void RestoreIconLayout(int16_t) override {}
    void IconHookReport(WPARAM, LPARAM, bool&, LRESULT&) override {}
    bool RebuildRunning() const override { return false; }
};

TEST_F(MainFormTest, AFailureInsideTheFormsMessagesIsReportedAndTheFormGoesOn) {
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    SetDesktopCount(2);
    FailingOptions failingOptions;
    FailingHelp failingHelp;
    FailingIcons failingIcons;
    MainForm form({.shell = shell,
                   .hotkeys = hotkeys,
                   .icons = failingIcons,
                   .options = failingOptions,
                   .help = failingHelp,
                   .about = about,
                   .exit = exit,
                   .front = front,
                   .windows = {cloaking, hiding},
                   .ready = ready});
    form.Load();
    struct Case {
        UINT message;
        WPARAM wParam;
        const wchar_t* report;
    };
    // The same error travels three paths, and each report names the procedure that caught it.
    const Case cases[] = {
        // Through the window procedure's own boundary.
        {WM_COMMAND, static_cast<WPARAM>(TrayItem::Options),
         L"Error 5 (Invalid procedure call) in procedure WindowProc of Formular frmSettings"},
        // Through the command's handler.
        {WM_COMMAND, static_cast<WPARAM>(TrayItem::Help),
         L"Error 5 (Invalid procedure call) in procedure mnuHelp_Click of Formular frmSettings"},
        // Through the subclass callback's boundary.
        {WM_SYSCOLORCHANGE, 0,
         L"Error 5 (Invalid procedure call) in procedure OnSubclassedMessage of Formular frmSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        boxes.Clear();
        // Each message still returns 0 after the error is reported, with exactly one box captioned
        // Hexaplane.
        EXPECT_EQ(SendMessageW(form.Window(), c.message, c.wParam, 0), 0);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.report);
        EXPECT_EQ(boxes.Shown()[0].caption, L"Hexaplane");
        EXPECT_TRUE(form.IsLoaded());
    }

    // The form goes on: a later switch request still switches, and the hub still answers.
    boxes.Clear();
    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(1), 0);
    EXPECT_EQ(TheDesktopModel().currentDesktop, 1);
    EXPECT_FALSE(IsShown(owner.Window(1)));
    EXPECT_EQ(Checked(form.Menu()), std::vector<int>{1});
    // The hub still answers 1, as in the menu test.
    EXPECT_EQ(SendMessageW(form.Window(), WM_DISPLAYCHANGE, 32, 0), 1);
    SendMessageW(form.Window(), WM_COMMAND, DesktopCommand(0), 0);
    EXPECT_TRUE(IsShown(owner.Window(1)));
    EXPECT_TRUE(boxes.Shown().empty());
    form.Unload();
}

}  // namespace

TEST_F(MainFormTest, MovingTheTaskbarToA150PercentMonitorAndBackShowsTheTrayIconInTheSizeOfEachScale) {
    MainForm form(Parts());
    form.Load();
    ASSERT_FALSE(shell.calls.empty());
    // The width of the icon given at the start DPI, used as the base for every scaled size.
    const int startSize = IconWidth(shell.calls.back().record.hIcon);
    ASSERT_GT(startSize, 0);

    // from carries each step's DPI into the next move, so every move starts where the previous one
    // ended.
    UINT from = kStartDpi;
    for (UINT dpi : kJourneyDpis) {
        SCOPED_TRACE(dpi);
        shell.calls.clear();
        MoveToMonitorOfScale(form.Window(), from, dpi);
        from = dpi;
        // Exactly one shell call per move: the icon is modified in place, not deleted and added
        // again.
        ASSERT_EQ(shell.calls.size(), 1u) << "the icon is changed in place";
        const ShellCall& change = shell.calls.back();
        EXPECT_EQ(change.message, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_TRUE(change.record.uFlags & NIF_ICON);
        EXPECT_EQ(IconWidth(change.record.hIcon), AtDpi(startSize, dpi));
        // The form keeps the same icon handle it gave the shell.
        EXPECT_EQ(form.Tray()->Icon(), change.record.hIcon) << "the icon shown is the one kept";
    }
    EXPECT_TRUE(boxes.Shown().empty());
}
