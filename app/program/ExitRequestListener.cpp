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

}  // namespace

ExitRequestListener::ExitRequestListener(ExitRequestHandler& handler) : WindowBase(kListenerSite), handler_(handler) {
    requestMessage_ = RegisterWindowMessageA(kExitShowingEveryWindowMessageName);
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
    }
    return WindowBase::OnMessage(message, wParam, lParam);
}
