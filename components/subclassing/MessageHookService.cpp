#include "MessageHookService.h"

#include "AppError.h"
#include "CallbackBoundary.h"
#include "SystemText.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr FailureSite kWindowProcSite{L"WindowProc", ModuleKind::ClassModule, L"MessageHookService"};

AppError AttachFailure(DWORD code) {
    return AppError(static_cast<long>(code), ProgramName() + L".MessageHookService", SystemErrorText(code));
}

}  // namespace

// One message of one window being delivered to its handlers. Records whether a handler
// passed the message to the window's previous procedure, and what that procedure answered.
class MessageHookService::Delivery {
public:
    Delivery(MessageHookService& service, HWND window, UINT message)
        : service_(service), outer_(service.innermost_), window_(window), message_(message) {
        service_.innermost_ = this;
    }
    ~Delivery() { service_.innermost_ = outer_; }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    HWND Window() const { return window_; }
    UINT Message() const { return message_; }
    Delivery* Outer() const { return outer_; }
    bool PreviousCalled() const { return previousCalled_; }
    LRESULT PreviousResult() const { return previousResult_; }
    void PreviousAnswered(LRESULT result) {
        previousCalled_ = true;
        previousResult_ = result;
    }

private:
    MessageHookService& service_;
    Delivery* outer_;
    HWND window_;
    UINT message_;
    bool previousCalled_ = false;
    LRESULT previousResult_ = 0;
};

namespace {

// The service of a thread is taken down when the thread ends, by code of the module that
// holds it. A library holding it therefore stays loaded for the rest of the process once a
// service was made: unloading it while a thread still runs would leave that thread's exit
// calling into freed code.
void KeepThisModuleLoaded() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&KeepThisModuleLoaded), &self);
}

}  // namespace

MessageHookService& MessageHookService::OfThisThread() {
    static thread_local MessageHookService service;
    static const bool pinned = (KeepThisModuleLoaded(), true);
    (void)pinned;
    return service;
}

MessageHookService::~MessageHookService() {
    std::vector<HWND> hooked;
    for (const Pair& pair : pairs_)
        if (std::find(hooked.begin(), hooked.end(), pair.window) == hooked.end()) hooked.push_back(pair.window);
    for (HWND window : hooked)
        if (IsWindow(window)) RemoveWindowSubclass(window, HookedWindowProc, SubclassId());
}

void MessageHookService::Attach(MessageHandler& handler, HWND window, UINT message) {
    if (IsAttached(handler, window, message)) return;
    if (!IsWindow(window)) throw AttachFailure(ERROR_INVALID_WINDOW_HANDLE);
    // A subclass procedure runs on the window's own thread, so only this thread's windows
    // can be delivered by this thread's service.
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) throw AttachFailure(ERROR_ACCESS_DENIED);
    if (!IsHooked(window) &&
        !SetWindowSubclass(window, HookedWindowProc, SubclassId(), reinterpret_cast<DWORD_PTR>(this))) {
        const DWORD code = GetLastError();
        throw AttachFailure(code != ERROR_SUCCESS ? code : ERROR_NOT_ENOUGH_MEMORY);
    }
    pairs_.push_back({&handler, window, message});
}

void MessageHookService::Detach(MessageHandler& handler, HWND window, UINT message) {
    auto at = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& pair) {
        return pair.handler == &handler && pair.window == window && pair.message == message;
    });
    if (at == pairs_.end()) return;
    pairs_.erase(at);
    if (!IsHooked(window)) Unhook(window);
}

void MessageHookService::DetachAll(MessageHandler& handler) {
    std::vector<HWND> windows;
    for (const Pair& pair : pairs_)
        if (pair.handler == &handler) windows.push_back(pair.window);
    std::erase_if(pairs_, [&](const Pair& pair) { return pair.handler == &handler; });
    for (HWND window : windows)
        if (!IsHooked(window)) Unhook(window);
}

bool MessageHookService::IsAttached(const MessageHandler& handler, HWND window, UINT message) const {
    return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& pair) {
        return pair.handler == &handler && pair.window == window && pair.message == message;
    });
}

UINT MessageHookService::CurrentMessage() const { return innermost_ ? innermost_->Message() : 0; }

LRESULT MessageHookService::CallPreviousProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Delivery* delivery = innermost_;
    while (delivery && delivery->Window() != window) delivery = delivery->Outer();
    // Outside the window's subclass procedure there is no previous procedure to go on to.
    if (!delivery) return 0;
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == delivery->Message()) delivery->PreviousAnswered(result);
    return result;
}

LRESULT CALLBACK MessageHookService::HookedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                      UINT_PTR, DWORD_PTR service) {
    auto& self = *reinterpret_cast<MessageHookService*>(service);
    const LRESULT result = CallbackBoundary(kWindowProcSite, LRESULT{0}, [&] {
        return self.Deliver(window, message, wParam, lParam);
    });
    // The window is going away: its handle may soon name another window.
    if (message == WM_NCDESTROY) self.Forget(window);
    return result;
}

LRESULT MessageHookService::Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::vector<MessageHandler*> handlers;
    for (const Pair& pair : pairs_)
        if (pair.window == window && pair.message == message) handlers.push_back(pair.handler);
    if (handlers.empty()) return DefSubclassProc(window, message, wParam, lParam);

    bool called = false;
    bool previousWanted = false;
    bool failed = false;
    bool previousCalled = false;
    LRESULT handlerResult = 0;
    LRESULT previousResult = 0;
    {
        Delivery delivery(*this, window, message);
        for (MessageHandler* handler : handlers) {
            // A handler detached by an earlier one (or during a nested message) is not called.
            if (!IsAttached(*handler, window, message)) continue;
            called = true;
            const bool ran = CallbackBoundary(kWindowProcSite, false, [&] {
                if (handler->ResponseFor(message) == MessageResponse::HandlerFirst) previousWanted = true;
                handlerResult = handler->WindowProc(window, message, wParam, lParam);
                return true;
            });
            if (!ran) failed = true;
        }
        previousCalled = delivery.PreviousCalled();
        previousResult = delivery.PreviousResult();
    }
    if (previousCalled) return failed ? previousResult : handlerResult;
    if (!called || failed || previousWanted) return DefSubclassProc(window, message, wParam, lParam);
    return handlerResult;
}

bool MessageHookService::IsHooked(HWND window) const {
    return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& pair) { return pair.window == window; });
}

void MessageHookService::Unhook(HWND window) { RemoveWindowSubclass(window, HookedWindowProc, SubclassId()); }

void MessageHookService::Forget(HWND window) {
    std::erase_if(pairs_, [&](const Pair& pair) { return pair.window == window; });
    Unhook(window);
}
