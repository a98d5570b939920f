#include "SplashWindow.h"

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

// Layout in pixels.
constexpr int kWidth = 400;
constexpr int kHeight = 160;
constexpr int kFrameInset = 6;
constexpr int kMargin = 22;
constexpr int kLogoSize = 48;
constexpr int kTextLeft = kMargin + kLogoSize + 18;

constexpr FailureSite kWindowSite{L"WindowProc", ModuleKind::Form, L"frmSplash"};
constexpr FailureSite kTimerSite{L"Timer1_Timer", ModuleKind::Form, L"frmSplash"};

// Timer1: closes the splash window it was set for.
void CALLBACK CloseSplashOnTimer(HWND splash, UINT, UINT_PTR timer, DWORD) {
    CallbackBoundary(kTimerSite, [&] {
        KillTimer(splash, timer);
        DestroyWindow(splash);
    });
}

GdiObject CreateProductFont() {
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(18, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return GdiObject(CreateFontW(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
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
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - kWidth) / 2;
    const int y = work.top + (work.bottom - work.top - kHeight) / 2;
    if (!CreateOwnWindow(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, x, y, kWidth, kHeight, nullptr)) return;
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
        productFont_ = CreateProductFont();
        logo_ = CreateFormIcon(kLogoSize);
        productName_ = kProgramTitle;
        versionLine_ = L"Version " + VersionText(OwnProgramVersion());
    } catch (...) {
    }
}

void SplashWindow::Paint(HDC dc) const {
    RECT client = {};
    GetClientRect(Window(), &client);
    // Frame1, around everything.
    RECT frame = {client.left + kFrameInset, client.top + kFrameInset, client.right - kFrameInset,
                  client.bottom - kFrameInset};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (logo_) DrawIconEx(dc, kMargin, kMargin, logo_.Get(), kLogoSize, kLogoSize, 0, nullptr, DI_NORMAL);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ previous = SelectObject(dc, productFont_ ? productFont_.Get() : GetStockObject(DEFAULT_GUI_FONT));
    DrawLine(dc, productName_, {kTextLeft, kMargin, client.right - kMargin, kMargin + 34}, DT_SINGLELINE);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawLine(dc, versionLine_, {kTextLeft, kMargin + 38, client.right - kMargin, kMargin + 56}, DT_SINGLELINE);
    DrawLine(dc, notice_, {kMargin, kMargin + kLogoSize + 24, client.right - kMargin, client.bottom - kMargin},
             DT_WORDBREAK);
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
