/*
 * Tests the exit dialog against ExitTestHost, which records each host call in order and does the
 * real switch to desktop 0. SetUp fixes the German texts and a three-desktop model, and TearDown
 * puts the model back to one desktop. ThreeDesktopsWithWindows starts window-owning helper
 * processes and switches away from each one, so a hidden window stands for a window on another
 * desktop. Each test picks a combo box entry and clicks a button. It then checks which windows are
 * shown or destroyed, the host calls against kNormalEnd, and that no message box came up. The last
 * test moves the dialog across monitor scales.
 */
#include "DesktopModel.h"
#include "DialogDriver.h"
#include "EngineTestPlaces.h"
#include "ExitTestHost.h"
#include "ExitDialog.h"
#include "ExitDialogIds.h"
#include "LanguageRuntime.h"
#include "MessageBoxRecorder.h"
#include "MonitorScale.h"
#include "LanguageStrings.h"
#include "StubbornWindow.h"
#include "SwitchWithoutFrontEnd.h"
#include "WindowOwnerProcess.h"

#include <commctrl.h>
#include "PumpUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The watchdog hears of the normal end last, once nothing is left hidden.
const std::vector<std::wstring> kNormalEnd = {L"publicCallDesktop", L"UnloadOtherForms", L"ProgramEndStep",
                                              L"UnloadMainForm", L"ExitingNormally"};

std::wstring ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

// Each entry is read in two steps: CB_GETLBTEXTLEN sizes the string exactly, then CB_GETLBTEXT
// fills it, so no trailing nulls remain to spoil the comparison with expected texts. The count is
// asked again on every pass.
std::vector<std::wstring> OptionTexts(HWND dialog) {
    std::vector<std::wstring> texts;
    HWND options = GetDlgItem(dialog, IDC_EXIT_OPTIONS);
    for (LRESULT i = 0; i < SendMessageW(options, CB_GETCOUNT, 0, 0); ++i) {
        std::wstring text(static_cast<size_t>(SendMessageW(options, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendMessageW(options, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        texts.push_back(text);
    }
    return texts;
}

// EnumThreadWindows callback: windows of any other class are skipped by returning TRUE, and
// returning FALSE stops at the first tooltips window, so if the thread owns several, the first one
// enumerated is used. Class names longer than 63 characters are cut short.
BOOL CALLBACK FindTooltipWindow(HWND window, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) != TOOLTIPS_CLASSW) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The tool is looked up by the dialog as owner and the control's handle as its id, so text comes
// back only for a tool registered that way. If no tooltip window exists, "<no tooltip>" is
// returned, so the comparison fails with a readable value instead of an empty one.
std::wstring TooltipOf(HWND dialog, int id) {
    HWND tooltip = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindTooltipWindow, reinterpret_cast<LPARAM>(&tooltip));
    if (!tooltip) return L"<no tooltip>";
    wchar_t text[256] = {};
    TTTOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, id));
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// The width of the picture the exit dialog shows.
int IconSizeOf(HWND dialog) {
    // Takes the icon the image control holds (STM_GETICON) and measures it with IconWidth.
    return IconWidth(reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, IDC_EXIT_IMAGE1, STM_GETICON, 0, 0)));
}

// The desktop model is a shared object, so every test starts and ends by forgetting its windows
// and resetting the current desktop. SetUp fixes the language so the expected German texts hold.
class ExitDialogTest : public testing::Test {
protected:
    void SetUp() override {
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
        model.ForgetAllWindows();
        model.currentDesktop = 0;
        model.desktopCount = 3;
    }
    void TearDown() override {
        model.ForgetAllWindows();
        model.currentDesktop = 0;
        model.desktopCount = 1;
    }

    // Three desktops: "Zero" hidden on 0, "One" hidden on 1, "Two" on screen on desktop 2.
    void ThreeDesktopsWithWindows() {
        // Order matters: each process starts while the model's current desktop is the one it
        // belongs to, and only then does the switch hide it. Starting "Zero" after the first
        // switch would record it under desktop 1.
        zero = std::make_unique<WindowOwnerProcess>(std::vector<std::wstring>{L"titled:Zero"});
        ASSERT_TRUE(zero->Started());
        SwitchWithoutFrontEnd(0, 1);
        one = std::make_unique<WindowOwnerProcess>(std::vector<std::wstring>{L"titled:One A", L"titled:One B"});
        ASSERT_TRUE(one->Started());
        SwitchWithoutFrontEnd(1, 2);
        two = std::make_unique<WindowOwnerProcess>(std::vector<std::wstring>{L"titled:Two"});
        ASSERT_TRUE(two->Started());
        ASSERT_FALSE(IsShown(zero->Window(1)));
        ASSERT_FALSE(IsShown(one->Window(1)));
        ASSERT_TRUE(IsShown(two->Window(1)));
    }

    // Show must come first, since the combo box exists only once the dialog is loaded. The choice
    // is written straight in as the entry index, so this relies on the enum value matching the
    // entry's position.
    void Confirm(ExitDialog& exit, ExitChoice choice) {
        exit.Show();
        ASSERT_TRUE(exit.IsLoaded());
        SendDlgItemMessageW(exit.Window(), IDC_EXIT_OPTIONS, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
        ClickButton(exit.Window(), IDC_EXIT_COMMAND1);
    }

    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    // A reference to the one shared model, which is why SetUp and TearDown reset it.
    DesktopModel& model = TheDesktopModel();
    ExitTestHost host;
    // Created only in tests that need windows, after SetUp has set the model, and destroyed with
    // the fixture.
    std::unique_ptr<WindowOwnerProcess> zero, one, two;
};

// Merely showing the dialog must not call the host: host.calls stays empty.
TEST_F(ExitDialogTest, LoadsTopmostWithTheLanguagesTextsAndTheFirstChoice) {
    ExitDialog exit(host);
    exit.Show();
    HWND dialog = exit.Window();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(WindowText(dialog), L"Polyplane Beenden");
    EXPECT_EQ(ItemText(dialog, IDC_EXIT_COMMAND1), L"&Ende");
    EXPECT_EQ(ItemText(dialog, IDCANCEL), L"&Abbrechen");
    EXPECT_EQ(ItemText(dialog, IDC_EXIT_LABEL1), LanguageText(12));
    EXPECT_EQ(TooltipOf(dialog, IDC_EXIT_COMMAND1), L"Programm beenden");
    EXPECT_EQ(OptionTexts(dialog), (std::vector<std::wstring>{L"Alle Programme auf Hauptdesktop verschieben",
                                                              L"Alle Programme beenden die nicht auf dem Hauptdesktop sind "}));
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_EXIT_OPTIONS, CB_GETCURSEL, 0, 0), 0);
    // The face name is copied into a fixed buffer so EXPECT_STREQ can compare it as a C string.
    wchar_t font[LF_FACESIZE] = {};
    LOGFONTW logFont = {};
    GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, IDC_EXIT_OPTIONS, WM_GETFONT, 0, 0)),
               sizeof logFont, &logFont);
    wcscpy(font, logFont.lfFaceName);
    EXPECT_STREQ(font, L"Tahoma");
    EXPECT_TRUE(host.calls.empty());
}

// The announcer exists only inside the block, so it announces English and then stops taking part.
// The texts change, but the entries keep their German wording, and index 0 still means moving
// everything.
TEST_F(ExitDialogTest, ALanguageChangeRenamesTheDialogAndTheChoiceStillWorks) {
    ThreeDesktopsWithWindows();
    ExitDialog exit(host);
    exit.Show();
    HWND dialog = exit.Window();
    {
        langruntime::RuntimeSupport announcer([](long, const std::wstring&) {});
        announcer.Announce(Language::EnglishUs, L"English");
    }
    EXPECT_EQ(WindowText(dialog), L"Exit Polyplane");
    EXPECT_EQ(ItemText(dialog, IDC_EXIT_COMMAND1), L"&Exit");
    EXPECT_EQ(ItemText(dialog, IDCANCEL), L"&Cancel");
    EXPECT_EQ(TooltipOf(dialog, IDC_EXIT_COMMAND1), L"Exit Program");
    EXPECT_EQ(OptionTexts(dialog)[0], L"Alle Programme auf Hauptdesktop verschieben") << "the entries are not refilled";

    ClickButton(dialog, IDC_EXIT_COMMAND1);  // the first entry, in German, under English texts
    EXPECT_EQ(host.calls, kNormalEnd);
    EXPECT_TRUE(IsShown(one->Window(1)));
}

// After moving all, the model is back on desktop 0 and every window of the three desktops is
// shown, with the host calls in the normal order.
TEST_F(ExitDialogTest, MovingAllShowsEveryRecordedWindowOfEveryDesktop) {
    ThreeDesktopsWithWindows();
    ExitDialog exit(host);
    Confirm(exit, ExitChoice::MoveAllToMainDesktop);

    EXPECT_EQ(model.currentDesktop, 0);
    for (HWND window : {zero->Window(1), one->Window(1), one->Window(2), two->Window(1)})
        EXPECT_TRUE(IsShown(window)) << WindowText(window);
    EXPECT_EQ(host.calls, kNormalEnd);
    EXPECT_FALSE(exit.IsLoaded());
    EXPECT_TRUE(boxes.Shown().empty());
}

// ExitWith skips the dialog but must have the same results as confirming in it, including leaving
// the dialog unloaded.
TEST_F(ExitDialogTest, TheExitOfAChoiceWithoutTheDialogShowsEveryRecordedWindowLikeTheConfirmation) {
    ThreeDesktopsWithWindows();
    ExitDialog exit(host);
    exit.ExitWith(ExitChoice::MoveAllToMainDesktop);

    EXPECT_EQ(model.currentDesktop, 0);
    for (HWND window : {zero->Window(1), one->Window(1), one->Window(2), two->Window(1)})
        EXPECT_TRUE(IsShown(window)) << WindowText(window);
    EXPECT_EQ(host.calls, kNormalEnd);
    EXPECT_FALSE(exit.IsLoaded());
    EXPECT_TRUE(boxes.Shown().empty());
}

// Desktop 2 was on screen when the exit began, yet its windows are closed too, because they were
// recorded under 2.
TEST_F(ExitDialogTest, ClosingOthersClosesOnlyWindowsOfDesktopsOneAndUp) {
    ThreeDesktopsWithWindows();
    ExitDialog exit(host);
    Confirm(exit, ExitChoice::CloseAllNotOnMainDesktop);

    EXPECT_TRUE(IsWindow(zero->Window(1)) && IsShown(zero->Window(1))) << "desktop 0 is untouched and shown";
    EXPECT_FALSE(IsWindow(one->Window(1)));
    EXPECT_FALSE(IsWindow(one->Window(2)));
    EXPECT_FALSE(IsWindow(two->Window(1))) << "the shown desktop's windows were recorded under 2 and closed";
    EXPECT_EQ(host.calls, kNormalEnd);
}

// The stubborn window is created while desktop 1 is current, so the switch to 2 hides it. It gets
// exactly one close request and, having refused, must end up visible.
TEST_F(ExitDialogTest, AWindowThatRefusesToCloseIsShownRatherThanLeftHidden) {
    zero = std::make_unique<WindowOwnerProcess>(std::vector<std::wstring>{L"titled:Zero"});
    SwitchWithoutFrontEnd(0, 1);
    StubbornWindow stubborn;
    SwitchWithoutFrontEnd(1, 2);
    ASSERT_FALSE(IsShown(stubborn.Handle()));

    ExitDialog exit(host);
    Confirm(exit, ExitChoice::CloseAllNotOnMainDesktop);
    EXPECT_EQ(stubborn.CloseRequests(), 1);
    EXPECT_TRUE(IsShown(stubborn.Handle()));
}

// A program that hangs while its window waits hidden on desktop 1 holds up neither exit
// choice; once it answers, its window is on screen again (or closed, as asked).
TEST_F(ExitDialogTest, AWindowWhoseProgramHangsHoldsUpNoExitAndIsNotLost) {
    // Both choices run in one test, so the model and host.calls are reset on each pass. The window
    // is recorded on desktop 1 and hidden by the switch. PumpUntil waits for that hiding to be
    // seen before the owning thread is made to hang.
    for (ExitChoice choice : {ExitChoice::MoveAllToMainDesktop, ExitChoice::CloseAllNotOnMainDesktop}) {
        SCOPED_TRACE(static_cast<int>(choice));
        model.ForgetAllWindows();
        model.currentDesktop = 1;
        host.calls.clear();
        WindowOwnerProcess owner({L"hangable:Frozen"});
        ASSERT_TRUE(owner.Started());
        HWND frozen = owner.Window(1);
        SwitchWithoutFrontEnd(1, 2);
        ASSERT_TRUE(PumpUntil([&] { return !IsShown(frozen); }));
        ASSERT_TRUE(owner.HangWindowThread(frozen));

        ExitDialog exit(host);
        Confirm(exit, choice);
        EXPECT_FALSE(exit.IsLoaded()) << "the exit ran to its end";
        // At least four calls must have been made, and the fourth must be UnloadMainForm: the exit
        // went on past the hung window without waiting for it.
        ASSERT_GE(host.calls.size(), 4u);
        EXPECT_EQ(host.calls[3], L"UnloadMainForm");

        owner.WakeWindowThread();
        // After waking, the window must either be gone or shown again. For the move choice it must
        // still exist.
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(frozen) || IsShown(frozen); })) << "neither closed nor shown";
        if (choice == ExitChoice::MoveAllToMainDesktop) {
            EXPECT_TRUE(IsWindow(frozen));
        }
    }
}

// Cancel leaves everything as it was: no host calls, desktop 2 current, the hiding unchanged, and
// two windows still recorded for desktop 1.
TEST_F(ExitDialogTest, CancelChangesNothing) {
    ThreeDesktopsWithWindows();
    ExitDialog exit(host);
    exit.Show();
    ClickButton(exit.Window(), IDCANCEL);

    EXPECT_FALSE(exit.IsLoaded());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(model.currentDesktop, 2);
    EXPECT_FALSE(IsShown(zero->Window(1)));
    EXPECT_FALSE(IsShown(one->Window(1)));
    EXPECT_TRUE(IsShown(two->Window(1)));
    EXPECT_EQ(model.windowCount(1), 2);
}

}  // namespace

// Records each control's font height and rectangle at the start. On each scale of kJourneyDpis it
// checks them against AtDpi of the start values, within 1 pixel for rounding. Here the width is
// compared instead of the right edge. A start font height of 0 skips the font check. The icon must
// be redrawn at the scaled size, and after the loop the label's font height must equal its start
// height again.
TEST_F(ExitDialogTest, MovingTheExitDialogToA150PercentMonitorAndBackKeepsItsTextReadableAtEachScale) {
    ExitDialog exit(host);
    exit.Show();
    const HWND dialog = exit.Window();
    ASSERT_TRUE(dialog);
    const int items[] = {IDC_EXIT_LABEL1, IDC_EXIT_OPTIONS, IDC_EXIT_COMMAND1, IDCANCEL, IDC_EXIT_IMAGE1};
    struct Start {
        int fontHeight;
        RECT rect;
    };
    std::vector<Start> start;
    for (int id : items) start.push_back({ControlFontHeight(GetDlgItem(dialog, id)), RectInParent(GetDlgItem(dialog, id))});
    const int iconSize = IconSizeOf(dialog);

    UINT from = kStartDpi;
    for (UINT dpi : kJourneyDpis) {
        SCOPED_TRACE(dpi);
        const RECT suggested = MoveToMonitorOfScale(dialog, from, dpi);
        from = dpi;
        ExpectRect(WindowRectOf(dialog), suggested, "the dialog takes the suggested rectangle");
        for (size_t i = 0; i < std::size(items); ++i) {
            const HWND item = GetDlgItem(dialog, items[i]);
            SCOPED_TRACE(items[i]);
            if (start[i].fontHeight) {
                EXPECT_EQ(ControlFontHeight(item), AtDpi(start[i].fontHeight, dpi));
            }
            const RECT rect = RectInParent(item);
            EXPECT_NEAR(rect.left, AtDpi(start[i].rect.left, dpi), 1);
            EXPECT_NEAR(rect.top, AtDpi(start[i].rect.top, dpi), 1);
            EXPECT_NEAR(rect.right - rect.left, AtDpi(start[i].rect.right - start[i].rect.left, dpi), 1);
        }
        EXPECT_EQ(IconSizeOf(dialog), AtDpi(iconSize, dpi)) << "the question mark is drawn for the scale";
    }
    EXPECT_EQ(ControlFontHeight(GetDlgItem(dialog, IDC_EXIT_LABEL1)), start[0].fontHeight) << "its own fonts again at 100 %";
    EXPECT_TRUE(boxes.Shown().empty());
}
