#pragma once
// The parts the main form is given when it is made. Each is a small interface that the
// program's composition root (PlexorApp) fills with the real part.
#include "HotkeyControl.h"
#include "WindowInFront.h"
#include "ShellNotifyIcon.h"
#include "Startup.h"
#include "SwitchDesktop.h"

#include <windows.h>

#include <cstdint>

// The desktop icons: the icon hook, the mirror of the icons and the per-desktop icon
// layouts (the layout of a desktop left is saved by the switch itself).
class DesktopIconControl : public IconLayoutSaver {
public:
    // Sets up the desktop icon hook for mainWindow and shows the mirror of the icons in
    // mirrorList, the form's list view; returns the hook's message (0 while no hook is
    // active).
    virtual UINT SetUpIconTweaking(HWND mainWindow, HWND mirrorList) = 0;
    virtual void ReleaseIconTweaking() = 0;
    virtual void LocateDesktopWindows() = 0;
    virtual void ReadAllDesktopIcons() = 0;
    virtual void RestoreIconLayout(int16_t desktop) = 0;
    // A report of the desktop icon hook (its message arrived, before the form's own
    // procedure): handled and result as the subclasser's callback has them.
    virtual void IconHookReport(WPARAM wParam, LPARAM lParam, bool& handled, LRESULT& result) = 0;
    // A rebuild of the icon mirror is under way (it lets other messages run meanwhile).
    virtual bool RebuildRunning() const = 0;

protected:
    ~DesktopIconControl() = default;
};

// The options dialog (tray menu "Polyplane Settings").
class OptionsDialog {
public:
    virtual void Show(HWND owner) = 0;

protected:
    ~OptionsDialog() = default;
};

// The About box (tray menu "Über...").
class AboutBox {
public:
    virtual void Show(HWND owner) = 0;

protected:
    ~AboutBox() = default;
};

// The exit dialog (tray menu "Ende"), the only way to end the program from its menu.
class ExitPrompt {
public:
    virtual void Show() = 0;
    // Ends the program without asking, as the dialog's first choice does: every window
    // hidden on another desktop comes back to the main desktop.
    virtual void ExitShowingEveryWindow() = 0;

protected:
    ~ExitPrompt() = default;
};

// Told once the tray icon and the hotkeys are up at start, before the rest of the start
// (the first switch, the desktop icons, the balloons): what need not hold them up starts
// here.
class TrayReadyListener {
public:
    virtual void TrayReady() = 0;

protected:
    ~TrayReadyListener() = default;
};

// Everything the main form works with besides its own window and controls. Every part
// must outlive the form.
struct MainFormParts {
    ShellNotifyIcon& shell;
    HotkeyControl& hotkeys;
    DesktopIconControl& icons;
    OptionsDialog& options;
    ProgramHelp& help;
    AboutBox& about;
    ExitPrompt& exit;
    // The window the tray menu and the hotkeys send to another desktop or pin.
    WindowInFront& front;
    // Which windows are cloaked, and how other programs' windows are hidden.
    SystemWindows windows;
    TrayReadyListener& ready;
};
