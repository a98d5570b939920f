#include "StandInDesktop.h"

#include "HelperProcess.h"

#include "StandInProtocol.h"

#include <commctrl.h>

StandInDesktop::StandInDesktop(const std::vector<std::wstring>& arguments) {
    StartedProcess started;
    bool isReady = StartHelperProgram(L"explorer_standin.exe", arguments, 20000, started);
    // The process handle is kept even when startup fails, so the destructor can still end the
    // process.
    process_ = std::move(started.process);
    processId_ = started.processId;
    threadId_ = started.threadId;
    // When the helper is not ready, progman_ stays null, and Started reports false.
    if (!isReady) return;
    progman_ = FindWindowExW(GetDesktopWindow(), nullptr, L"Progman", L"Program Manager");
}

StandInDesktop::~StandInDesktop() {
    if (!process_) return;
    if (progman_) PostMessageW(progman_, WM_CLOSE, 0, 0);
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    // While its list view goes, a hooked stand-in still reports to this thread: take the
    // reports so that it need not wait for their time-outs.
    const ULONGLONG deadline = GetTickCount64() + 5000;
    for (;;) {
        ULONGLONG now = GetTickCount64();
        // Past the deadline, the wait time is 0, so the next wait returns at once.
        DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        HANDLE process = process_.Get();
        // Wakes when the process ends or when another thread sends this one a message.
        DWORD result = MsgWaitForMultipleObjects(1, &process, FALSE, left, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0) return;
        // A timeout or a failed wait stops pumping and leads to termination.
        if (result != WAIT_OBJECT_0 + 1) break;
        MSG message;
        // Peeking with PM_QS_SENDMESSAGE runs pending sent messages, and PM_NOREMOVE leaves posted
        // ones queued.
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    TerminateProcess(process_.Get(), 1);
}

void StandInDesktop::RebuildView(bool intoWorker) { SendMessageW(progman_, standin::kRebuildView, intoWorker, 0); }

HWND StandInDesktop::View() const {
    return progman_ ? reinterpret_cast<HWND>(SendMessageW(progman_, standin::kViewWindow, 0, 0)) : nullptr;
}

HWND StandInDesktop::ListView() const { return FindWindowExW(View(), nullptr, L"SysListView32", nullptr); }

LRESULT StandInDesktop::SendText(ULONG_PTR command, const std::wstring& text) {
    COPYDATASTRUCT data = {};
    data.dwData = command;
    // The byte count includes the closing NUL: "Beta.txt" is 8 characters, so 18 bytes.
    data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.c_str());
    return SendMessageW(progman_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

int StandInDesktop::Add(const std::wstring& captionAndPlace) {
    return static_cast<int>(SendText(standin::kAddItem, captionAndPlace));
}

bool StandInDesktop::Rename(int index, const std::wstring& caption) {
    return SendText(standin::kRenameItem, std::to_wstring(index) + L"|" + caption) != 0;
}

bool StandInDesktop::Delete(int index) { return SendMessageW(progman_, standin::kDeleteItem, index, 0) != 0; }

POINT StandInDesktop::Position(int index) const {
    LRESULT packed = SendMessageW(progman_, standin::kItemPosition, index, 0);
    // A result of -1 means there is no such item, and it is returned as (-1, -1).
    if (packed == -1) return {-1, -1};
    // Each half is read as 0 to 65535: 30,30 arrives as 30 + 65536·30 = 1966110.
    return {static_cast<LONG>(packed & 0xFFFF), static_cast<LONG>((packed >> 16) & 0xFFFF)};
}

void StandInDesktop::Move(int index, POINT point) {
    // Each coordinate is cut to 16 bits before packing, matching how Position unpacks it.
    SendMessageW(progman_, standin::kMoveItem, index, (point.x & 0xFFFF) | ((point.y & 0xFFFF) << 16));
}

// The count comes straight from the list view, so it is 0 when the view is missing.
int StandInDesktop::Count() const { return static_cast<int>(SendMessageW(ListView(), LVM_GETITEMCOUNT, 0, 0)); }

LONG_PTR StandInDesktop::ListViewStyle() const { return GetWindowLongPtrW(ListView(), GWL_STYLE); }

HWND StandInDesktop::OpenDialog() {
    return reinterpret_cast<HWND>(SendMessageW(progman_, standin::kOpenDialog, 0, 0));
}

void StandInDesktop::CloseDialog() { SendMessageW(progman_, standin::kCloseDialog, 0, 0); }

int StandInDesktop::MovesBeforeArrangeOff() const {
    return static_cast<int>(SendMessageW(progman_, standin::kMovesBeforeArrangeOff, 0, 0));
}

void StandInDesktop::Repaint() { SendMessageW(progman_, standin::kRepaint, 0, 0); }

void StandInDesktop::InterruptNextPositionRead(HWND window, UINT message) {
    SendMessageW(progman_, standin::kInterruptNextPositionRead, reinterpret_cast<WPARAM>(window), message);
}

POINT Pt(int x, int y) { return POINT{x, y}; }

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }
