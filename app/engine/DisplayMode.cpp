/*
 * Applies a stored display mode only after two checks: the display must list the mode, and a
 * CDS_TEST change must accept it. Modes count as equal when width, height and bits per pixel
 * match.
 */
#include "DisplayMode.h"

namespace {

// Refresh rate and the other fields are ignored.
bool SameMode(const DEVMODEW& a, const DEVMODEW& b) {
    return a.dmPelsWidth == b.dmPelsWidth && a.dmPelsHeight == b.dmPelsHeight && a.dmBitsPerPel == b.dmBitsPerPel;
}

bool DisplayListsMode(const DEVMODEW& wanted) {
    DEVMODEW listed = {};
    listed.dmSize = sizeof listed;
    for (DWORD index = 0; EnumDisplaySettingsW(nullptr, index, &listed); ++index) {
        if (SameMode(listed, wanted)) return true;
    }
    return false;
}

}  // namespace

bool DisplayOffersMode(const DEVMODEW& mode) {
    if (!DisplayListsMode(mode)) return false;
    DEVMODEW test = mode;
    // Works on a copy because ChangeDisplaySettingsW takes a non-const pointer.
    return ChangeDisplaySettingsW(&test, CDS_TEST) == DISP_CHANGE_SUCCESSFUL;
}

bool IsCurrentDisplayMode(const DEVMODEW& mode) {
    DEVMODEW current = {};
    current.dmSize = sizeof current;
    return EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current) && SameMode(current, mode);
}

void ApplyDisplayMode(DEVMODEW mode) {
    if (IsCurrentDisplayMode(mode) || !DisplayOffersMode(mode)) return;
    // The mode is written to the registry only after the full-screen change has succeeded.
    if (ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL)
        ChangeDisplaySettingsW(&mode, CDS_UPDATEREGISTRY);
}
