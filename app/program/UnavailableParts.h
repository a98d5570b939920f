#pragma once
// The parts of the program that are not built in this version: the options dialog and
// the About box. Each implements the interface the real part will implement and, when the
// user calls it up from the tray menu, says in a message box (caption "Hexaplane") that
// the part is not available in this version.
#include "MainFormParts.h"

#include <windows.h>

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
