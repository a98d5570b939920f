#pragma once
// The scale of the monitor a window is on. The program declares itself aware of each
// monitor's scale, so Windows no longer stretches its windows: each window sizes its
// fonts, pictures and layout for the dots per inch of its monitor and follows
// WM_DPICHANGED when it moves to a monitor of another scale. The newer user32 functions
// are looked up at run time, since older Windows and Wine may lack them.
#include <windows.h>

// The scale every layout is written for: 100 %.
inline constexpr UINT kDefaultDpi = 96;

// The dots per inch of the monitor window is on: GetDpiForWindow where user32 has it, else
// the screen's.
UINT DpiOfWindow(HWND window);
// The dots per inch of the screen (the primary monitor's for an aware program).
UINT ScreenDpi();
// A system metric (SM_CXSMICON, ...) at dpi: GetSystemMetricsForDpi where user32 has it,
// else the metric at the screen's scale brought to dpi.
int SystemMetricForDpi(int index, UINT dpi);
// value, given at 96 dpi, at dpi.
inline int ScaleForDpi(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), kDefaultDpi); }
// The height of a font of points at dpi (negative: the character height).
inline int FontHeightForDpi(int points, UINT dpi) { return -MulDiv(points, static_cast<int>(dpi), 72); }

// What WM_DPICHANGED tells: the new dots per inch (its wParam's HIWORD for y, LOWORD for x;
// the two are equal) and the rectangle Windows suggests for the window at that scale.
struct DpiChange {
    UINT dpi = kDefaultDpi;
    RECT suggested{};
};
DpiChange ReadDpiChange(WPARAM wParam, LPARAM lParam);
// Gives the window the suggested rectangle.
void MoveToSuggestedRect(HWND window, const RECT& suggested);
