#pragma once
// The running program's side of "Plexor.exe /exit": a hidden window, there from the first
// moment of the start, that the request finds by its class. Whatever the user has open
// then (the language dialog of the first start, a message box, the options dialog, the
// login prompt, the exit dialog) is closed as if cancelled, and so is every dialog that
// opens while the end waits; the end itself runs from the message loop once the dialogs
// open at the request have returned.
//
// The same window takes the other commands of the command line ("/switch N", "/next",
// ...) as WM_COPYDATA records, and carries each out later, from the message loop, through
// the carrier, posting the outcome back to the asking copy's answer window.
#include "RemoteCommand.h"
#include "WindowBase.h"

#include <deque>

#include <windows.h>

// The window class by which the exit request finds a running Plexor.
inline constexpr wchar_t kExitRequestListenerClass[] = L"HexaplanePlexorExitRequest";

// What the program does when its end is asked for from outside.
class ExitRequestHandler {
public:
    // The request has arrived; the dialogs on screen are being closed.
    virtual void EndRequested() = 0;
    // Later, from a message loop: the end, as the exit dialog's first choice does it.
    virtual void CarryOutRequestedEnd() = 0;

protected:
    ~ExitRequestHandler() = default;
};

class ExitRequestListener final : private WindowBase {
public:
    ExitRequestListener(ExitRequestHandler& handler, RemoteCommandCarrier& commands);
    ~ExitRequestListener() override;
    ExitRequestListener(const ExitRequestListener&) = delete;
    ExitRequestListener& operator=(const ExitRequestListener&) = delete;

    using WindowBase::Window;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void CarryOutWaitingCommands();

    ExitRequestHandler& handler_;
    RemoteCommandCarrier& commands_;
    std::deque<RemoteCommand> waitingCommands_;
    UINT requestMessage_ = 0;
    UINT answerMessage_ = 0;
    bool requested_ = false;
};
