#pragma once
// The part of the program that is not built in this version: the About box. It implements
// the interface the real part will implement and, when the user calls it up from the tray
// menu, says in a message box (caption "Hexaplane") that it is not available in this
// version.
#include "MainFormParts.h"

#include <windows.h>

// Tray menu "Über...": the About box is not available.
class UnavailableAboutBox final : public AboutBox {
public:
    void Show(HWND owner) override;
};
