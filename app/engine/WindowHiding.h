#pragma once
// Hiding other programs' windows. A program running without elevation cannot hide a
// window of an elevated program (User Interface Privilege Isolation): the request has no
// effect and the window stays on screen.
#include <windows.h>

class WindowHiding {
public:
    // Asks the window's own thread to hide it, without waiting for it.
    virtual void RequestHide(HWND window) = 0;

protected:
    ~WindowHiding() = default;
};

// The system's ShowWindowAsync(SW_HIDE).
class SystemWindowHiding final : public WindowHiding {
public:
    void RequestHide(HWND window) override { ShowWindowAsync(window, SW_HIDE); }
};
