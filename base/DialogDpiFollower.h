#pragma once
// A dialog laid out by its template follows a change of its monitor's scale: every
// control's rectangle and the font of the dialog and of every control grow or shrink by
// the ratio of the new dots per inch to the old, and the window takes the rectangle that
// Windows suggests. Fonts are always made from the one the control had at the scale the
// dialog started with, so a dialog that goes to 150 % and back has its own fonts again.
// DialogBase keeps one for every dialog; a dialog that lays itself out handles
// WM_DPICHANGED itself instead.
#include "DpiScale.h"
#include "ScopedHandle.h"

#include <windows.h>

#include <vector>

class DialogDpiFollower {
public:
    // The scale the dialog is laid out for now (at WM_INITDIALOG).
    void Start(HWND dialog) { dpi_ = startDpi_ = DpiOfWindow(dialog); }
    UINT Dpi() const { return dpi_; }
    // Dialog units in pixels at the dialog's present scale (MapDialogRect keeps the scale of
    // the font the dialog was made with).
    RECT DialogUnitsToPixels(HWND dialog, RECT units) const;
    // WM_DPICHANGED: rescales the controls and fonts, applies the suggested rectangle and
    // returns the new dpi.
    UINT Follow(HWND dialog, const DpiChange& change);

private:
    // A font this follower made, and the font it was made from.
    struct MadeFont {
        GdiObject font;
        LOGFONTW original{};
        UINT originalDpi = kDefaultDpi;
    };
    HFONT FontFor(HFONT current, UINT oldDpi, UINT newDpi, std::vector<MadeFont>& made);

    UINT dpi_ = kDefaultDpi;
    UINT startDpi_ = kDefaultDpi;
    std::vector<MadeFont> fonts_;
};
