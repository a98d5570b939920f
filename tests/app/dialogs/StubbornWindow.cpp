/*
 * Creates a visible titled window whose procedure swallows every WM_CLOSE and counts it in the
 * window's user data, so CloseRequests tells how many close requests reached it. The destructor
 * destroys the window directly, past the refusal.
 */
#include "StubbornWindow.h"

namespace {

constexpr wchar_t kClassName[] = L"HexaplaneStubbornWindow";

LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Returning 0 without calling DefWindowProcW keeps the window alive; the count lives in
        // GWLP_USERDATA, which starts at 0.
        SetWindowLongPtrW(window, GWLP_USERDATA, GetWindowLongPtrW(window, GWLP_USERDATA) + 1);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

StubbornWindow::StubbornWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RefusingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    // The result is not checked; when the class already exists from an earlier instance, the call
    // fails and the window is created from that earlier registration.
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, kClassName, L"Unsaved work", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 120,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

StubbornWindow::~StubbornWindow() {
    // DestroyWindow does not go through WM_CLOSE, so the refusal cannot keep the window alive.
    if (window_) DestroyWindow(window_);
}

int StubbornWindow::CloseRequests() const { return static_cast<int>(GetWindowLongPtrW(window_, GWLP_USERDATA)); }
