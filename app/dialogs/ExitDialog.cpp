#include "ExitDialog.h"

#include "Background.h"
#include "DesktopModel.h"
#include "DpiScale.h"
#include "FailureReport.h"
#include "ExitDialogIds.h"
#include "LanguageStrings.h"
#include "MessagePump.h"
#include "Startup.h"
#include "WindowRecovery.h"

#include <commctrl.h>

#include <utility>
#include <vector>

namespace {

// How long the exit waits for one window of another desktop to handle its close request.
constexpr UINT kCloseAnswerWaitMs = 500;

constexpr int kCaptionText = 9;
constexpr int kCancelText = 10;
constexpr int kExitText = 11;
constexpr int kExplanationText = 12;
constexpr int kExitTipText = 31;
constexpr int kMoveAllText = 66;
constexpr int kCloseOthersText = 67;

constexpr FailureSite kDialogSite{L"DialogProc", ModuleKind::Form, L"frmExit"};
constexpr FailureSite kLoadSite{L"Form_Load", ModuleKind::Form, L"frmExit"};
constexpr FailureSite kExitSite{L"Command1_Click", ModuleKind::Form, L"frmExit"};
constexpr FailureSite kLanguageSite{L"ml_RuntimeSupport_LanguageChanged", ModuleKind::Form, L"frmExit"};

GdiObject CreateTahoma(HWND dialog) {
    HDC dc = GetDC(dialog);
    int height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(dialog, dc);
    return GdiObject(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma"));
}

TTTOOLINFOW ButtonTool(HWND dialog, HWND button, const std::wstring& text) {
    TTTOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the common controls
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    return tool;
}

// Every window recorded for desktops first … last − 1 that is still the recorded one.
template <typename Action>
void ForEachRecordedWindow(int first, int last, Action&& action) {
    const DesktopModel& model = TheDesktopModel();
    if (last > kDesktopLimit) last = kDesktopLimit;
    for (int desktop = first; desktop < last; ++desktop) {
        // A copy: a window's message handling may let other handlers change the model.
        const std::vector<RecordedWindow> windows = model.Recorded(desktop);
        for (const RecordedWindow& window : windows) {
            if (StillTheRecordedWindow(window)) action(window.hwnd);
        }
    }
}

// A window recorded for a desktop other than the shown one that is still the recorded
// window and still hidden.
bool AnyRecordedWindowStillHidden(const DesktopModel& model) {
    for (int desktop = 0; desktop < kDesktopLimit; ++desktop) {
        if (desktop == model.currentDesktop) continue;
        for (const RecordedWindow& window : model.Recorded(desktop))
            if (StillHiddenRecordedWindow(window)) return true;
    }
    return false;
}

}  // namespace

ExitDialog::ExitDialog(ExitDialogHost& host) : DialogBase(kDialogSite), host_(host) {}

ExitDialog::~ExitDialog() { Unload(); }

void ExitDialog::Show() {
    if (!Dialog() && !CreateModeless(IDD_FRMEXIT, nullptr)) return;
    ShowWindow(Dialog(), SW_SHOW);
}

void ExitDialog::Unload() {
    if (Dialog()) DestroyWindow(Dialog());
}

INT_PTR ExitDialog::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return FALSE;
    // Enter presses the default button; Escape and the close box cancel.
    switch (LOWORD(wParam)) {
    case IDC_EXIT_COMMAND1:
    case IDOK: ExitWithChoice(); return TRUE;
    case IDCANCEL: Unload(); return TRUE;
    }
    return FALSE;
}

bool ExitDialog::OnInitDialog() {
    RunReported(kLoadSite, [&] {
        HWND dialog = Dialog();
        languageSupport_ = std::make_unique<langruntime::RuntimeSupport>(
            [this](long id, const std::wstring&) { OnLanguageChanged(id); });
        HWND command1 = GetDlgItem(dialog, IDC_EXIT_COMMAND1);
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        const std::wstring tip = LanguageText(kExitTipText);
        TTTOOLINFOW tool = ButtonTool(dialog, command1, tip);
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        ApplyTexts();
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        optionsFont_ = CreateTahoma(dialog);
        SendDlgItemMessageW(dialog, IDC_EXIT_OPTIONS, WM_SETFONT, reinterpret_cast<WPARAM>(optionsFont_.Get()), TRUE);
        ShowPicture(Dpi());
        FillOptions();
    });
    return true;
}

void ExitDialog::OnDpiChanged(UINT dpi) { ShowPicture(dpi); }

void ExitDialog::ShowPicture(UINT dpi) {
    // The question mark in the size of a large icon at the dialog's scale.
    const int size = SystemMetricForDpi(SM_CXICON, dpi);
    ScopedIcon picture(static_cast<HICON>(LoadImageW(nullptr, IDI_QUESTION, IMAGE_ICON, size, size, 0)));
    if (!picture) return;
    SendDlgItemMessageW(Dialog(), IDC_EXIT_IMAGE1, STM_SETICON, reinterpret_cast<WPARAM>(picture.Get()), 0);
    picture_ = std::move(picture);
}

void ExitDialog::ApplyTexts() {
    HWND dialog = Dialog();
    if (!dialog) return;
    SetWindowTextW(dialog, LanguageText(kCaptionText).c_str());
    SetDlgItemTextW(dialog, IDC_EXIT_COMMAND1, LanguageText(kExitText).c_str());
    SetDlgItemTextW(dialog, IDCANCEL, LanguageText(kCancelText).c_str());
    SetDlgItemTextW(dialog, IDC_EXIT_LABEL1, LanguageText(kExplanationText).c_str());
    if (tooltip_) {
        const std::wstring tip = LanguageText(kExitTipText);
        TTTOOLINFOW tool = ButtonTool(dialog, GetDlgItem(dialog, IDC_EXIT_COMMAND1), tip);
        SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void ExitDialog::FillOptions() {
    HWND options = GetDlgItem(Dialog(), IDC_EXIT_OPTIONS);
    SendMessageW(options, CB_RESETCONTENT, 0, 0);
    for (int text : {kMoveAllText, kCloseOthersText})
        SendMessageW(options, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LanguageText(text).c_str()));
    SendMessageW(options, CB_SETCURSEL, 0, 0);
}

void ExitDialog::OnLanguageChanged(long languageId) {
    RunReported(kLanguageSite, [&] {
        SetLanguage(languageId);
        // The two entries keep their texts; the choice goes by position, so they still work.
        ApplyTexts();
    });
}

void ExitDialog::ExitWithChoice() {
    LRESULT choice = CB_ERR;
    const bool chosen = RunReported(kExitSite, false, [&] {
        // Taken before anything runs: the choice is the entry's position, whatever the
        // language of its text.
        choice = SendDlgItemMessageW(Dialog(), IDC_EXIT_OPTIONS, CB_GETCURSEL, 0, 0);
        return true;
    });
    if (chosen) host_.ExitWhenIdle([this, choice] { CarryOutExit(choice); });
}

void ExitDialog::ExitWith(ExitChoice choice) {
    host_.ExitWhenIdle([this, choice] { CarryOutExit(static_cast<LRESULT>(choice)); });
}

void ExitDialog::CarryOutExit(LRESULT choice) {
    RunReported(kExitSite, [&] {
        host_.SwitchToMainDesktop();
        PumpPendingMessages();

        const bool moveAll = choice == static_cast<LRESULT>(ExitChoice::MoveAllToMainDesktop);
        const bool closeOthers = choice == static_cast<LRESULT>(ExitChoice::CloseAllNotOnMainDesktop);
        if (!moveAll && !closeOthers) return;
        // The switch hid this dialog too and recorded it for the desktop left: it goes
        // first, so it is neither shown again nor sent WM_CLOSE from its own handler.
        Unload();

        const DesktopModel& model = TheDesktopModel();
        if (moveAll) {
            // The owners show them in their own time: a program that hangs holds up nothing.
            std::vector<HWND> windows;
            ForEachRecordedWindow(0, model.desktopCount, [&](HWND window) { windows.push_back(window); });
            WindowAnswerWait wait;
            SetWindowsShown(windows, true, wait);
        } else {
            // Each window gets a short time to close; a program that hangs, or that asks
            // the user about unsaved work, does not hold up the exit: its window is shown
            // again below and the user answers it there.
            ForEachRecordedWindow(1, model.desktopCount, [](HWND window) {
                SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kCloseAnswerWaitMs,
                                    nullptr);
            });
        }
        // No window stays hidden behind the program: one that refused to close, or one
        // recorded for a desktop that no longer exists, comes back to the main desktop.
        ShowStrandedWindows(model);

        host_.UnloadOtherForms();
        if (moveAll) {
            // Desktop icons hidden with "Desktop anzeigen" come back.
            if (HWND listView = TheDesktopViewWindows().desktopListView) ShowWindow(listView, SW_SHOW);
        }
        host_.RunProgramEndStep();
        host_.UnloadMainForm();
        // Last, and only when nothing recorded is still hidden: otherwise the watchdog
        // brings back what is left once the program has ended.
        if (!AnyRecordedWindowStillHidden(model)) host_.ExitingNormally();
    });
}

void ExitDialog::OnDialogGone() {
    languageSupport_.reset();
    optionsFont_.Reset();
    picture_.Reset();
    tooltip_ = nullptr;  // owned by the dialog: destroyed with it
}
