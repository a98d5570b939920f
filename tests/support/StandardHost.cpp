/*
 * Hosts a control through the system's ATL window class. SystemAtl loads atl.dll once and
 * registers AtlAxWin through AtlAxWinInit. The constructor then creates an AtlAxWin child whose
 * window text is the ProgID and asks AtlAxGetControl for the hosted control's IUnknown.
 */
#include "StandardHost.h"

#include <string>

namespace {

using AtlAxWinInitProc = BOOL(WINAPI*)();
using AtlAxGetControlProc = HRESULT(WINAPI*)(HWND, IUnknown**);

// atl.dll of the system folder, loaded and initialised once and kept for the whole
// process: the windows of its class live as long as their tests.
HMODULE SystemAtl() {
    // The static lambda runs on the first call only; a failed load or init caches null, so every
    // later host fails too without retrying.
    static HMODULE atl = [] {
        wchar_t folder[MAX_PATH] = {};
        UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return static_cast<HMODULE>(nullptr);
        HMODULE module = LoadLibraryW((std::wstring(folder) + L"\\atl.dll").c_str());
        auto init = module ? reinterpret_cast<AtlAxWinInitProc>(
                                 reinterpret_cast<void*>(GetProcAddress(module, "AtlAxWinInit")))
                           : nullptr;
        return init && init() ? module : static_cast<HMODULE>(nullptr);
    }();
    return atl;
}

}  // namespace

StandardHost::StandardHost(const std::wstring& progId, HWND parent, const RECT& position) {
    HMODULE atl = SystemAtl();
    if (!atl) return;
    auto getControl =
        reinterpret_cast<AtlAxGetControlProc>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
    window_ = CreateWindowExW(0, L"AtlAxWin", progId.c_str(), WS_CHILD | WS_VISIBLE, position.left, position.top,
                              position.right - position.left, position.bottom - position.top, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ && getControl) getControl(window_, control_.GetAddressOf());
}

StandardHost::~StandardHost() {
    // The control pointer is released before the window that hosts it is destroyed.
    control_.Reset();
    if (window_) DestroyWindow(window_);
}
