#include "WindowCloaking.h"

#include "SystemText.h"

#include <string>

namespace {

constexpr DWORD kCloakedAttribute = 14;  // DWMWA_CLOAKED

}  // namespace

DwmWindowCloaking::DwmWindowCloaking() {
    const std::wstring path = SystemFolderFile(L"dwmapi.dll");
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
