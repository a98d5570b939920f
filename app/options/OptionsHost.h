#pragma once
// What the options dialog needs of the running tray: the rebuild of the tray menu's
// desktop entries (which registers the hotkeys again), the animation into the
// notification area on closing, the main form's window (never listed as a task window),
// the screenshots the tray keeps of each desktop, which hotkeys the system refused, and
// which windows are cloaked, and the tray icon that shows the desktop on screen.
#include "HotkeySlot.h"
#include "WindowCloaking.h"

#include <windows.h>
#include <oaidl.h>

class OptionsHost {
public:
    virtual void RebuildDesktopEntries() = 0;
    virtual void MinimizeToTray(HWND dialog) = 0;
    virtual HWND MainWindow() const = 0;
    // The screenshot taken when desktop was last left; nullptr when there is none.
    virtual IDispatch* DesktopPicture(int desktop) const = 0;
    virtual void StoreDesktopPicture(int desktop, IDispatch* picture) = 0;
    // True when the last registration of that hotkey was refused: another program holds it.
    virtual bool HotkeyTaken(const HotkeySlot& slot) const = 0;
    // Which windows are cloaked: the list of task windows leaves them out.
    virtual const WindowCloaking& Cloaking() const = 0;
    // The tray shows the desktop on screen as the stored choice of its icon says.
    virtual void ShowDesktopInTray() = 0;
    // The window rules in the registry changed: the running rules follow them.
    virtual void WindowRulesChanged() = 0;

protected:
    ~OptionsHost() = default;
};
