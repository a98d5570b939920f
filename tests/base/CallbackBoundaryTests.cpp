// An exception thrown inside a window, dialog, hook or timer procedure is reported and
// stops there: the procedure returns its safe result and the program keeps running.
#include "CallbackBoundary.h"
#include "DialogBase.h"
#include "MessageBoxRecorder.h"
#include "WindowBase.h"
#include "WindowClass.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Private messages in the WM_APP range that the system never sends on its own.
constexpr UINT kThrow = WM_APP + 1;
constexpr UINT kAnswer = WM_APP + 2;
constexpr wchar_t kClassName[] = L"HexaplaneBoundaryTestWindow";

// Text of the latest box, or an empty string when none was shown; callers check the count first.
std::wstring ReportText(const MessageBoxRecorder& boxes) {
    return boxes.Shown().empty() ? L"" : boxes.Shown().back().text;
}

// Throws on kThrow and answers 42 on kAnswer; every other message goes to the base class.
class ThrowingWindow : public WindowBase {
public:
    // Procedure name, module kind and form name make up the place named in the report text.
    ThrowingWindow() : WindowBase({L"WindowProc", ModuleKind::Form, L"frmTest"}) {
        // WindowBase::Procedure is the class procedure, so every message passes through the base
        // before OnMessage.
        RegisterWindowClass(kClassName, WindowBase::Procedure);
        CreateOwnWindow(0, kClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr);
    }
    // Destroys only while a handle is left; after the test's own DestroyWindow, Window() is null.
    ~ThrowingWindow() override {
        if (Window()) DestroyWindow(Window());
    }
    bool gone = false;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Number 5 and the message text reappear in the report as "Error 5 (thrown in a window)".
        if (message == kThrow) throw AppError(5, L"test", L"thrown in a window");
        if (message == kAnswer) return 42;
        return WindowBase::OnMessage(message, wParam, lParam);
    }
    // The test checks this flag together with Window() turning null after destruction.
    void OnWindowGone() override { gone = true; }
};

TEST(CallbackBoundary, AWindowProcedureReportsTheExceptionAndTheWindowKeepsWorking) {
    MessageBoxRecorder boxes;
    ThrowingWindow window;
    ASSERT_NE(window.Window(), nullptr);
    // The boundary answers 0 for the message whose handler threw.
    EXPECT_EQ(SendMessageW(window.Window(), kThrow, 0, 0), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(ReportText(boxes), L"Error 5 (thrown in a window) in procedure WindowProc of Formular frmTest");
    EXPECT_EQ(boxes.Shown().back().caption, L"Hexaplane");
    // The same window answers normally after the exception.
    EXPECT_EQ(SendMessageW(window.Window(), kAnswer, 0, 0), 42);
    DestroyWindow(window.Window());
    EXPECT_TRUE(window.gone);
    EXPECT_EQ(window.Window(), nullptr);
}

// A dialog from an in-memory template that throws on its first posted message, then
// closes itself on the second.
class ThrowingDialog : public DialogBase {
public:
    ThrowingDialog() : DialogBase({L"DialogProc", ModuleKind::Form, L"frmTestDialog"}) {}
    // After DLGTEMPLATE, the three zero WORDs mean no menu, the default dialog class and an empty
    // title; cdit stays 0, so the dialog has no controls.
    INT_PTR Run() {
        struct {
            DLGTEMPLATE head;
            WORD menu, windowClass, title;
        } dialogTemplate = {};
        dialogTemplate.head.style = WS_POPUP | WS_CAPTION;
        dialogTemplate.head.cx = 80;
        dialogTemplate.head.cy = 30;
        return RunModal(&dialogTemplate.head, nullptr);
    }
    bool stillRunningAfterThrow = false;

protected:
    bool OnInitDialog() override {
        // Posted rather than sent, so both arrive in order through the modal loop after
        // initialisation.
        PostMessageW(Dialog(), kThrow, 0, 0);
        PostMessageW(Dialog(), kAnswer, 0, 0);
        return true;
    }
    INT_PTR OnMessage(UINT message, WPARAM, LPARAM) override {
        // A standard exception rather than an AppError; the expected report still shows number 5
        // for it.
        if (message == kThrow) throw std::runtime_error("thrown in a dialog");
        if (message == kAnswer) {
            stillRunningAfterThrow = true;
            // 7 becomes RunModal's result, which shows that the second message was handled after
            // the throw.
            EndDialog(Dialog(), 7);
            return TRUE;
        }
        // FALSE leaves other messages to the default dialog handling.
        return FALSE;
    }
};

TEST(CallbackBoundary, ADialogProcedureReportsTheExceptionAndTheDialogRunsOn) {
    MessageBoxRecorder boxes;
    ThrowingDialog dialog;
    EXPECT_EQ(dialog.Run(), 7);
    EXPECT_TRUE(dialog.stillRunningAfterThrow);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(ReportText(boxes), L"Error 5 (thrown in a dialog) in procedure DialogProc of Formular frmTestDialog");
}

// Global because the timer callback receives no pointer to test state.
int timerFirings = 0;

void CALLBACK ThrowingTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    // With no safe result given, the boundary reports the exception and the void callback simply
    // returns.
    CallbackBoundary(FailureSite{L"tmrTest_Timer", ModuleKind::Form, L"frmTest"}, [&] {
        ++timerFirings;
        // Killed before the throw so the timer fires once; the test requires exactly one firing.
        KillTimer(nullptr, id);
        throw AppError(6, L"test", L"Overflow");
    });
}

TEST(CallbackBoundary, ATimerProcedureReportsTheExceptionAndTheMessageLoopGoesOn) {
    MessageBoxRecorder boxes;
    timerFirings = 0;
    // A thread timer without a window: the system picks the id, and DispatchMessageW calls the
    // procedure for its WM_TIMER.
    SetTimer(nullptr, 0, 1, ThrowingTimerProc);
    MSG message;
    // Up to 200 rounds of 5 ms, each emptying the queue, until the first firing.
    for (int i = 0; i < 200 && timerFirings == 0; ++i) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(5);
    }
    ASSERT_EQ(timerFirings, 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(ReportText(boxes), L"Error 6 (Overflow) in procedure tmrTest_Timer of Formular frmTest");
}

int hookCalls = 0;

LRESULT CALLBACK ThrowingHookProc(int code, WPARAM wParam, LPARAM lParam) {
    // The safe result, CallNextHookEx's answer, is computed as an argument before the body runs,
    // so the hook chain is passed on even though the body throws.
    return CallbackBoundary(FailureSite{L"HookProc", ModuleKind::Module, L"modTest"},
                            CallNextHookEx(nullptr, code, wParam, lParam), [&]() -> LRESULT {
                                ++hookCalls;
                                throw AppError(9, L"test", L"Subscript out of range");
                            });
}

TEST(CallbackBoundary, AHookProcedureReportsTheExceptionAndTheHookedMessageArrives) {
    MessageBoxRecorder boxes;
    hookCalls = 0;
    ThrowingWindow window;
    // A WH_CALLWNDPROC hook on this thread sees the SendMessageW below before the window procedure
    // does.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, ThrowingHookProc, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    LRESULT answer = SendMessageW(window.Window(), kAnswer, 0, 0);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(answer, 42);
    // At least once, since the hook may see more messages than the one sent.
    EXPECT_GE(hookCalls, 1);
    ASSERT_GE(boxes.Shown().size(), 1u);
    // The first report is checked; ModuleKind::Module is shown as "Modul" in the text.
    EXPECT_EQ(boxes.Shown().front().text, L"Error 9 (Subscript out of range) in procedure HookProc of Modul modTest");
}

TEST(CallbackBoundary, ASilentBoundaryReturnsTheSafeResultWithoutAReport) {
    MessageBoxRecorder boxes;
    // The silent form returns the safe result when the body throws and the body's value otherwise,
    // and shows no box in either case.
    EXPECT_EQ(SilentCallbackBoundary(17, []() -> int { throw std::bad_alloc(); }), 17);
    EXPECT_EQ(SilentCallbackBoundary(17, [] { return 3; }), 3);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
