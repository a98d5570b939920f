#pragma once
// Plexor's About box (tray menu "Über..."): the shared About window filled with the
// program's product name, its BETA note and its own icon as the application picture.
#include "AboutBox.h"
#include "MainFormParts.h"
#include "ScopedHandle.h"

class PlexorAboutBox final : public AboutBox {
public:
    // actions: what the box starts outside the process (the shell's in the program).
    explicit PlexorAboutBox(AboutActions& actions);

    void Show(HWND owner) override;

private:
    AboutActions& actions_;
    ScopedIcon picture_;
    AboutBoxContent content_;
};
