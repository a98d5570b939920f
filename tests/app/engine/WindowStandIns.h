#pragma once
// Stand-ins for the two ways in which Windows 10 and 11 keep a window from what its style
// says, which Wine never shows: the chosen windows are cloaked, and hiding the chosen
// windows has no effect, as User Interface Privilege Isolation does to an elevated
// program's windows. With nothing chosen they behave as the system does under Wine.
#include "SystemWindows.h"

#include <set>

class CloakedWindowsStandIn final : public WindowCloaking {
public:
    bool IsCloaked(HWND window) const override { return cloaked.count(window) != 0; }
    std::set<HWND> cloaked;
};

class ElevatedWindowsStandIn final : public WindowHiding {
public:
    void RequestHide(HWND window) override {
        if (!elevated.count(window)) ShowWindowAsync(window, SW_HIDE);
    }
    std::set<HWND> elevated;
};
