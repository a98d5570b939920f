#pragma once
// The parts of the program that are not built in this version: the splash screen, the
// help, the options dialog and the About box. Each implements the interface the real part
// will implement. The ones the user calls up from the tray menu say in a message box
// (caption "Hexaplane") that the part is not available in this version.
#include "MainFormParts.h"
#include "Startup.h"

#include <windows.h>

#include <string>

// The splash screen at start ("ShowSplash" not "0") shows nothing and no box either: the
// user asked for nothing, and the start goes on as without a splash screen.
class UnavailableSplashScreen final : public SplashScreen {
public:
    void ShowAtStart() override {}
};

// There is no help object: creating it, telling it its file and releasing it at the end
// have nothing to act on. Asking for the help contents shows that help is not available.
class UnavailableHelp final : public ProgramHelp {
public:
    void Create() override {}
    void SetHelpFile(const std::wstring&) override {}
    void ShowContents(HWND owner) override;
    void Release() override {}
};

// Tray menu "Polyplane Settings": the options dialog is not available.
class UnavailableOptionsDialog final : public OptionsDialog {
public:
    void Show(HWND owner) override;
};

// Tray menu "Über...": the About box is not available.
class UnavailableAboutBox final : public AboutBox {
public:
    void Show(HWND owner) override;
};
