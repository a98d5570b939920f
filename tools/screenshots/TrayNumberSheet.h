#pragma once
// A sheet of the tray icons that show which desktop is on screen, for the README: the
// numbers 1, 2, 10 and 1024 in the sizes the taskbar shows at 96, 120 and 144 dpi (16, 20
// and 24 pixels) and the large 32-pixel icon, each at its own size and enlarged four times.
#include "WindowBase.h"

class TrayNumberSheet final : public WindowBase {
public:
    // Shows the sheet at the top left of the screen.
    TrayNumberSheet();
    ~TrayNumberSheet() override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) const;
};
