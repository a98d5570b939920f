/*
 * Procedure finds the WindowBase in GWLP_USERDATA, stored there at WM_NCCREATE from the creation
 * parameter, and runs each message's OnMessage inside CallbackBoundary. At WM_NCDESTROY it unhooks
 * the object and calls OnWindowGone. CreateOwnWindow passes this as the creation parameter.
 */
#include "WindowBase.h"

LRESULT CALLBACK WindowBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto self = static_cast<WindowBase*>(create->lpCreateParams);
        // Messages before WM_NCCREATE find no pointer yet and go to DefWindowProcW.
        if (self) {
            self->window_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    auto self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The window_ check keeps a pointer in the user data from reaching an object bound to another
    // window.
    if (!self || self->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result =
        CallbackBoundary(self->site_, LRESULT{0}, [&] { return self->OnMessage(message, wParam, lParam); });
    if (message == WM_NCDESTROY) {
        // The user data is cleared before OnWindowGone, so nothing points at the object if
        // OnWindowGone destroys it.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        CallbackBoundary(self->site_, [&] { self->OnWindowGone(); });
    }
    return result;
}

LRESULT WindowBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window_, message, wParam, lParam);
}

HWND WindowBase::CreateOwnWindow(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x,
                                 int y, int width, int height, HWND parent, HMENU menu, HINSTANCE module) {
    return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu,
                           module ? module : GetModuleHandleW(nullptr), this);
}
