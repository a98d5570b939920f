// The tray icon of the running program shows the desktop on screen, in the real
// notification area: the desktop's number as the tray menu counts desktops, its name in the
// tip, the classic icon when the options dialog keeps it, and the options dialog's
// animation into the tray and the balloons as before.
#include "ControlLibraryUnderTest.h"
#include "DesktopModel.h"
#include "DesktopNumberIcon.h"
#include "DialogDriver.h"
#include "EngineTestPlaces.h"
#include "IconPixels.h"
#include "LanguageStrings.h"
#include "MessageBoxRecorder.h"
#include "OptionsIds.h"
#include "PlexorApp.h"
#include "ProgramImages.h"
#include "RecordingShell.h"
#include "TrayAnimation.h"
#include "TrayMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kViewingTipPrefix = 79;      // "Polyplane: Viewing Desktop "
constexpr int kViewingBalloonPrefix = 80;  // "Viewing Desktop "

std::wstring Wide(const char* ansi) {
    const int size = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, text.data(), size);
    text.resize(static_cast<size_t>(size) - 1);
    return text;
}

// The size of the tray's image on the screen the tests run on.
int TraySize() { return GetSystemMetrics(SM_CXSMICON); }

IconPicture NumberPicture(int shownNumber) { return PictureOf(CreateDesktopNumberIcon(shownNumber, TraySize()).Get()); }
IconPicture ClassicPicture() { return PictureOf(CreateFormIcon(TraySize()).Get()); }

class TrayNumberWiring : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadRegisteredProgramControls());
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
        TheDesktopModel().installationKey = L"{TRAYNUMBERWIRING}";
        // The desktop process puts up the taskbar while the first program starts.
        for (int tries = 0; tries < 200 && !FindWindowW(L"Shell_TrayWnd", nullptr); ++tries) Sleep(50);
        ASSERT_NE(FindWindowW(L"Shell_TrayWnd", nullptr), nullptr);
    }
    void TearDown() override {
        app_.EndTray();
        TheDesktopModel().installationKey.clear();
        TheDesktopModel().desktopCount = 1;
    }

    void SwitchTo(int desktop) {
        SendMessageW(form_->Window(), WM_COMMAND, kFirstDesktopCommand + static_cast<UINT>(desktop), 0);
        ASSERT_EQ(TheDesktopModel().currentDesktop, desktop);
    }
    IconPicture TrayPicture() const { return PictureOf(form_->Tray()->Icon()); }
    // The last record that changed the icon in the notification area, and the shell's answer.
    const ShellCall* LastIconChange() const {
        for (auto call = shell_.calls.rbegin(); call != shell_.calls.rend(); ++call)
            if (call->record.uFlags & NIF_ICON) return &*call;
        return nullptr;
    }
    // The failure reports shown (Wine's missing desktop icons give a box of their own).
    int FailureReports() const {
        int reports = 0;
        for (const MessageBoxRequest& box : boxes_.Shown())
            if (box.text.rfind(L"Error ", 0) == 0) ++reports;
        return reports;
    }
    HWND OpenOptions() {
        SendMessageW(form_->Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::Options), 0);
        return app_.Options().Dialog();
    }

    EngineTestPlaces places_;
    SystemBackgroundGuard background_;
    MessageBoxRecorder boxes_;
    // Every record goes on to the real notification area; the answers are kept.
    RecordingShell shell_{true};
    PlexorApp app_{shell_};
    MainForm* form_ = nullptr;
};

TEST_F(TrayNumberWiring, DesktopsOneTwoAndTenEachShowTheirNumberAndTheTipNamesTheDesktop) {
    places_.SetAppValue(L"Desktop", L"Count", L"10");
    places_.SetAppValue(L"Name", L"9", L"Post und Termine");
    places_.SetAppValue(L"Name", L"1", std::wstring(80, L'N'));
    form_ = &app_.StartTray();

    struct Entered {
        int desktop;
        std::wstring tip;
    };
    const std::wstring viewing = LanguageText(kViewingTipPrefix);
    const Entered journey[] = {
        {1, viewing + L"2\n" + std::wstring(61, L'N') + L"..."},
        {9, viewing + L"10\nPost und Termine"},
        {0, viewing + L"1"},
    };
    std::vector<IconPicture> seen;
    for (const Entered& step : journey) {
        SCOPED_TRACE(step.desktop);
        SwitchTo(step.desktop);
        const IconPicture shown = TrayPicture();
        EXPECT_EQ(shown, NumberPicture(step.desktop + 1));
        const ShellCall* change = LastIconChange();
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->record.hIcon, form_->Tray()->Icon()) << "the tray was given the icon shown";
        EXPECT_TRUE(change->answer) << "the notification area took the icon";
        EXPECT_EQ(form_->Tray()->Tip(), step.tip);
        EXPECT_EQ(Wide(shell_.calls.back().record.szTip), step.tip);
        for (const IconPicture& before : seen) EXPECT_NE(shown, before);
        seen.push_back(shown);
    }
    // A name typed for the desktop on screen shows in the tip at once.
    HWND dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    for (wchar_t c : std::wstring(L"Haupt")) SendDlgItemMessageW(app_.Options().Page(1), IDC_NAME, WM_CHAR, c, 1);
    EXPECT_EQ(form_->Tray()->Tip(), viewing + L"1\nHaupt");
    EXPECT_EQ(FailureReports(), 0);
}

TEST_F(TrayNumberWiring, TheClassicIconOptionBringsTheClassicIconBackAtOnceAndIsKeptForTheNextStart) {
    places_.SetAppValue(L"Desktop", L"Count", L"3");
    form_ = &app_.StartTray();
    ASSERT_EQ(TrayPicture(), NumberPicture(1)) << "a new profile shows the number";

    HWND dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CLASSIC_TRAY_ICON), BST_UNCHECKED);
    ClickButton(dialog, IDC_CLASSIC_TRAY_ICON);
    EXPECT_EQ(places_.AppValue(L"", L"ClassicTrayIcon"), L"1");
    EXPECT_EQ(TrayPicture(), ClassicPicture());
    ASSERT_NE(LastIconChange(), nullptr);
    EXPECT_TRUE(LastIconChange()->answer);
    SwitchTo(2);
    EXPECT_EQ(TrayPicture(), ClassicPicture()) << "the classic icon stays on every desktop";
    EXPECT_EQ(form_->Tray()->Tip(), LanguageText(kViewingTipPrefix) + L"3");
    ClickButton(dialog, IDC_CLOSE);

    // The next start keeps the choice.
    app_.EndTray();
    form_ = &app_.StartTray();
    EXPECT_EQ(TrayPicture(), ClassicPicture());
    dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CLASSIC_TRAY_ICON), BST_CHECKED);
    ClickButton(dialog, IDC_CLASSIC_TRAY_ICON);
    EXPECT_EQ(places_.AppValue(L"", L"ClassicTrayIcon"), L"0");
    EXPECT_EQ(TrayPicture(), NumberPicture(1)) << "the number comes back at once";
    EXPECT_EQ(FailureReports(), 0);
}

// A taskbar of this process with a notification area, found before the system's own
// because it is the newest: the options dialog's closing animation has a target under Wine.
class AnimationTarget {
public:
    AnimationTarget() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        for (const wchar_t* name : {L"Shell_TrayWnd", L"TrayNotifyWnd"}) {
            windowClass.lpszClassName = name;
            RegisterClassW(&windowClass);
        }
        taskbar_ = CreateWindowExW(0, L"Shell_TrayWnd", L"", WS_POPUP, 0, 700, 1024, 40, nullptr, nullptr,
                                   windowClass.hInstance, nullptr);
        area_ = CreateWindowExW(0, L"TrayNotifyWnd", L"", WS_CHILD | WS_VISIBLE, 900, 0, 100, 40, taskbar_, nullptr,
                                windowClass.hInstance, nullptr);
    }
    ~AnimationTarget() { DestroyWindow(taskbar_); }
    HWND Area() const { return area_; }

private:
    HWND taskbar_ = nullptr;
    HWND area_ = nullptr;
};

// The windows of this thread that were minimised, as the animation into the tray leaves
// a window: minimised, then hidden.
std::vector<HWND> minimised;

LRESULT CALLBACK RecordMinimising(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_SIZE && message->wParam == SIZE_MINIMIZED)
        minimised.push_back(message->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(TrayNumberWiring, ClosingTheOptionsPlaysTheAnimationIntoTheTrayWhichThenShowsTheNumberAndBalloonsGoOn) {
    places_.SetAppValue(L"Desktop", L"Count", L"3");
    form_ = &app_.StartTray();
    SwitchTo(1);
    HWND dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);

    minimised.clear();
    shell_.calls.clear();
    {
        AnimationTarget target;
        ASSERT_EQ(FindNotificationArea(), target.Area());
        HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordMinimising, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        ClickButton(dialog, IDC_CLOSE);
        UnhookWindowsHookEx(hook);
    }
    EXPECT_FALSE(app_.Options().IsOpen());
    EXPECT_EQ(minimised, std::vector<HWND>{dialog}) << "the dialog went into the tray";
    EXPECT_EQ(LastIconChange(), nullptr) << "the animation leaves the tray's icon alone";
    EXPECT_EQ(TrayPicture(), NumberPicture(2));

    // The next switch shows its number and its balloon in the real notification area.
    SwitchTo(2);
    EXPECT_EQ(TrayPicture(), NumberPicture(3));
    ASSERT_FALSE(shell_.calls.empty());
    const ShellCall& balloon = shell_.calls.back();
    EXPECT_TRUE(balloon.record.uFlags & NIF_INFO);
    EXPECT_EQ(Wide(balloon.record.szInfo), LanguageText(kViewingBalloonPrefix) + L"3");
    EXPECT_TRUE(balloon.answer);
    EXPECT_EQ(FailureReports(), 0);
}

}  // namespace
