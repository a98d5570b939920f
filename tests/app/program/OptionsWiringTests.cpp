// The options dialog as the tray opens it, on the real main form: a name typed for a
// desktop shows in the tray menu, a hotkey chosen there works at once, and a window rule
// added there applies to the next window that appears.
#include "ControlLibraryUnderTest.h"
#include "DesktopModel.h"
#include "DialogDriver.h"
#include "EngineTestPlaces.h"
#include "LanguageStrings.h"
#include "MessageBoxRecorder.h"
#include "OptionsIds.h"
#include "PlexorApp.h"
#include "PumpUntil.h"
#include "WindowOwnerProcess.h"
#include "TrayMenu.h"

#include <gtest/gtest.h>

namespace {

constexpr int kGotoDesktop = 83;  // "Goto Desktop "

// CB_SETCURSEL alone notifies nobody, so the parent also gets the CBN_SELCHANGE that a user's pick
// would send, carrying the combo's id and handle.
void Choose(HWND combo, int position) {
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

class OptionsWiring : public testing::Test {
protected:
    // The desktop count is written before StartTray so the form loads with three desktops. The
    // Options command is sent last, so every test begins with the dialog open.
    void SetUp() override {
        // The dialog creates its controls by their registered class names.
        ASSERT_TRUE(LoadRegisteredProgramControls());
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
        TheDesktopModel().installationKey = L"{OPTIONSWIRING}";
        places_.SetAppValue(L"Desktop", L"Count", L"3");
        form_ = &app_.StartTray();
        SendMessageW(form_->Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::Options), 0);
    }
    // Puts back the shared model's values, because the next test reads the same model: no
    // installation key, one desktop.
    void TearDown() override {
        app_.EndTray();
        TheDesktopModel().installationKey.clear();
        TheDesktopModel().desktopCount = 1;
    }

    HWND PageItem(int page, int id) { return GetDlgItem(app_.Options().Page(page), id); }

    // Members are destroyed in reverse order, so app_ ends before the message-box recorder, the
    // background guard and the test places.
    EngineTestPlaces places_;
    SystemBackgroundGuard background_;
    MessageBoxRecorder boxes_;
    PlexorApp app_{TheSystemShellNotifyIcon()};
    MainForm* form_ = nullptr;
};

TEST_F(OptionsWiring, TheTrayMenuOpensTheDialogAndANamedDesktopShowsItsNameInTheMenu) {
    ASSERT_TRUE(app_.Options().IsOpen());
    HWND dialog = app_.Options().Dialog();
    EXPECT_TRUE(IsWindowVisible(dialog));
    Choose(GetDlgItem(dialog, IDC_DESKTOPS), 1);
    ClickButton(app_.Options().Page(1), IDC_SHOW_NAMES);
    // Types the name one WM_CHAR at a time. The check that follows reads the stored value straight
    // away, without pressing OK.
    for (wchar_t c : std::wstring(L"Mail")) SendMessageW(PageItem(1, IDC_NAME), WM_CHAR, c, 1);
    EXPECT_EQ(places_.AppValue(L"Name", L"1"), L"Mail");
    // The menu caption is the language text for kGotoDesktop followed directly by the typed name.
    EXPECT_EQ(form_->Menu().DesktopCaption(1), LanguageText(kGotoDesktop) + L"Mail");

    // Opening it again brings the same dialog forward.
    SendMessageW(form_->Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::Options), 0);
    EXPECT_EQ(app_.Options().Dialog(), dialog);
}

TEST_F(OptionsWiring, AHotkeyChosenInTheDialogSwitchesAtOnce) {
    HWND dialog = app_.Options().Dialog();
    ASSERT_NE(dialog, nullptr);
    Choose(GetDlgItem(dialog, IDC_DESKTOPS), 2);
    ClickButton(app_.Options().Page(0), IDC_HAS_HOTKEY);
    Choose(PageItem(0, IDC_KEY1), 1);   // CTRL
    // The stored hotkey value lists the two chosen positions: 1 and 20 give "1,20".
    Choose(PageItem(0, IDC_KEY2), 20);  // a key no other desktop holds
    EXPECT_EQ(places_.AppValue(L"Hotkey", L"2"), L"1,20");
    const ATOM id = app_.RunningHotkeys()->HotkeyId(2);
    ASSERT_NE(id, 0) << "the new hotkey was not registered";
    // A WM_HOTKEY with the id the running hotkeys registered stands in for the key press, so no
    // real keyboard is needed.
    SendMessageW(form_->Window(), WM_HOTKEY, id, 0);
    EXPECT_EQ(TheDesktopModel().currentDesktop, 2);
    form_->SwitchToMainDesktop();
    EXPECT_EQ(TheDesktopModel().currentDesktop, 0);
}

TEST_F(OptionsWiring, ARuleAddedOnTheRulesPageSendsTheNextWindowOfItsProgramToItsDesktopAtOnce) {
    HWND rulesPage = app_.Options().Page(4);
    ASSERT_NE(rulesPage, nullptr);
    // Page 4 is the rules page. The program name is typed the same way the desktop name is.
    for (wchar_t c : std::wstring(L"engine_window_owner.exe"))
        SendMessageW(PageItem(4, IDC_RULE_PROGRAM), WM_CHAR, c, 1);
    Choose(PageItem(4, IDC_RULE_DESKTOP), 2);
    ClickButton(rulesPage, IDC_RULE_ADD);
    ASSERT_NE(app_.RunningWindowRules(), nullptr);
    ASSERT_EQ(app_.RunningWindowRules()->Rules().size(), 1u) << "the running rules follow the page";
    EXPECT_EQ(app_.RunningWindowRules()->Rules()[0].desktop, 2);

    WindowOwnerProcess started({L"titled:Ruled"});
    ASSERT_TRUE(started.Started());
    const HWND window = started.Window(1);
    // The window must hide by itself, with no switch, which shows that the rule added on the page
    // is already in force.
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(window); })) << "the new rule sends it to desktop 3";
    form_->RequestSwitch(2);
    EXPECT_TRUE(IsShown(window));
    form_->SwitchToMainDesktop();
    EXPECT_FALSE(IsShown(window));
}

}  // namespace
