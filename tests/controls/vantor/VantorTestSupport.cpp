/*
 * Shared helpers for the screenshot control tests: they locate and load the registered test build,
 * show a window filled with one known colour, read a returned picture's bitmap as top-down
 * 0x00RRGGBB pixels and host the control on a form by its ProgID. PaintedWindow gives a screenshot
 * something to capture, and BitsOf with RgbOf turns the result into comparable numbers.
 * ScreenShotForm records each picture that event 1 delivers. PumpMessages drains this thread's
 * queue, so painting and events happen before a test inspects them.
 */
#include "VantorTestSupport.h"

#include "ScopedHandle.h"
#include "SystemText.h"
#include "WindowClass.h"

#include <gtest/gtest.h>
#include <ocidl.h>
#include <olectl.h>

namespace {

// A frame but no caption, shown without activation: the window manager side of Wine
// leaves such windows alone, so closing them costs no wait for it.
constexpr DWORD kUnmanagedFramed = WS_POPUP | WS_DLGFRAME;

// Returning 1 for WM_ERASEBKGND reports the background as erased, so no default colour is drawn
// before WM_PAINT fills the whole client area with kColour.
LRESULT CALLBACK PaintedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        GdiObject brush(CreateSolidBrush(PaintedWindow::kColour));
        FillRect(dc, &client, static_cast<HBRUSH>(brush.Get()));
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

constexpr wchar_t kPaintedWindowClass[] = L"VantorTestPaintedWindow";
constexpr wchar_t kFormClass[] = L"VantorTestForm";

}  // namespace

std::wstring VantorPath() { return PathBesideTests(kVantorTestBuild); }

HMODULE LoadRegisteredVantor() { return LoadRegisteredControlLibrary(kVantorTestBuild); }

PaintedWindow::PaintedWindow(int x, int y, int width, int height) {
    RegisterWindowClass(kPaintedWindowClass, PaintedWindowProc);
    window_ = CreateWindowExW(0, kPaintedWindowClass, L"Painted window", kUnmanagedFramed, x, y, width, height,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    // Draining the queue here lets the window's paint messages finish before the constructor
    // returns and a test captures the screen.
    PumpMessages();
}

PaintedWindow::~PaintedWindow() { DestroyWindow(window_); }

// A real STATIC window is created and destroyed, so the value was once a valid handle but no
// longer names a window. It is truncated to LONG the same way HandleValue truncates.
LONG DestroyedWindowHandle() {
    HWND window = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    LONG value = static_cast<LONG>(reinterpret_cast<LONG_PTR>(window));
    DestroyWindow(window);
    return value;
}

// A COLORREF keeps red in the low byte; this reorders it to 0x00RRGGBB to match PictureBits. For
// example, kColour RGB(20,160,90) becomes 0x0014A05A.
DWORD RgbOf(COLORREF colour) { return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour); }

// Returns zero size and no pixels when the argument is null, is not an IPicture, is not a bitmap
// picture, or its bitmap cannot be read.
PictureBits BitsOf(IDispatch* pictureDisp) {
    PictureBits bits;
    ComPtr<IPicture> picture;
    if (!pictureDisp || FAILED(pictureDisp->QueryInterface(IID_PPV_ARGS(&picture)))) return bits;
    OLE_HANDLE handle = 0;
    SHORT type = 0;
    if (FAILED(picture->get_Handle(&handle)) || FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP) return bits;
    // OLE_HANDLE is 32 bits; casting through LONG sign-extends it back to a full handle on 64-bit
    // builds.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<LONG_PTR>(static_cast<LONG>(handle)));
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info)) return bits;
    bits.width = info.bmWidth;
    bits.height = info.bmHeight;
    bits.pixels.resize(static_cast<size_t>(bits.width) * bits.height);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bits.width;
    format.bmiHeader.biHeight = -bits.height;  // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    // The result is not checked; if the call fails, the pixels stay zero from the resize.
    GetDIBits(screen, bitmap, 0, bits.height, bits.pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The fourth byte of a 32-bit BI_RGB pixel carries no colour, so it is cleared to compare
    // equal with RgbOf values.
    for (DWORD& pixel : bits.pixels) pixel &= 0x00FFFFFF;
    return bits;
}

// Creates a 400x300 form at (600,100) and places the control at 10,10 with a size of 100x50. A
// failed library load is only an EXPECT, so construction continues. Only event dispid 1 carrying
// exactly one by-reference dispatch argument records a picture; every other event is ignored.
ScreenShotForm::ScreenShotForm(bool userMode, IPropertyBag* bag) {
    EXPECT_NE(LoadRegisteredVantor(), nullptr);
    RegisterWindowClass(kFormClass, DefWindowProcW);
    form_ = CreateWindowExW(0, kFormClass, L"Form", WS_POPUP | WS_CLIPCHILDREN, 600, 100, 400, 300, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(form_, SW_SHOWNOACTIVATE);
    AmbientProperties ambient;
    ambient.userMode = userMode;
    ambient.displayName = L"ScreenShot1";
    control_ = std::make_unique<AxControl>(kScreenShotProgId, form_, RECT{10, 10, 110, 60}, ambient, bag);
    control_->OnEvent([this](DISPID dispid, DISPPARAMS& params) {
        if (dispid != 1 || params.cArgs != 1) return;
        const VARIANTARG& arg = params.rgvarg[0];
        if (arg.vt == (VT_BYREF | VT_DISPATCH)) done_.push_back(*arg.ppdispVal);
    });
}

ScreenShotForm::~ScreenShotForm() {
    // The control is released while its parent form still exists, and only then is the form
    // destroyed.
    control_.reset();
    DestroyWindow(form_);
}

SIZE ScreenShotForm::ControlWindowSize() const {
    RECT client{};
    GetClientRect(control_->Window(), &client);
    // The client rectangle starts at 0,0, so right and bottom are the width and height.
    return SIZE{client.right, client.bottom};
}

// Returns as soon as the queue is empty; it does not wait for messages that are posted later.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
