/*
 * Runs the About window as a modal dialog created from an in-memory template that has no controls.
 * WM_INITDIALOG then creates every child, loads texts and pictures from the caller's
 * AboutBoxContent, sizes the window to 7200 x 4800 twips and places the children through
 * LayOutAboutBox. The fonts and the green brush are member GDI objects that live as long as the
 * AboutWindow. A DPI change rebuilds the fonts and the layout. Clicks on the band, the pictures
 * and the plain labels close the window. The two link labels go through AboutActions, and the
 * Systeminfo button calls StartSystemInformation.
 */
#include "AboutWindow.h"

#include "AboutBoxIds.h"
#include "AboutTexts.h"
#include "AppError.h"
#include "DpiScale.h"
#include "MessageBoxSeam.h"
#include "SystemInformation.h"
#include "SystemText.h"

#include <utility>
#include <vector>

namespace {

constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr FailureSite kSite{L"WindowProc", ModuleKind::Form, L"About_frm"};
constexpr long kInvalidPicture = 481;

// The module the About code is linked into (the program, or a control library).
HINSTANCE AboutModule() {
    // Asks for the module that contains this function's code, so the dialog and its children
    // belong to the program or library linking this code rather than to the executable. The
    // reference count is left unchanged, so nothing has to be released. On failure module is
    // nullptr.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&AboutModule), &module);
    return module;
}

// An empty popup dialog with caption "About..."; its controls are made at WM_INITDIALOG.
std::vector<WORD> DialogTemplate() {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // DLGTEMPLATE fields in order: the style DWORD and the extended style DWORD as word pairs, 0
    // controls, x 0, y 0, then 200 x 100 dialog units (replaced later in ArrangeWindow), then no
    // menu and the default dialog class.
    std::vector<WORD> words = {LOWORD(style), HIWORD(style), 0, 0, /* controls */ 0, 0, 0, 200, 100,
                               /* menu */ 0, /* class */ 0};
    for (const wchar_t* c = L"About..."; *c; ++c) words.push_back(static_cast<WORD>(*c));
    // The caption's terminating null ends the template; because DS_SETFONT is not in the style, no
    // font fields follow it.
    words.push_back(0);
    return words;
}

GdiObject ArialFont(int points, int weight, UINT dpi, bool underline = false) {
    GdiObject font;
    // If CreateFontW fails, the GdiObject holds null; a control that gets WM_SETFONT with a null
    // font falls back to the system font.
    font.Reset(CreateFontW(FontHeightForDpi(points, dpi), 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
    return font;
}

HFONT FontOf(const GdiObject& font) { return static_cast<HFONT>(font.Get()); }

// Measures a picture in pixels. When both handles are set, the bitmap wins. With neither set the
// result is 0 x 0. A handle GDI cannot read raises AppError kInvalidPicture, which LoadContent
// catches.
SIZE PictureSize(const AboutPicture& picture) {
    BITMAP bitmap{};
    if (picture.bitmap) {
        if (!GetObjectW(picture.bitmap, sizeof bitmap, &bitmap))
            throw AppError(kInvalidPicture, ProgramName(), L"Invalid picture");
        return {bitmap.bmWidth, bitmap.bmHeight};
    }
    if (!picture.icon) return {};
    ICONINFO info{};
    if (!GetIconInfo(picture.icon, &info)) throw AppError(kInvalidPicture, ProgramName(), L"Invalid picture");
    // GetIconInfo hands out new colour and mask bitmaps that the caller must delete, so both are
    // taken into GdiObject wrappers here.
    GdiObject colour(info.hbmColor);
    GdiObject mask(info.hbmMask);
    // A monochrome icon has no colour bitmap, so the mask is measured instead; for example, a 32 x
    // 64 mask yields 32 x 32.
    if (!GetObjectW(colour ? colour.Get() : mask.Get(), sizeof bitmap, &bitmap))
        throw AppError(kInvalidPicture, ProgramName(), L"Invalid picture");
    // A monochrome icon keeps its mask and its image one above the other.
    return {bitmap.bmWidth, colour ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

void Place(HWND dialog, int id, const RECT& rect, bool visible = true) {
    HWND control = GetDlgItem(dialog, id);
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // SW_SHOWNA shows the control without activating it, so a new layout after a DPI change does
    // not move the focus. Hidden controls are still moved and sized.
    ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
}

bool IsOneOf(int id, std::initializer_list<int> ids) {
    for (int candidate : ids)
        if (candidate == id) return true;
    return false;
}

}  // namespace

// Only references are kept: content and actions must outlive the window, and content.Comment is
// read while the window is open.
AboutWindow::AboutWindow(AboutBoxContent& content, AboutActions& actions, HKEY systemInformationRoot)
    : DialogBase(kSite), content_(content), actions_(actions), systemInformationRoot_(systemInformationRoot) {}

void AboutWindow::ShowModal(HWND owner) {
    const std::vector<WORD> dialogTemplate = DialogTemplate();
    const INT_PTR result =
        RunModal(reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), owner, AboutModule());
    if (result == -1) {
        // RunModal's -1 is treated as a creation failure. When GetLastError reports 0,
        // ERROR_CANNOT_MAKE is used so the AppError never carries the number 0.
        const DWORD error = GetLastError() ? GetLastError() : ERROR_CANNOT_MAKE;
        throw AppError(static_cast<long>(error), ProgramName(), SystemErrorText(error));
    }
}

// The order matters. The scale feeds the fonts, and the controls must exist before LoadContent
// sends images to them and ApplyTexts fills them. The texts must be set before ArrangeWindow
// measures the link labels.
bool AboutWindow::OnInitDialog() {
    scale_ = ScreenTwipScale();
    // One brush paints the band, the picture backgrounds and the maker logo's area.
    greenBrush_.Reset(CreateSolidBrush(kGreen));
    CreateFonts();
    CreateControls();
    LoadContent();
    ApplyTexts();
    ArrangeWindow();
    return true;
}

void AboutWindow::CreateFonts() {
    // Only the vertical DPI sizes the fonts, because font heights are given in points.
    const UINT dpi = static_cast<UINT>(scale_.dpiY);
    productFont_ = ArialFont(14, FW_BOLD, dpi);
    textFont_ = ArialFont(8, FW_NORMAL, dpi);
    smallFont_ = ArialFont(7, FW_NORMAL, dpi);
    linkFont_ = ArialFont(8, FW_NORMAL, dpi, true);
    logoFont_ = ArialFont(10, FW_BOLD, dpi);
}

// The picture controls and the maker logo are not in this list. Pictures show no text, and the
// logo draws with logoFont_ in DrawMakerLogo.
std::vector<std::pair<int, HFONT>> AboutWindow::ControlFonts() const {
    return {{IDC_ABOUT_PRODUCT, FontOf(productFont_)},  {IDC_ABOUT_DESCRIPTION, FontOf(textFont_)},
            {IDC_ABOUT_WARNING, FontOf(smallFont_)},    {IDC_ABOUT_COPYRIGHT, FontOf(textFont_)},
            {IDC_ABOUT_MAIL, FontOf(linkFont_)},        {IDC_ABOUT_HYPERLINK, FontOf(linkFont_)},
            {IDC_ABOUT_OK, FontOf(textFont_)},          {IDC_ABOUT_SYSTEMINFO, FontOf(textFont_)}};
}

void AboutWindow::FollowDpiChange(const DpiChange& change) {
    // The fonts of the old scale stay alive until every control has its new one.
    GdiObject oldFonts[] = {std::move(productFont_), std::move(textFont_), std::move(smallFont_),
                            std::move(linkFont_), std::move(logoFont_)};
    // WM_DPICHANGED carries one DPI for both axes, so both are set from it.
    scale_ = {static_cast<int>(change.dpi), static_cast<int>(change.dpi)};
    CreateFonts();
    for (const auto& [id, font] : ControlFonts())
        SendDlgItemMessageW(Dialog(), id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The window takes the suggested rectangle first, so that LayOutControls reads the new client
    // size and measures the links with the new fonts.
    MoveToSuggestedRect(Dialog(), change.suggested);
    LayOutControls();
    // Every WM_SETFONT above was sent without redraw, so the whole window is repainted once here.
    InvalidateRect(Dialog(), nullptr, TRUE);
}

HWND AboutWindow::CreateChild(const wchar_t* className, const wchar_t* text, DWORD style, int id, HFONT font) {
    // Each child starts at 0 x 0 and is only given its place in LayOutControls. WS_CLIPSIBLINGS
    // keeps overlapping siblings, such as the pictures lying on the band, from painting over each
    // other.
    HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                                 Dialog(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AboutModule(), nullptr);
    if (!child) {
        const DWORD error = GetLastError() ? GetLastError() : ERROR_CANNOT_MAKE;
        throw AppError(static_cast<long>(error), ProgramName(), SystemErrorText(error));
    }
    if (font) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

HWND AboutWindow::CreatePicture(int id, const AboutPicture& picture) {
    // An icon handle selects SS_ICON; anything else, including no picture at all, selects
    // SS_BITMAP. This style must match the image type LoadContent later sends with STM_SETIMAGE
    // from the same handle.
    const DWORD kind = picture.icon ? SS_ICON : SS_BITMAP;
    return CreateChild(L"STATIC", L"", SS_NOTIFY | kind, id, nullptr);
}

void AboutWindow::CreateControls() {
    // Every label and picture answers a click (SS_NOTIFY): the links open their address,
    // all the others close the window.
    CreatePicture(IDC_ABOUT_APPLICATION, content_.ApplicationPicture);
    CreatePicture(IDC_ABOUT_CUSTOMER, content_.KundenPicture);
    CreatePicture(IDC_ABOUT_INDIVIDUAL, content_.IndividualPicture);
    // With SS_OWNERDRAW the dialog receives WM_DRAWITEM for this control, and OnMessage passes it
    // to DrawMakerLogo.
    CreateChild(L"STATIC", L"", SS_NOTIFY | SS_OWNERDRAW, IDC_ABOUT_MAKER_LOGO, nullptr);
    HWND band = CreateChild(L"STATIC", L"", SS_NOTIFY, IDC_ABOUT_BAND, nullptr);
    // The band lies below the pictures and the maker logo drawn on it.
    SetWindowPos(band, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CreateChild(L"STATIC", L"", SS_NOTIFY | SS_LEFT | SS_NOPREFIX, IDC_ABOUT_PRODUCT, nullptr);
    CreateChild(L"STATIC", L"", SS_NOTIFY | SS_LEFT | SS_NOPREFIX, IDC_ABOUT_DESCRIPTION, nullptr);
    CreateChild(L"STATIC", L"", SS_NOTIFY | SS_LEFT | SS_NOPREFIX, IDC_ABOUT_WARNING, nullptr);
    CreateChild(L"STATIC", L"", SS_NOTIFY | SS_LEFT | SS_NOPREFIX, IDC_ABOUT_COPYRIGHT, nullptr);
    // SS_ETCHEDHORZ draws the 2-pixel rectangle from the layout as an etched separator line.
    CreateChild(L"STATIC", L"", SS_NOTIFY | SS_ETCHEDHORZ, IDC_ABOUT_LINE, nullptr);
    CreateChild(L"STATIC", L"", SS_NOTIFY | SS_LEFT | SS_NOPREFIX, IDC_ABOUT_MAIL, nullptr);
    CreateChild(L"STATIC", L"", SS_NOTIFY | SS_LEFT | SS_NOPREFIX, IDC_ABOUT_HYPERLINK, nullptr);
    CreateChild(L"BUTTON", L"&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDC_ABOUT_OK, nullptr);
    CreateChild(L"BUTTON", L"&Systeminfo...", WS_TABSTOP | BS_PUSHBUTTON, IDC_ABOUT_SYSTEMINFO, nullptr);
    for (const auto& [id, font] : ControlFonts())
        SendDlgItemMessageW(Dialog(), id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // DM_SETDEFID makes Enter send the OK button's command, which OnCommand turns into Close.
    SendMessageW(Dialog(), DM_SETDEFID, IDC_ABOUT_OK, 0);
}

void AboutWindow::LoadContent() {
    try {
        // Each step inside the try may raise. The first failure skips all the steps after it, such
        // as the later pictures and the warning, and the window opens with whatever had been
        // loaded.
        captionLine_ = ExecutableCaptionLine(content_.ProduktName);
        const struct {
            int id;
            const AboutPicture& picture;
            SIZE& size;
        } pictures[] = {{IDC_ABOUT_APPLICATION, content_.ApplicationPicture, applicationSize_},
                        {IDC_ABOUT_CUSTOMER, content_.KundenPicture, customerSize_},
                        {IDC_ABOUT_INDIVIDUAL, content_.IndividualPicture, individualSize_}};
        for (const auto& entry : pictures) {
            // Pictures that are not set keep size 0 x 0 and no image.
            if (!entry.picture.IsSet()) continue;
            entry.size = PictureSize(entry.picture);
            const bool icon = entry.picture.icon != nullptr;
            // The image type is chosen from the same handle as the SS_ICON or SS_BITMAP style in
            // CreatePicture, so the two always agree.
            SendDlgItemMessageW(Dialog(), entry.id, STM_SETIMAGE, icon ? IMAGE_ICON : IMAGE_BITMAP,
                                icon ? reinterpret_cast<LPARAM>(entry.picture.icon)
                                     : reinterpret_cast<LPARAM>(entry.picture.bitmap));
        }
        warning_ = WarningText(content_.Language);
    } catch (...) {
        // Any exception is turned into an AppError only to show its number. The message box is
        // owned by the dialog, and initialisation then carries on.
        const AppError error = CurrentExceptionAsError();
        ShowMessageBox(L"Init der About Form failed, please Contect your Systemadministrator!, Rc = " +
                           std::to_wstring(error.Number()),
                       ProgramName(), MB_OK, Dialog());
    }
}

void AboutWindow::ApplyTexts() {
    // The caption stays empty when LoadContent failed before computing captionLine_.
    SetWindowTextW(Dialog(), captionLine_.c_str());
    SetDlgItemTextW(Dialog(), IDC_ABOUT_PRODUCT, content_.ProduktName.c_str());
    // ShowAboutBox empties Comment only after the window is gone, so the full text is read here.
    SetDlgItemTextW(Dialog(), IDC_ABOUT_DESCRIPTION, content_.Comment.c_str());
    SetDlgItemTextW(Dialog(), IDC_ABOUT_WARNING, warning_.c_str());
    SetDlgItemTextW(Dialog(), IDC_ABOUT_COPYRIGHT, content_.Copyright.c_str());
    SetDlgItemTextW(Dialog(), IDC_ABOUT_HYPERLINK, content_.HyperLink.c_str());
    SetDlgItemTextW(Dialog(), IDC_ABOUT_MAIL, content_.MailLink.c_str());
}

SIZE AboutWindow::TextExtent(HWND label) const {
    // The label's own font is selected, so the measured extent matches what is drawn; the links
    // use the underlined linkFont_.
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    ScopedWindowDc dc(WindowDc{label, GetDC(label)});
    if (!dc) return {};
    const HGDIOBJ old = SelectObject(dc.Get().dc, font);
    const int length = GetWindowTextLengthW(label);
    // Room for length characters plus the terminator GetWindowTextW writes.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(label, text.data(), length + 1);
    SIZE extent{};
    GetTextExtentPoint32W(dc.Get().dc, text.c_str(), length, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get().dc, &metrics);
    SelectObject(dc.Get().dc, old);
    // The height comes from the font's tmHeight, so an empty label still gets one line's height.
    extent.cy = metrics.tmHeight;
    // Non-empty widths get 2 extra pixels, so a text measured at 30 becomes 32. An empty text
    // stays 0 wide.
    if (extent.cx) extent.cx += 2;
    return extent;
}

void AboutWindow::ArrangeWindow() {
    const HWND dialog = Dialog();
    // At 96 dpi the window is 480 x 320 pixels; at 144 dpi it is 720 x 480.
    const int width = scale_.X(kAboutWidthTwips);
    const int height = scale_.Y(kAboutHeightTwips);
    // Centred on the work area of the owner's screen.
    HWND owner = GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Without an owner, the dialog's own monitor is used. MONITOR_DEFAULTTOPRIMARY falls back to
    // the primary screen when no monitor matches.
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    // This is the outer window size including caption and frame, so the client LayOutControls
    // later reads is smaller than 7200 x 4800 twips.
    SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOutControls();
}

void AboutWindow::LayOutControls() {
    const HWND dialog = Dialog();
    RECT client{};
    GetClientRect(dialog, &client);
    AboutLayoutInput input;
    // The client rectangle starts at 0, 0, so its right and bottom edges are its width and height.
    input.client = {client.right, client.bottom};
    input.scale = scale_;
    input.typ = content_.Typ;
    input.application = applicationSize_;
    input.customer = customerSize_;
    input.individual = individualSize_;
    // The link labels are measured anew on every layout, after their current fonts and texts have
    // been set.
    input.hyperlinkText = TextExtent(GetDlgItem(dialog, IDC_ABOUT_HYPERLINK));
    input.mailText = TextExtent(GetDlgItem(dialog, IDC_ABOUT_MAIL));
    const AboutLayout layout = LayOutAboutBox(input);

    Place(dialog, IDC_ABOUT_BAND, layout.band);
    Place(dialog, IDC_ABOUT_MAKER_LOGO, layout.makerLogo);
    // The application picture appears only when it is set. The customer and individual pictures
    // also need a layout type that includes them.
    Place(dialog, IDC_ABOUT_APPLICATION, layout.application, content_.ApplicationPicture.IsSet());
    Place(dialog, IDC_ABOUT_CUSTOMER, layout.customer, layout.showCustomer && content_.KundenPicture.IsSet());
    Place(dialog, IDC_ABOUT_INDIVIDUAL, layout.individual,
          layout.showIndividual && content_.IndividualPicture.IsSet());
    Place(dialog, IDC_ABOUT_PRODUCT, layout.productName);
    Place(dialog, IDC_ABOUT_DESCRIPTION, layout.description);
    Place(dialog, IDC_ABOUT_WARNING, layout.warning);
    Place(dialog, IDC_ABOUT_COPYRIGHT, layout.copyright);
    Place(dialog, IDC_ABOUT_LINE, layout.line);
    Place(dialog, IDC_ABOUT_MAIL, layout.mail);
    Place(dialog, IDC_ABOUT_HYPERLINK, layout.hyperlink);
    Place(dialog, IDC_ABOUT_OK, layout.ok);
    Place(dialog, IDC_ABOUT_SYSTEMINFO, layout.systemInfo);
}

INT_PTR AboutWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // WM_COMMAND always reports itself handled, including ids OnCommand ignores.
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DPICHANGED:
        // Laid out by its own rules in twips: the layout is made anew for the scale.
        FollowDpiChange(ReadDpiChange(wParam, lParam));
        return TRUE;
    case WM_LBUTTONDOWN:
        // A click on the window's background.
        Close();
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // For a dialog, the returned brush handle is the message's result; FALSE leaves the
        // colouring to the default handling.
        return ColourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR: {
        // For WM_SETCURSOR, wParam is the window under the cursor.
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
        if (!IsOneOf(id, {IDC_ABOUT_HYPERLINK, IDC_ABOUT_MAIL})) return FALSE;
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        // A dialog procedure passes its message result through DWLP_MSGRESULT. TRUE tells the
        // system the cursor is already set, so it is not reset to the arrow.
        SetWindowLongPtrW(Dialog(), DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_DRAWITEM:
        // For WM_DRAWITEM, wParam is the id of the owner-drawn control.
        if (wParam != IDC_ABOUT_MAKER_LOGO) return FALSE;
        DrawMakerLogo(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}

void AboutWindow::OnCommand(int id, int code) {
    switch (id) {
    case IDC_ABOUT_SYSTEMINFO:
        // The system information tool starts only on a button click. Errors are reported inside
        // StartSystemInformation, and the window stays open.
        if (code == BN_CLICKED) StartSystemInformation(Dialog(), systemInformationRoot_, actions_);
        return;
    case IDC_ABOUT_HYPERLINK:
        if (code == STN_CLICKED) OpenHomepage();
        return;
    case IDC_ABOUT_MAIL:
        if (code == STN_CLICKED) OpenMail();
        return;
    case IDC_ABOUT_OK:
    case IDOK:
    case IDCANCEL:
        Close();
        return;
    default:
        // The band, the pictures and every other label.
        if (code == STN_CLICKED && id >= IDC_ABOUT_BAND && id <= IDC_ABOUT_LINE) Close();
        return;
    }
}

void AboutWindow::OpenHomepage() {
    // Without an address there is nothing to open (not "http:///").
    if (content_.HyperLink.empty()) return;
    const std::wstring address = L"http://" + content_.HyperLink + L"/";
    try {
        // When OpenAddress raises, the user sees a German message with the error number, and the
        // window stays open.
        actions_.OpenAddress(Dialog(), address);
    } catch (...) {
        const AppError error = CurrentExceptionAsError();
        ShowMessageBox(L"Homepage " + address + L" kann nicht ge\u00f6ffnet werden, Rc = " +
                           std::to_wstring(error.Number()),
                       ProgramName(), MB_OK, Dialog());
    }
}

void AboutWindow::OpenMail() {
    // An empty mail address opens nothing, matching OpenHomepage.
    if (content_.MailLink.empty()) return;
    try {
        actions_.OpenAddress(Dialog(), L"mailto:" + content_.MailLink);
    } catch (...) {
        const AppError error = CurrentExceptionAsError();
        ShowMessageBox(L"Ihr Mailprogramm kann nicht ge\u00f6ffnet werden, Rc = " + std::to_wstring(error.Number()),
                       ProgramName(), MB_OK, Dialog());
    }
}

// Every way of closing, including the clicks, OK and Escape through IDCANCEL, ends the dialog with
// IDOK.
void AboutWindow::Close() { EndDialog(Dialog(), IDOK); }

INT_PTR AboutWindow::ColourStatic(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    // The band and the picture controls get a green background, so transparent parts of bitmaps
    // blend into the band.
    if (IsOneOf(id, {IDC_ABOUT_BAND, IDC_ABOUT_APPLICATION, IDC_ABOUT_CUSTOMER, IDC_ABOUT_INDIVIDUAL})) {
        SetBkColor(dc, kGreen);
        return reinterpret_cast<INT_PTR>(greenBrush_.Get());
    }
    if (IsOneOf(id, {IDC_ABOUT_PRODUCT, IDC_ABOUT_HYPERLINK, IDC_ABOUT_MAIL})) {
        // The product name and the two links draw green text on the button-face colour. The other
        // labels keep the default colours.
        SetTextColor(dc, kGreen);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return FALSE;
}

void AboutWindow::DrawMakerLogo(const DRAWITEMSTRUCT& item) const {
    // The maker's mark: its name in white inside a white frame on the band's green.
    RECT area = item.rcItem;
    FillRect(item.hDC, &area, static_cast<HBRUSH>(greenBrush_.Get()));
    // The frame sits 100 x 50 twips inside the item rectangle, which is 7 and 3 pixels at 96 dpi.
    InflateRect(&area, -scale_.X(100), -scale_.Y(50));
    // NULL_BRUSH keeps RoundRect from filling over the green, so the white pen draws only the
    // outline.
    const HGDIOBJ oldBrush = SelectObject(item.hDC, GetStockObject(NULL_BRUSH));
    const HGDIOBJ oldPen = SelectObject(item.hDC, GetStockObject(WHITE_PEN));
    RoundRect(item.hDC, area.left, area.top, area.right, area.bottom, 8, 8);
    const HGDIOBJ oldFont = SelectObject(item.hDC, logoFont_.Get());
    SetTextColor(item.hDC, RGB(255, 255, 255));
    SetBkMode(item.hDC, TRANSPARENT);
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawTextW(item.hDC, L"Brannock", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The original font, pen and brush are put back before the system reuses the DC.
    SelectObject(item.hDC, oldFont);
    SelectObject(item.hDC, oldPen);
    SelectObject(item.hDC, oldBrush);
}
