#pragma once
// A control hosted the way a standard ActiveX container hosts it, not by our own
// container: the system's ATL control window ("AtlAxWin" of atl.dll) creates the control
// named by its window text. Wine's AtlAxWin answers no ambient properties, so a control
// hosted there runs as at run time.
#include <windows.h>
#include <unknwn.h>

#include "ComPtr.h"

#include <string>

class StandardHost {
public:
    // Hosts the control registered as progId in a child window of parent at position;
    // Control() is empty when atl.dll or the control cannot be had.
    StandardHost(const std::wstring& progId, HWND parent, const RECT& position);
    ~StandardHost();
    StandardHost(const StandardHost&) = delete;
    StandardHost& operator=(const StandardHost&) = delete;

    // The ATL window that holds the control.
    HWND Window() const { return window_; }
    // The control's IUnknown, as AtlAxGetControl gives it.
    IUnknown* Control() const { return control_.Get(); }

private:
    HWND window_ = nullptr;
    ComPtr<IUnknown> control_;
};
