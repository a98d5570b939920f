/*
 * Draws and runs the start-up splash window. ShowAtStart lets Create run once. Create takes the
 * texts and, at the screen's scale, the fonts and logo, then centres a popup tool window, starts
 * its close timer and shows it. Paint draws the frame, logo and three text lines from what
 * PutTexts and MakeImages left, and WM_DPICHANGED remakes the images at the new scale. The timer,
 * a mouse button, a key or the destructor destroys the window.
 */
#include "SplashWindow.h"

#include "DpiScale.h"
#include "FailureReport.h"
#include "LanguageStrings.h"
#include "ProgramImages.h"
#include "ProgramVersion.h"
#include "WindowClass.h"

namespace {

constexpr wchar_t kWindowClass[] = L"HexaplaneFrmSplash";

constexpr int kNoticeText = 63;
constexpr int kVersionText = 64;
constexpr int kProductText = 65;

constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kCloseAfterMs = 5000;

// Layout in pixels at 100 %.
constexpr int kWidth = 400;
constexpr int kHeight = 160;
constexpr int kFrameInset = 6;
constexpr int kMargin = 22;
constexpr int kLogoSize = 48;
// 22 + 48 + 18 = 88 pixels at 100 %, so the text column starts to the right of the logo.
constexpr int kTextLeft = kMargin + kLogoSize + 18;

constexpr FailureSite kWindowSite{L"WindowProc", ModuleKind::Form, L"frmSplash"};
constexpr FailureSite kTimerSite{L"Timer1_Timer", ModuleKind::Form, L"frmSplash"};

// Timer1: closes the splash window it was set for.
void CALLBACK CloseSplashOnTimer(HWND splash, UINT, UINT_PTR timer, DWORD) {
    // The timer is killed first so it cannot fire again for this window.
    CallbackBoundary(kTimerSite, [&] {
        KillTimer(splash, timer);
        DestroyWindow(splash);
    });
}

GdiObject CreateProductFont(UINT dpi) {
    return GdiObject(CreateFontW(FontHeightForDpi(18, dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                 L"Arial"));
}

// The system's GUI font, which is made for the screen's scale, at dpi.
GdiObject CreateTextFont(UINT dpi) {
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    // The stock font's height is scaled from the screen's dpi to the one asked for: -12 at 96
    // becomes -18 at 144.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
    font.lfWidth = 0;
    return GdiObject(CreateFontIndirectW(&font));
}

void DrawLine(HDC dc, const std::wstring& text, RECT area, UINT format) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format | DT_NOPREFIX);
}

}  // namespace

SplashWindow::SplashWindow() : WindowBase(kWindowSite) {}

SplashWindow::~SplashWindow() { Close(); }

void SplashWindow::ShowAtStart() {
    if (shown_) return;
    shown_ = true;
    try {
        Create();
    } catch (...) {
        // The splash is a courtesy: the start goes on without it.
        Close();
    }
}

void SplashWindow::Create() {
    PutTexts();
    RegisterWindowClass(kWindowClass, WindowBase::Procedure);
    // The whole primary screen is the starting value, which SPI_GETWORKAREA overwrites with the
    // work area.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centred on the primary monitor's work area, whose scale is the screen's.
    const int width = Scaled(kWidth);
    const int height = Scaled(kHeight);
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    // When the window cannot be made, no timer is set and nothing shows, yet ShowAtStart has
    // already counted it as shown.
    if (!CreateOwnWindow(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, x, y, width, height, nullptr)) return;
    SetTimer(Window(), kCloseTimer, kCloseAfterMs, CloseSplashOnTimer);
    ShowWindow(Window(), SW_SHOW);
    UpdateWindow(Window());
}

void SplashWindow::Close() {
    if (Window()) DestroyWindow(Window());
}

void SplashWindow::PutTexts() {
    notice_ = LanguageText(kNoticeText);
    productName_ = LanguageText(kProductText);
    versionLine_ = LanguageText(kVersionText);
    // The pictures and the version are a courtesy too: a failure among them leaves the
    // window as far as it got.
    try {
        MakeImages(ScreenDpi());
        // Reached only when the images were made, so the language texts stay otherwise; a failing
        // version read leaves the language's version line under the new product name.
        productName_ = kProgramTitle;
        versionLine_ = L"Version " + VersionText(OwnProgramVersion());
    } catch (...) {
    }
}

void SplashWindow::MakeImages(UINT dpi) {
    dpi_ = dpi;
    textFont_ = CreateTextFont(dpi);
    productFont_ = CreateProductFont(dpi);
    logo_ = CreateFormIcon(Scaled(kLogoSize));
}

int SplashWindow::Scaled(int pixelsAt100Percent) const { return ScaleForDpi(pixelsAt100Percent, dpi_); }

void SplashWindow::Paint(HDC dc) const {
    RECT client = {};
    GetClientRect(Window(), &client);
    // Frame1, around everything.
    const int inset = Scaled(kFrameInset);
    const int margin = Scaled(kMargin);
    const int logoSize = Scaled(kLogoSize);
    const int textLeft = Scaled(kTextLeft);
    RECT frame = {client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (logo_) DrawIconEx(dc, margin, margin, logo_.Get(), logoSize, logoSize, 0, nullptr, DI_NORMAL);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // A missing text font falls back to the stock GUI font, and a missing product font to the text
    // font.
    const HGDIOBJ text = textFont_ ? textFont_.Get() : GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ previous = SelectObject(dc, productFont_ ? productFont_.Get() : text);
    // The product name fills a single-line band 34 scaled pixels high, the version line a band
    // from 38 to 56 below the margin, and the notice wraps across the full width under the logo.
    DrawLine(dc, productName_, {textLeft, margin, client.right - margin, margin + Scaled(34)}, DT_SINGLELINE);
    SelectObject(dc, text);
    DrawLine(dc, versionLine_, {textLeft, margin + Scaled(38), client.right - margin, margin + Scaled(56)},
             DT_SINGLELINE);
    DrawLine(dc, notice_, {margin, margin + logoSize + Scaled(24), client.right - margin, client.bottom - margin},
             DT_WORDBREAK);
    // Restores the DC's font so neither of this window's fonts stays selected in it.
    SelectObject(dc, previous);
}

LRESULT SplashWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(Window(), &paint);
        Paint(dc);
        EndPaint(Window(), &paint);
        return 0;
    }
    case WM_DPICHANGED: {
        const DpiChange change = ReadDpiChange(wParam, lParam);
        // A failure leaves the images of the old scale: the splash is a courtesy.
        try {
            MakeImages(change.dpi);
        } catch (...) {
        }
        MoveToSuggestedRect(Window(), change.suggested);
        InvalidateRect(Window(), nullptr, TRUE);
        return 0;
    }
    // Any mouse button pressed in the window, or any key while it has the focus, closes it.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Close();
        return 0;
    default:
        return WindowBase::OnMessage(message, wParam, lParam);
    }
}
