#pragma once
// A window owned by a C++ object: the object is found from the window through the
// creation parameter kept at WM_NCCREATE, every message goes to its virtual OnMessage,
// and the one static procedure catches everything at its boundary, so no exception
// reaches user32. After a failure the message counts as handled (result 0).
//
//   class TrayWindow : public WindowBase {
//       LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
//   };
//   RegisterWindowClass(L"MyClass", WindowBase::Procedure);
//   CreateWindowExW(..., L"MyClass", ..., static_cast<WindowBase*>(this));
#include "CallbackBoundary.h"

#include <windows.h>

class WindowBase {
public:
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND Window() const { return window_; }

    // The procedure of every class whose windows are created with a WindowBase* as
    // their creation parameter.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // site names this window in the failure report of an exception its messages throw.
    explicit WindowBase(FailureSite site) : site_(site) {}
    virtual ~WindowBase() = default;

    // Handles one message; the default is DefWindowProcW.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // After WM_NCDESTROY: the window is gone, Window() is nullptr.
    virtual void OnWindowGone() {}

    // Creates this object's window of a class registered for Procedure.
    HWND CreateOwnWindow(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                         int width, int height, HWND parent, HMENU menu = nullptr, HINSTANCE module = nullptr);

private:
    FailureSite site_;
    HWND window_ = nullptr;
};
