/*
 * Checks that the subclasser refuses a window owned by another process. ForeignWindow starts the
 * helper executable with a title and polls every 20 ms for the helper's window until it appears or
 * the helper exits. Its destructor posts WM_CLOSE and waits up to ten seconds before terminating
 * the helper. The test expects the refusal to produce exactly one box, one log entry and no live
 * block.
 */
#include "MessageBoxRecorder.h"
#include "ScopedHandle.h"
#include "TestWindows.h"
#include "WindowSubclasser.h"

#include "SystemText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The helper process and its window; closes the window and waits for the process at the end.
class ForeignWindow {
public:
    explicit ForeignWindow(const std::wstring& title) {
        // The title follows the quoted program path without quotes, and the helper uses only
        // argv[1], so a title with spaces would reach it cut short and FindWindowW would not match
        // it.
        std::wstring commandLine = L"\"" + (ProgramFolder() + L"tray_foreign_window.exe") + L"\" " + title;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        // On failure process_ stays empty and window_ stays null, so Handle() returns null and the
        // test's first assertion stops it.
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &info))
            return;
        process_.Reset(info.hProcess);
        // Only the process handle is needed for waiting and terminating.
        CloseHandle(info.hThread);
        // Waits for the window to exist, not for a time: gives up only when the helper ends.
        while (!window_ && WaitForSingleObject(process_.Get(), 20) == WAIT_TIMEOUT)
            window_ = FindWindowW(L"HexaplaneForeignWindow", title.c_str());
    }
    ~ForeignWindow() {
        if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
        // WaitForSingleObject is skipped when no process was started; the ten-second wait gives
        // the helper time to leave its message loop after WM_CLOSE.
        if (process_ && WaitForSingleObject(process_.Get(), 10000) != WAIT_OBJECT_0)
            TerminateProcess(process_.Get(), 1);
    }
    HWND Handle() const { return window_; }

private:
    KernelHandle process_;
    HWND window_ = nullptr;
};

}  // namespace

TEST(ForeignWindow, WindowOfAnotherProcessIsRefused) {
    MessageBoxRecorder boxes;
    RecordingEventLog log;
    Trace trace;
    TraceCallback callback(trace);
    // The process id makes the title unique to this test process, so FindWindowW cannot return a
    // helper window started by another run.
    ForeignWindow foreign(L"HexaplaneForeign" + std::to_wstring(GetCurrentProcessId()));
    ASSERT_NE(foreign.Handle(), nullptr);
    DWORD owner = 0;
    GetWindowThreadProcessId(foreign.Handle(), &owner);
    // Confirms the handle really belongs to the helper before the refusal is tested.
    ASSERT_NE(owner, GetCurrentProcessId());

    WindowSubclasser hub(L"frmSettings", log);
    EXPECT_FALSE(hub.Subclass(foreign.Handle(), 0, &callback));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, L"Window handle belongs to another process.");
    EXPECT_EQ(boxes.Shown()[0].caption, L"Error in frmSettings.sc_Subclass");
    EXPECT_EQ(log.entries, (std::vector<std::wstring>{
                               L"frmSettings.sc_Subclass: Window handle belongs to another process"}));
    EXPECT_EQ(hub.LiveBlockCount(), 0u);
}
