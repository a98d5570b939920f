#include "ExitRequestListener.h"

#include "MainForm.h"
#include "OpenDialogsEnd.h"
#include "WindowClass.h"

namespace {

constexpr FailureSite kListenerSite{L"WindowProc", ModuleKind::Module, L"ExitRequest"};

// Posted to itself: the end runs once the modal loops the request reached have ended.
constexpr UINT kCarryOutEnd = WM_APP + 1;
// While the end waits, a dialog that opens meanwhile (a message box of what is still
// under way) is closed too.
constexpr UINT_PTR kDialogWatchTimer = 1;
constexpr UINT kDialogWatchMs = 100;
// Posted to itself: the commands taken run from the message loop, not inside the sender's call.
constexpr UINT kCarryOutCommands = WM_APP + 2;
// More commands than anyone types at once are refused rather than kept.
constexpr size_t kMostWaitingCommands = 64;

}  // namespace

ExitRequestListener::ExitRequestListener(ExitRequestHandler& handler, RemoteCommandCarrier& commands)
    : WindowBase(kListenerSite), handler_(handler), commands_(commands) {
    requestMessage_ = RegisterWindowMessageA(kExitShowingEveryWindowMessageName);
    answerMessage_ = RegisterWindowMessageA(kRemoteCommandAnswerMessageName);
    RegisterWindowClass(kExitRequestListenerClass, WindowBase::Procedure);
    // Never shown: it is no window of any desktop.
    CreateOwnWindow(WS_EX_TOOLWINDOW, kExitRequestListenerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr);
}

ExitRequestListener::~ExitRequestListener() {
    if (Window()) DestroyWindow(Window());
}

LRESULT ExitRequestListener::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == requestMessage_ && message != 0) {
        if (!requested_) {
            requested_ = true;
            handler_.EndRequested();
            SetTimer(Window(), kDialogWatchTimer, kDialogWatchMs, nullptr);
            PostMessageW(Window(), kCarryOutEnd, 0, 0);
        }
        CloseOpenDialogsForProgramEnd();
        return 0;
    }
    switch (message) {
    case WM_TIMER:
        if (wParam == kDialogWatchTimer) CloseOpenDialogsForProgramEnd();
        return 0;
    case kCarryOutEnd:
        handler_.CarryOutRequestedEnd();
        return 0;
    case WM_COPYDATA: {
        const std::optional<RemoteCommand> command = CommandOf(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        if (!command || waitingCommands_.size() >= kMostWaitingCommands) return FALSE;
        waitingCommands_.push_back(*command);
        PostMessageW(Window(), kCarryOutCommands, 0, 0);
        return TRUE;
    }
    case kCarryOutCommands:
        CarryOutWaitingCommands();
        return 0;
    }
    return WindowBase::OnMessage(message, wParam, lParam);
}

void ExitRequestListener::CarryOutWaitingCommands() {
    while (!waitingCommands_.empty()) {
        // Taken off first: a command may let other messages run, and with them the next one.
        const RemoteCommand command = waitingCommands_.front();
        waitingCommands_.pop_front();
        CommandOutcome outcome = CommandOutcome::NotRunning;
        try {
            outcome = requested_ ? CommandOutcome::NotRunning : commands_.CarryOut(command);
        } catch (...) {
            // The asking copy still gets its answer; the failure was reported where it arose.
            outcome = CommandOutcome::NotRunning;
        }
        if (command.answerWindow && IsWindow(command.answerWindow))
            PostMessageW(command.answerWindow, answerMessage_, static_cast<WPARAM>(outcome), 0);
    }
}
