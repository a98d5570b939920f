#pragma once
// The per-desktop hotkeys as the main form drives them: the key tables filled when it
// loads, the hotkeys of a desktop (its switch hotkey and the same with SHIFT, which sends
// the window in front there) and the pin hotkey registered and released while the
// desktop entries are rebuilt, and the window handed to the message hook that delivers
// WM_HOTKEY.
#include <windows.h>

class HotkeyControl {
public:
    virtual void FillHotkeyTables() = 0;
    virtual void RegisterDesktopHotkey(HWND mainWindow, int desktop) = 0;
    virtual void ReleaseDesktopHotkey(HWND mainWindow, int desktop) = 0;
    // The hotkey that pins the window in front or takes its pin away.
    virtual void RegisterPinHotkey(HWND mainWindow) = 0;
    virtual void ReleasePinHotkey(HWND mainWindow) = 0;
    // Lets the message hook watch the main window for WM_HOTKEY.
    virtual void HookHotkeyMessages(HWND mainWindow) = 0;

protected:
    ~HotkeyControl() = default;
};
