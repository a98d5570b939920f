#pragma once
// The message hook service of one thread: delivers chosen (window, message) pairs of
// windows of this thread to handlers, through one comctl32 subclass per hooked window.
//
// Several handlers on one window and message are called in attach order. The window's
// previous procedure runs at most once per message: after the handlers when any of them
// answered HandlerFirst (or when none was left to call), unless a handler already called it
// through CallPreviousProcedure. The message's result is then the previous procedure's
// result; otherwise it is the result of the last handler called.
//
// A handler that fails is reported as procedure WindowProc of the class module
// MessageHookService and nothing it threw reaches user32; the message then goes on to the
// window's previous procedure (unless that already ran for it) and returns that procedure's
// result.
//
// A hooked window that is destroyed lets go of the service on WM_NCDESTROY: its subclass
// is removed and its pairs forgotten, after every handler of that message has run.
#include "MessageHandler.h"

#include <windows.h>

#include <vector>

class MessageHookService {
public:
    // The service of the calling thread, created on first use. When the thread ends it takes
    // its subclass off every window still hooked.
    static MessageHookService& OfThisThread();

    ~MessageHookService();
    MessageHookService(const MessageHookService&) = delete;
    MessageHookService& operator=(const MessageHookService&) = delete;

    // Delivers message of window to handler from now on; attaching the same pair twice keeps
    // one entry. Raises AppError when the window is not a window of this thread or cannot
    // be subclassed.
    void Attach(MessageHandler& handler, HWND window, UINT message);
    // Stops delivering it; unknown pairs are ignored. A window with no pairs left loses its
    // subclass. Safe from inside any WindowProc, the handler's own included: a handler
    // detached while one of its messages is being delivered is not called for it again.
    void Detach(MessageHandler& handler, HWND window, UINT message);
    // Removes every pair of handler (for a handler that is going away).
    void DetachAll(MessageHandler& handler);
    // Whether message of window is delivered to handler.
    bool IsAttached(const MessageHandler& handler, HWND window, UINT message) const;

    // The message now being delivered to a handler on this thread, the innermost one while
    // deliveries nest; 0 when none.
    UINT CurrentMessage() const;
    // The window's previous procedure for this message (DefSubclassProc semantics), while a
    // message of that window is being delivered; 0 without calling anything otherwise.
    LRESULT CallPreviousProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Pair {
        MessageHandler* handler;
        HWND window;
        UINT message;
    };
    class Delivery;

    MessageHookService() = default;

    static LRESULT CALLBACK HookedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR subclassId, DWORD_PTR service);
    LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool IsHooked(HWND window) const;
    void Unhook(HWND window);
    // Forgets every pair of a window that is going away and takes its subclass off.
    void Forget(HWND window);
    UINT_PTR SubclassId() const { return reinterpret_cast<UINT_PTR>(this); }

    std::vector<Pair> pairs_;  // in attach order
    Delivery* innermost_ = nullptr;  // the delivery now running, the nested ones linked outward
};
