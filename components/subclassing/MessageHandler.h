#pragma once
// The handler side of the message hook service: an object that wants to see chosen
// messages of windows of its thread (see MessageHookService).
#include <windows.h>

// How the service combines a handler with the window's previous procedure for one message.
enum class MessageResponse {
    // The handler alone answers; the window's previous procedure runs only if the handler
    // calls CallPreviousProcedure.
    HandlerOnly = 0,
    // The handler runs first, then the previous procedure; the message's result is the
    // previous procedure's result. If the handler itself called CallPreviousProcedure for
    // this message, the previous procedure is not called a second time and the handler's
    // result is the message's result.
    HandlerFirst = 2,
};

class MessageHandler {
public:
    // Asked for each delivered message, just before WindowProc.
    virtual MessageResponse ResponseFor(UINT message) = 0;
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~MessageHandler() = default;
};
