/*
 * Implements the trace helpers. TraceWindow registers one shared class and hands itself to
 * CreateWindowExW as the create parameter. Its procedure records "proc:N" for messages from WM_APP
 * up to below 0xC000 and answers them with onMessage or OwnResult. TraceCallback records
 * "before:N" or "after:N" for the same range and then runs react.
 */
#include "TestWindows.h"

namespace {
constexpr wchar_t kClassName[] = L"HexaplaneTraceWindow";

void RegisterTraceClass(WNDPROC procedure) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);  // fails harmlessly when the class exists
}
}  // namespace

std::wstring TraceEntry(const wchar_t* what, UINT uMsg) {
    // N is the offset from WM_APP: WM_APP + 3 becomes "proc:3".
    return std::wstring(what) + L":" + std::to_wstring(uMsg - WM_APP);
}

TraceWindow::TraceWindow(Trace& trace) : trace_(trace) {
    RegisterTraceClass(Procedure);
    hWnd_ = CreateWindowExW(0, kClassName, L"trace", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

TraceWindow::~TraceWindow() {
    if (IsWindow(hWnd_)) DestroyWindow(hWnd_);
}

LRESULT CALLBACK TraceWindow::Procedure(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the create parameter, so the object pointer is stored here; messages
    // arriving before it find null user data and go to DefWindowProcW.
    if (uMsg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TraceWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // 0xC000 is where registered window messages begin, so only the tests' own messages are
    // traced.
    if (self && uMsg >= WM_APP && uMsg < 0xC000) {
        self->trace_.push_back(TraceEntry(L"proc", uMsg));
        return self->onMessage ? self->onMessage(uMsg, wParam, lParam) : OwnResult(uMsg);
    }
    // Clearing the pointer at WM_NCDESTROY keeps any later message from reaching the TraceWindow.
    if (uMsg == WM_NCDESTROY) SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

void TraceCallback::OnSubclassedMessage(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND hWnd,
                             UINT uMsg, WPARAM, LPARAM, LONG_PTR& userValue) {
    if (uMsg >= WM_APP && uMsg < 0xC000) trace_.push_back(TraceEntry(bBefore ? L"before" : L"after", uMsg));
    if (react) react(bBefore, bHandled, lReturn, hWnd, uMsg, userValue);
}
