#pragma once
// The per-desktop hotkeys as the main form drives them: the key tables filled when it
// loads, the stored move and pin hotkeys settled once at start, the hotkeys of a desktop
// (its switch hotkey and its move hotkey, which sends the window in front there) and the
// pin hotkey registered and released while the desktop entries are rebuilt, the hotkeys
// the system refused because another program holds them, and the window handed to the
// message hook that delivers WM_HOTKEY.
#include "HotkeySlot.h"

#include <windows.h>

#include <vector>

class HotkeyControl {
public:
    virtual void FillHotkeyTables() = 0;
    // A profile without move and pin hotkey settings gets them written once (none on a
    // new profile; an earlier version's SHIFT twins and ALT+SHIFT+P on a used one).
    virtual void SettleStoredHotkeys(int desktopCount) = 0;
    virtual void RegisterDesktopHotkey(HWND mainWindow, int desktop) = 0;
    virtual void ReleaseDesktopHotkey(HWND mainWindow, int desktop) = 0;
    // The hotkey that pins the window in front or takes its pin away.
    virtual void RegisterPinHotkey(HWND mainWindow) = 0;
    virtual void ReleasePinHotkey(HWND mainWindow) = 0;
    // The hotkeys that show the next and the previous desktop.
    virtual void RegisterNeighbourHotkeys(HWND mainWindow) = 0;
    virtual void ReleaseNeighbourHotkeys(HWND mainWindow) = 0;
    // The hotkeys of the last registration that the system refused (another program holds
    // them), desktops in order, the pin last.
    virtual std::vector<HotkeySlot> RefusedHotkeys() const = 0;
    // Lets the message hook watch the main window for WM_HOTKEY.
    virtual void HookHotkeyMessages(HWND mainWindow) = 0;

protected:
    ~HotkeyControl() = default;
};
