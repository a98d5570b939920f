/*
 * Starts the window-owning helper through StartHelperProgram and finds its windows by enumerating
 * top-level windows whose owning process is the helper and whose GWLP_USERDATA holds a position
 * above 0. Sorting by that position makes Window(n) the n-th window made. Hanging and waking a
 * thread go through named events that carry the helper's process id and a registered message. The
 * destructor posts WM_QUIT to the helper's main thread and terminates the helper if it has not
 * ended within 5 s.
 */
#include "WindowOwnerProcess.h"

#include <algorithm>

namespace {

struct Search {
    DWORD processId;
    // Position comes first in each pair, so std::sort orders the windows by creation.
    std::vector<std::pair<LONG_PTR, HWND>> found;
};

BOOL CALLBACK CollectOwned(HWND hwnd, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    LONG_PTR position = GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    // A position of 0 means the window has no number, so windows the helper did not number are
    // left out.
    if (owner == search.processId && position > 0) search.found.emplace_back(position, hwnd);
    return TRUE;
}

// Under Wine without a window manager (a bare Xvfb display) hiding a window the X11
// driver treats as managed waits two seconds for a window manager that never answers.
// The helper's windows are declared unmanaged; on Windows the key means nothing.
void DeclareHelperWindowsUnmanaged() {
    const wchar_t key[] = L"Software\\Wine\\AppDefaults\\engine_window_owner.exe\\X11 Driver";
    const wchar_t no[] = L"N";
    // sizeof no counts the terminating null, as REG_SZ data needs.
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Managed", REG_SZ, no, sizeof no);
}

}  // namespace

WindowOwnerProcess::WindowOwnerProcess(const std::vector<std::wstring>& windows) {
    // Written before the start, so the helper already finds the setting when it starts.
    DeclareHelperWindowsUnmanaged();
    // On failure windows_ stays empty, so Started() returns false.
    if (!StartHelperProgram(L"engine_window_owner.exe", windows, 20000, helper_)) return;

    Search search{helper_.processId, {}};
    EnumWindows(CollectOwned, reinterpret_cast<LPARAM>(&search));
    std::sort(search.found.begin(), search.found.end());
    for (const auto& [position, hwnd] : search.found) windows_.push_back(hwnd);
}

WindowOwnerProcess::~WindowOwnerProcess() {
    if (!helper_.process) return;
    // WM_QUIT ends the helper's GetMessageW loop, so it exits on its own.
    PostThreadMessageW(helper_.threadId, WM_QUIT, 0, 0);
    if (WaitForSingleObject(helper_.process.Get(), 5000) != WAIT_OBJECT_0) TerminateProcess(helper_.process.Get(), 1);
}

HWND WindowOwnerProcess::Window(int n) const {
    return n >= 1 && static_cast<size_t>(n) <= windows_.size() ? windows_[n - 1] : nullptr;
}

// Reads only the WS_VISIBLE bit; an invalid handle gives 0 and so counts as not shown.
bool IsShown(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

bool WindowOwnerProcess::HangWindowThread(HWND hangable) const {
    const std::wstring name = L"HexaplaneWindowOwner.Hung." + std::to_wstring(helper_.processId);
    // The helper creates this event only when it makes a hangable window; otherwise the open fails
    // and the result is false.
    KernelHandle hung(OpenEventW(SYNCHRONIZE, FALSE, name.c_str()));
    if (!hung) return false;
    // Posted rather than sent, because a send would block on the thread that is about to hang.
    if (!PostMessageW(hangable, RegisterWindowMessageW(L"HexaplaneEngineTestHang"), 0, 0)) return false;
    return WaitForSingleObject(hung.Get(), 20000) == WAIT_OBJECT_0;
}

void WindowOwnerProcess::WakeWindowThread() const {
    const std::wstring name = L"HexaplaneWindowOwner.Wake." + std::to_wstring(helper_.processId);
    KernelHandle wake(OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str()));
    if (wake) SetEvent(wake.Get());
}
