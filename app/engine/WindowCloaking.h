#pragma once
// Cloaked windows. Windows 10 and 11 cloak windows that are visible by every other
// measure: windows on the system's own virtual desktops, the frames of suspended packaged
// apps, some shell surfaces. The user does not see them, so they are no task windows:
// a switch neither records nor hides them, the options dialog does not list them, and
// they are never the window in front.
#include "ScopedHandle.h"

#include <windows.h>

class WindowCloaking {
public:
    virtual bool IsCloaked(HWND window) const = 0;

protected:
    ~WindowCloaking() = default;
};

// The system's answer: DwmGetWindowAttribute(DWMWA_CLOAKED) of dwmapi.dll, loaded at run
// time by its full path in the system folder. Where the library or the function is
// missing (older systems, Wine) or the attribute cannot be read, no window is cloaked.
class DwmWindowCloaking final : public WindowCloaking {
public:
    DwmWindowCloaking();
    bool IsCloaked(HWND window) const override;

private:
    using GetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
    LoadedModule library_;
    GetWindowAttribute getWindowAttribute_ = nullptr;
};
