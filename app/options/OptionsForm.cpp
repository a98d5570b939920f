/*
 * Builds and runs the modeless settings dialog: five child pages made from resource templates, a
 * tab strip control that switches between them, and helper objects for the password, contents,
 * hotkey and rules parts, each tied to one page. Commands and notifications from the dialog and
 * from every page reach the single OnCommand, which handles its own controls and passes the rest
 * to the rules page and then the hotkey page. Load must run in order: the pages exist before the
 * helpers that hold references to them, and the key tables are filled before the key lists. A 100
 * ms timer runs WatchEntries, which keeps the password page in view while it holds the dialog
 * open. Close commits the password entries first and stays on that page when the commit is
 * refused.
 */
#include "OptionsForm.h"

#include "DesktopModel.h"
#include "FailureReport.h"
#include "LanguageStrings.h"
#include "OptionsIds.h"
#include "ProgramImages.h"

#include <commctrl.h>

namespace {

// The form name used in every failure site and in the error thrown when a page cannot be created.
constexpr wchar_t kForm[] = L"frmOptions";
constexpr UINT_PTR kEntryWatchTimer = 1;   // Timer1
// A tenth of a second, the delay the comments on the entry watch rely on.
constexpr UINT kEntryWatchMilliseconds = 100;
// The system menu's close item gets this id in place of SC_CLOSE, so choosing it no longer sends
// SC_CLOSE.
constexpr UINT kDisabledCloseCommand = 1964;
constexpr COLORREF kHeaderColour = RGB(0, 51, 153);
constexpr wchar_t kTabStripClass[] = L"Lintel.q_lintel6_ctl";

// Every reported failure names its procedure, the form kind and kForm.
FailureSite SiteOf(std::wstring_view procedure) { return {procedure, ModuleKind::Form, kForm}; }

// The tabs, in the order they are added: text, and tag and tooltip.
struct TabEntry {
    const wchar_t* text;
    const wchar_t* tag;
};
// Same order as kPageTemplates: tab n, counted from 1 as the tab strip's events give it, shows
// pages_[n - 1]. The tag is passed twice to AddTab, once as the tag and once as the tooltip.
constexpr TabEntry kTabs[] = {
    {L"Desktop and Hotkey Settings", L"Hotkeys"},
    {L"Desktop and Name Settings", L"Names"},
    {L"Wallpaper", L"Wallpaper"},
    {L"Icons", L"Icons"},
    {L"Window Rules", L"Rules"},
};
constexpr int kPageTemplates[] = {IDD_OPTIONS_HOTKEY_PAGE, IDD_OPTIONS_NAME_PAGE, IDD_OPTIONS_WALLPAPER_PAGE,
                                  IDD_OPTIONS_ICONS_PAGE, IDD_OPTIONS_RULES_PAGE};

// Controls of the dialog and its pages with their text numbers.
struct TextedControl {
    // Otherwise an index into pages_, so it must stay below 5.
    int page;  // -1: the dialog itself
    int id;
    int text;
};
constexpr TextedControl kTexts[] = {
    {-1, IDC_HEAD_TITLE, 1},     {-1, IDC_HEAD_SUBTITLE, 22},   {-1, IDC_DESKTOP_LABEL, 21},
    {-1, IDC_PROGRAM_FRAME, 40}, {-1, IDC_LOAD_WIN_START, 42},  {-1, IDC_SPLASH, 43},
    {-1, IDC_DESKTOP_ICONS, 44}, {-1, IDC_CLOSE, 19},           {0, IDC_HAS_HOTKEY, 18},
    {0, IDC_HOTKEY_FRAME, 14},   {0, IDC_KEY1_LABEL, 17},       {0, IDC_KEY_PLUS, 16},
    {0, IDC_KEY2_LABEL, 15},     {0, IDC_PROTECTED, 56},        {0, IDC_PASSWORD_FRAME, 57},
    {0, IDC_PASSWORD_LABEL, 58}, {0, IDC_CONFIRM_LABEL, 59},    {1, IDC_SHOW_NAMES, 34},
    {1, IDC_NAME_FRAME, 35},     {1, IDC_NAME_LABEL, 36},       {2, IDC_ALWAYS_HERE, 176},
    {-1, IDC_CLASSIC_TRAY_ICON, 180},
};
constexpr int kOptionsCaption = 7;

// Twips of the screen in pixels.
int PixelsOfTwips(long twips, int logPixelsIndex) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, logPixelsIndex) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return MulDiv(static_cast<int>(twips), dpi > 0 ? dpi : 96, 1440);
}

}  // namespace

// The pages are only set up here, and their windows come later in CreatePages. Each page sends its
// messages to OnPageMessage, and kPageTemplates needs one entry for each of the five slots in
// pages_.
OptionsForm::OptionsForm(OptionsHost& host) : DialogBase(SiteOf(L"Form_Load")), host_(host) {
    for (size_t i = 0; i < pages_.size(); ++i)
        pages_[i] = std::make_unique<OptionsPage>(kPageTemplates[i], [this](HWND page, UINT message, WPARAM wParam,
                                                                            LPARAM lParam) {
            return OnPageMessage(page, message, wParam, lParam);
        });
}

// Destroying the object also destroys a dialog that is still open.
OptionsForm::~OptionsForm() { Unload(); }

// The owner is ignored: the dialog is created without an owner, and a second call only restores it
// and brings it forward.
void OptionsForm::Show(HWND) {
    if (IsOpen()) {
        ShowWindow(Dialog(), IsIconic(Dialog()) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(Dialog());
        return;
    }
    if (!CreateModeless(IDD_OPTIONS, nullptr)) return;
    ShowWindow(Dialog(), SW_SHOW);
    SetForegroundWindow(Dialog());
}

void OptionsForm::Unload() {
    if (Dialog()) DestroyWindow(Dialog());
}

bool OptionsForm::OnInitDialog() {
    // A failure in Load is reported, not thrown, and the steps after the failing one in Load are
    // skipped. Returning true lets the dialog set its default focus.
    RunReported(SiteOf(L"Form_Load"), [&] { Load(); });
    return true;
}

void OptionsForm::Load() {
    languageSupport_ = std::make_unique<langruntime::RuntimeSupport>(
        [this](long id, const std::wstring&) { OnLanguageChanged(id); });
    headBrush_.Reset(CreateSolidBrush(kHeaderColour));
    headIcon_ = CreateFormIcon(48);
    SendDlgItemMessageW(Dialog(), IDC_HEAD_ICON, STM_SETICON, reinterpret_cast<WPARAM>(headIcon_.Get()), 0);
    CreateTabStrip();
    CreatePages();
    // Both helpers keep references to pages_[0] and pages_[4], so they can only be made after
    // CreatePages.
    hotkeyPage_.emplace(*pages_[0], host_);
    rulesPage_.emplace(*pages_[4], host_);
    // Without the screenshot or the file-icon control the dialog works on without the
    // desktop's preview and contents.
    RunReported(SiteOf(L"Form_Load"), [&] {
        // If this fails, contents_ stays empty and every later use checks it first.
        contents_.emplace(host_, Dialog(), *pages_[2], *pages_[3]);
    });
    ApplyTexts();
    RunReported(SiteOf(L"Form_Load"), [&] { rulesPage_->Load(); });
    DisableCloseCommand();
    // FillKeyLists reads tables_ and passes it on to the hotkey page, so the tables come first.
    tables_ = FillHotkeyTables();
    FillDesktopList();
    FillKeyLists();
    // The list index is the desktop number counted from 0, matching FillDesktopList, and
    // SelectDesktop reads this selection.
    SendDlgItemMessageW(Dialog(), IDC_DESKTOPS, CB_SETCURSEL, static_cast<WPARAM>(TheDesktopModel().currentDesktop), 0);
    SelectDesktop();
    if (tabStrip_) {
        for (size_t i = 0; i < std::size(kTabs); ++i)
            tabStrip_->Call(L"AddTab", {Variant(kTabs[i].text), Variant(-1L), Variant(kTabs[i].tag),
                                        Variant(kTabs[i].tag), Variant(static_cast<long>(i))});
        // Tab 1 is the hotkey and password page, the one ShowOnlyPage(0) shows next.
        tabStrip_->Call(L"SelectTab", {Variant(1L), Variant(true)});
    }
    ShowOnlyPage(0);
    ReadProgramOptions();
    LayOut();
    // Started last, so the entry watch never sees a half-built dialog.
    SetTimer(Dialog(), kEntryWatchTimer, kEntryWatchMilliseconds, nullptr);
}

void OptionsForm::CreateTabStrip() {
    RECT area{};
    GetWindowRect(GetDlgItem(Dialog(), IDC_TAB_AREA), &area);
    // Turns both corners of the placeholder from screen coordinates into the dialog's client
    // coordinates.
    MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&area), 2);
    AmbientProperties ambient;
    ambient.displayName = L"q_lintel6_ctl1";
    tabStrip_ = std::make_unique<AxControl>(kTabStripClass, Dialog(), area, ambient);
    tabStrip_->OnEvent([this](DISPID dispid, DISPPARAMS& params) { OnTabEvent(dispid, params); });
}

void OptionsForm::CreatePages() {
    for (auto& page : pages_) {
        // The last error code goes into the thrown AppError. Load's reporter catches it, and the
        // rest of Load does not run.
        if (!page->Create(Dialog())) throw AppError(static_cast<long>(GetLastError()), kForm, L"fmeInfo");
        SetWindowPos(page->Dialog(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The password helper needs the close button because it enables and disables it.
    password_.emplace(*pages_[0], GetDlgItem(Dialog(), IDC_CLOSE));
    for (int id : {IDC_PASSWORD, IDC_CONFIRM}) SendMessageW(pages_[0]->Item(id), EM_SETPASSWORDCHAR, L'*', 0);
}

void OptionsForm::DisableCloseCommand() {
    HMENU menu = GetSystemMenu(Dialog(), FALSE);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE | MIIM_ID;
    // With no system menu or no close item, the close command is left as it is.
    if (!menu || !GetMenuItemInfoW(menu, SC_CLOSE, FALSE, &item)) return;
    item.fState = MFS_DISABLED | MFS_GRAYED;
    item.wID = kDisabledCloseCommand;
    SetMenuItemInfoW(menu, SC_CLOSE, FALSE, &item);
}

void OptionsForm::FillDesktopList() {
    HWND list = GetDlgItem(Dialog(), IDC_DESKTOPS);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < TheDesktopModel().desktopCount; ++i) {
        // Gives "Desktop 1" to "Desktop n" for desktopCount desktops, and an empty list when there
        // are none.
        const std::wstring entry = L"Desktop " + std::to_wstring(i + 1);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
}

void OptionsForm::FillKeyLists() {
    HWND modifiers = pages_[0]->Item(IDC_KEY1), keys = pages_[0]->Item(IDC_KEY2);
    SendMessageW(modifiers, CB_RESETCONTENT, 0, 0);
    SendMessageW(keys, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : tables_.modifierNames)
        SendMessageW(modifiers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    for (const HotkeyKey& key : tables_.keys)
        SendMessageW(keys, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key.name.c_str()));
    if (hotkeyPage_) hotkeyPage_->FillLists(tables_);
}

void OptionsForm::ApplyTexts() {
    SetWindowTextW(Dialog(), LanguageText(kOptionsCaption).c_str());
    for (const TextedControl& control : kTexts) {
        // A negative page means the text goes to a control of the dialog itself.
        HWND parent = control.page < 0 ? Dialog() : pages_[static_cast<size_t>(control.page)]->Dialog();
        SetDlgItemTextW(parent, control.id, LanguageText(control.text).c_str());
    }
    if (password_) password_->Refresh();
    if (hotkeyPage_) hotkeyPage_->ApplyTexts();
    if (rulesPage_) rulesPage_->ApplyTexts();
}

void OptionsForm::OnLanguageChanged(long languageId) {
    SetLanguage(languageId);
    // The language is always set, but texts are only applied while the window exists.
    if (IsOpen()) ApplyTexts();
}

void OptionsForm::ShowOnlyPage(int index) {
    for (size_t i = 0; i < pages_.size(); ++i)
        ShowWindow(pages_[i]->Dialog(), static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
}

void OptionsForm::OnTabEvent(DISPID dispid, const DISPPARAMS& params) {
    // BeforeClick(lTab, bCancel) hides the page being left and never cancels;
    // TabClick(lTab) shows the page of the tab now selected.
    constexpr DISPID kBeforeClick = 1, kTabClick = 4;
    // DISPPARAMS lists arguments in reverse order, so rgvarg[1] is the first argument, the tab
    // being left. Tab numbers outside 1 to 5 are ignored.
    if (dispid == kBeforeClick && params.cArgs == 2 && params.rgvarg[1].vt == VT_I4) {
        const long left = params.rgvarg[1].lVal;
        if (left >= 1 && left <= static_cast<long>(pages_.size()))
            ShowWindow(pages_[static_cast<size_t>(left - 1)]->Dialog(), SW_HIDE);
    } else if (dispid == kTabClick && params.cArgs == 1 && params.rgvarg[0].vt == VT_I4) {
        const long chosen = params.rgvarg[0].lVal;
        // Page 0 is hidden on every click, even when tab 1 is the one chosen, in which case the
        // next step shows it again.
        ShowWindow(pages_[0]->Dialog(), SW_HIDE);
        if (chosen >= 1 && chosen <= static_cast<long>(pages_.size()))
            ShowWindow(pages_[static_cast<size_t>(chosen - 1)]->Dialog(), SW_SHOW);
        // The rules page names the desktops as they are named now.
        if (chosen == 5 && rulesPage_) RunReported(SiteOf(L"TabClick"), [&] { rulesPage_->FillDesktops(); });
        // The tab strip lets a click go ahead; a page that would hide why close is
        // disabled gives way to the password page at once (on a failure here the entry
        // watch does it a tenth of a second later).
        try {
            KeepPasswordReasonInSight();
        } catch (...) {
        }
    }
}

void OptionsForm::LayOut() {
    RunReported(SiteOf(L"Form_Resize"), [&] {
        if (!IsOpen() || IsIconic(Dialog())) return;
        RECT client{};
        GetClientRect(Dialog(), &client);
        // Dialog units: the tab strip's place below the options.
        const RECT margins = MapDialogUnits({7, 102, 7, 28});
        RECT closeRect{};
        HWND close = GetDlgItem(Dialog(), IDC_CLOSE);
        GetWindowRect(close, &closeRect);
        const int closeWidth = closeRect.right - closeRect.left, closeHeight = closeRect.bottom - closeRect.top;
        // For example, with a client bottom of 400, a bottom margin of 42 pixels and a
        // 24-pixel-high button, the top goes to 400 - 33 - 12 = 355. The right edge sits one left
        // margin in from the client's right edge.
        SetWindowPos(close, nullptr, client.right - margins.left - closeWidth,
                     client.bottom - (margins.bottom + closeHeight) / 2 - closeHeight / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (tabStrip_) {
            tabStrip_->Move(RECT{margins.left, margins.top, client.right - margins.right,
                                 client.bottom - margins.bottom});
            // Each page lies on the tab strip's display area.
            const int left = PixelsOfTwips(tabStrip_->Get(L"ClientLeft").AsLong(), LOGPIXELSX);
            const int top = PixelsOfTwips(tabStrip_->Get(L"ClientTop").AsLong(), LOGPIXELSY);
            const int width = PixelsOfTwips(tabStrip_->Get(L"ClientWidth").AsLong(), LOGPIXELSX);
            const int height = PixelsOfTwips(tabStrip_->Get(L"ClientHeight").AsLong(), LOGPIXELSY);
            for (auto& page : pages_)
                SetWindowPos(page->Dialog(), HWND_TOP, left, top, width, height, SWP_NOACTIVATE);
        }
        // The 32-dialog-unit header band is redrawn because its width follows the client width.
        RECT header{0, 0, client.right, 0};
        header.bottom = MapDialogUnits({0, 0, 0, 32}).bottom;
        InvalidateRect(Dialog(), &header, TRUE);
    });
}

void OptionsForm::PaintHeader(HDC dc) {
    RECT client{};
    GetClientRect(Dialog(), &client);
    RECT header{0, 0, client.right, MapDialogUnits({0, 0, 0, 32}).bottom};
    FillRect(dc, &header, static_cast<HBRUSH>(headBrush_.Get()));
}

// Runs from the timer and on every change to either password entry.
void OptionsForm::WatchEntries() {
    if (!password_) return;
    // The entry watch ignores its failures: it runs again in a tenth of a second.
    try {
        password_->Refresh();
        KeepPasswordReasonInSight();
    } catch (...) {
    }
}

void OptionsForm::KeepPasswordReasonInSight() {
    // Acts only while the dialog is visible and page 0 is hidden. Otherwise the reason is already
    // in sight, or nothing can be seen at all.
    if (!password_ || IsWindowVisible(pages_[0]->Dialog()) || !IsWindowVisible(Dialog())) return;
    if (password_->HoldsDialog()) ReturnToPasswordPage();
}

void OptionsForm::ReturnToPasswordPage() {
    // A negative ShownDesktop means no desktop to return to, so nothing changes.
    if (!password_ || password_->ShownDesktop() < 0) return;
    SendDlgItemMessageW(Dialog(), IDC_DESKTOPS, CB_SETCURSEL, static_cast<WPARAM>(password_->ShownDesktop()), 0);
    if (tabStrip_) tabStrip_->Call(L"SelectTab", {Variant(1L), Variant(true)});
    ShowOnlyPage(0);
}

void OptionsForm::Close() {
    // A disabled close button means the password page holds the dialog, so Close does nothing
    // then.
    if (!IsOpen() || !IsWindowEnabled(GetDlgItem(Dialog(), IDC_CLOSE))) return;
    // Each step of closing goes on when the one before it failed.
    bool committed = true;
    try {
        // If Commit throws, committed stays true and closing goes on.
        if (password_) committed = password_->Commit();
    } catch (...) {
    }
    if (!committed) {
        ReturnToPasswordPage();
        return;
    }
    try {
        host_.MinimizeToTray(Dialog());
    } catch (...) {
    }
    Unload();
}

bool OptionsForm::TranslateDialogMessage(MSG& message) {
    if (!IsOpen()) return false;
    if (message.hwnd != Dialog() && !IsChild(Dialog(), message.hwnd)) return false;
    // Key messages go to the tab strip first so it can handle its own keys. Anything it leaves
    // goes to the dialog's normal keyboard handling.
    if (tabStrip_ && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST &&
        tabStrip_->TranslateAccelerator(message))
        return true;
    return IsDialogMessageW(Dialog(), &message) != FALSE;
}

INT_PTR OptionsForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_TIMER:
        if (wParam == kEntryWatchTimer) WatchEntries();
        return TRUE;
    case WM_SIZE:
        LayOut();
        return TRUE;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(Dialog(), &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        PaintHeader(reinterpret_cast<HDC>(wParam));
        // A result of 1 tells the system the background has been erased.
        SetWindowLongPtrW(Dialog(), DWLP_MSGRESULT, 1);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        // Only the title, subtitle and icon of the header get white text on the header colour.
        // Every other static keeps its default colours.
        if (id != IDC_HEAD_TITLE && id != IDC_HEAD_SUBTITLE && id != IDC_HEAD_ICON) return FALSE;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, kHeaderColour);
        return reinterpret_cast<INT_PTR>(headBrush_.Get());
    }
    case WM_CLOSE:
        return TRUE;  // only close_cmd closes the dialog
    case WM_DESTROY:
        // The timer must stop with the window, or WatchEntries would run against a window that is
        // gone.
        KillTimer(Dialog(), kEntryWatchTimer);
        return FALSE;
    default:
        return FALSE;
    }
}

void OptionsForm::OnDpiChanged(UINT dpi) {
    if (contents_) contents_->FollowDpi(dpi);
    if (rulesPage_) rulesPage_->FollowDpi(dpi);
}

void OptionsForm::OnDialogGone() {
    // Form_Unload: the pages and controls go with the window.
    for (auto& page : pages_) page->Destroy();
    contents_.reset();
    hotkeyPage_.reset();
    rulesPage_.reset();
    password_.reset();
    tabStrip_.reset();
    languageSupport_.reset();
    headIcon_.Reset();
}

INT_PTR OptionsForm::OnPageMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_SIZE:
        if (contents_) RunReported(SiteOf(L"fmeInfo_Resize"), [&] { contents_->LayOutPages(); });
        return FALSE;
    case WM_DRAWITEM:
        // With no contents helper, nothing is drawn and FALSE is returned.
        return contents_ && contents_->DrawPreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_NOTIFY: {
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        // The "always here" button is enabled only while a task window is chosen in the list.
        // Every other notification goes to the rules page.
        if (header.idFrom == IDC_TASKS && header.code == LVN_ITEMCHANGED)
            EnableWindow(pages_[2]->Item(IDC_ALWAYS_HERE), contents_ && contents_->ChosenTask() != nullptr);
        else if (rulesPage_)
            rulesPage_->OnNotify(header);
        return FALSE;
    }
    default:
        return FALSE;
    }
}

void OptionsForm::KeepChosenTaskHere() {
    RunReported(SiteOf(L"cmdAlwaysHere_Click"), [&] {
        if (!contents_ || !rulesPage_) return;
        // A task window is only kept on the desktop chosen in the dialog's list when one is
        // chosen.
        if (HWND window = contents_->ChosenTask()) rulesPage_->KeepProgramOn(window, ChosenDesktop());
    });
}

void OptionsForm::OnCommand(WORD id, WORD code) {
    switch (id) {
    case IDC_DESKTOPS:
        if (code == CBN_SELCHANGE) SelectDesktop();
        break;
    case IDC_HAS_HOTKEY:
        if (code == BN_CLICKED) HotkeyClicked();
        break;
    case IDC_KEY1:
    case IDC_KEY2:
        if (code == CBN_SELCHANGE) KeyChosen();
        break;
    case IDC_PROTECTED:
        if (code == BN_CLICKED)
            RunReported(SiteOf(L"chk_pwd_Click"), [&] { password_->ProtectionClicked(); });
        break;
    case IDC_PASSWORD:
    case IDC_CONFIRM:
        if (code == EN_CHANGE) WatchEntries();
        break;
    case IDC_SHOW_NAMES:
        if (code == BN_CLICKED) ShowNamesClicked();
        break;
    case IDC_NAME:
        if (code == EN_CHANGE) NameChanged();
        break;
    case IDC_LOAD_WIN_START:
    case IDC_SPLASH:
    case IDC_DESKTOP_ICONS:
    case IDC_CLASSIC_TRAY_ICON:
        if (code == BN_CLICKED) ProgramOptionClicked(id);
        break;
    case IDC_CLOSE:
        if (code == BN_CLICKED) Close();
        break;
    case IDC_ALWAYS_HERE:
        if (code == BN_CLICKED) KeepChosenTaskHere();
        break;
    default:
        // The rules page gets the first try. Only ids it does not claim go on to the hotkey page.
        if (rulesPage_ && rulesPage_->OnCommand(id, code, ChosenDesktop())) break;
        // The move and pin hotkeys; IDCANCEL (Escape) and IDOK do not close the dialog.
        if (hotkeyPage_) hotkeyPage_->OnCommand(id, code, ChosenDesktop());
        break;
    }
}
