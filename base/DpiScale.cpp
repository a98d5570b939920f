/*
 * Reads the dots per inch of a window or of the screen, and system metrics at a given scale. Where
 * user32 lacks the per-window functions, it falls back to the screen's device context. It also
 * unpacks WM_DPICHANGED into a DpiChange, whose suggested rectangle MoveToSuggestedRect applies.
 */
#include "DpiScale.h"

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

// A function of user32 that older Windows and Wine may lack; nullptr then.
template <typename Function>
Function User32Function(const char* name) {
    // GetModuleHandleW only finds a module that is already loaded and adds no reference, so
    // nothing has to be freed.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

UINT ScreenDpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) return kDefaultDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

UINT DpiOfWindow(HWND window) {
    // The lookup runs once, on the first call; the function-local static keeps its result, nullptr
    // included.
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        // GetDpiForWindow gives 0 for an invalid window; that 0 falls through to the screen's dpi.
        const UINT dpi = getDpiForWindow(window);
        if (dpi) return dpi;
    }
    return ScreenDpi();
}

int SystemMetricForDpi(int index, UINT dpi) {
    static const auto getSystemMetricsForDpi =
        User32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    if (getSystemMetricsForDpi) return getSystemMetricsForDpi(index, dpi);
    // Example: a metric of 16 on a 120 dpi screen, asked at 144, gives MulDiv(16, 144, 120) = 19
    // (19.2 rounded).
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
}

DpiChange ReadDpiChange(WPARAM wParam, LPARAM lParam) {
    DpiChange change;
    // HIWORD is taken when nonzero, else LOWORD; zero in both keeps kDefaultDpi.
    const UINT dpi = HIWORD(wParam) ? HIWORD(wParam) : LOWORD(wParam);
    if (dpi) change.dpi = dpi;
    // A null lParam leaves suggested all zero, which MoveToSuggestedRect ignores as empty.
    if (lParam) change.suggested = *reinterpret_cast<const RECT*>(lParam);
    return change;
}

void MoveToSuggestedRect(HWND window, const RECT& suggested) {
    // An empty or inverted rectangle, such as the zero one ReadDpiChange leaves, moves nothing.
    if (suggested.right <= suggested.left || suggested.bottom <= suggested.top) return;
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
