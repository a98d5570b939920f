/*
 * Creates and tears down the child window of an in-place active control. The control pointer
 * travels in the creation parameters, is stored in the window's user data at WM_NCCREATE and is
 * cleared at WM_NCDESTROY. Every message in between goes to the control through CallbackBoundary.
 */
#include "ControlWindow.h"

#include "ActiveXControl.h"
#include "CallbackBoundary.h"
#include "ControlModule.h"
#include "WindowClass.h"

namespace {

constexpr wchar_t kClassName[] = L"HexaplaneActiveXControl";

LRESULT CALLBACK ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // WM_NCCREATE is the first message carrying lpCreateParams; earlier ones, such as
        // WM_GETMINMAXINFO, find no control and go to DefWindowProcW.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* control = reinterpret_cast<ActiveXControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Cleared after it is read, so WM_NCDESTROY itself still reaches the control but nothing later
    // does.
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    return CallbackBoundary(control->Site(L"WindowProc"), LRESULT{0},
                            [&] { return control->WindowMessage(window, message, wParam, lParam); });
}

}  // namespace

HWND CreateControlWindow(ActiveXControl& control, HWND parent, const RECT& position) {
    // The class belongs to this library's module, so each control library has its own.
    WindowClassOptions options;
    options.style = CS_DBLCLKS;
    options.module = ControlModuleHandle();
    // Called on every creation; the class is registered only when needed.
    RegisterWindowClass(kClassName, ControlWindowProc, options);
    return CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, position.left,
                           position.top, position.right - position.left, position.bottom - position.top, parent,
                           nullptr, ControlModuleHandle(), &control);
}

void DestroyDetachedControlWindow(HWND window) {
    // Clearing the user data first sends every message DestroyWindow produces to DefWindowProcW
    // instead of the control.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

void UnregisterControlWindowClass() { UnregisterClassW(kClassName, ControlModuleHandle()); }
