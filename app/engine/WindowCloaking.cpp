#include "WindowCloaking.h"

#include <string>

namespace {

constexpr DWORD kCloakedAttribute = 14;  // DWMWA_CLOAKED

std::wstring SystemLibraryPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length) + L"\\" + name;
}

}  // namespace

DwmWindowCloaking::DwmWindowCloaking() {
    const std::wstring path = SystemLibraryPath(L"dwmapi.dll");
    if (path.empty()) return;
    library_.Reset(LoadLibraryExW(path.c_str(), nullptr, 0));
    if (!library_) return;
    getWindowAttribute_ =
        reinterpret_cast<GetWindowAttribute>(GetProcAddress(library_.Get(), "DwmGetWindowAttribute"));
}

bool DwmWindowCloaking::IsCloaked(HWND window) const {
    if (!getWindowAttribute_) return false;
    DWORD cloaked = 0;  // why it is cloaked (by the app, the shell, its owner); 0: not cloaked
    if (FAILED(getWindowAttribute_(window, kCloakedAttribute, &cloaked, sizeof cloaked))) return false;
    return cloaked != 0;
}
