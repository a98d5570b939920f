#pragma once
// A window moved to a monitor of another scale, as Windows tells it: WM_DPICHANGED with
// the new dots per inch in both words of wParam and, in lParam, the rectangle Windows
// suggests (the window's own top-left corner, its size grown or shrunk by the ratio).
#include <windows.h>

#include <gtest/gtest.h>

inline RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// A window's rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND window) {
    RECT rect = WindowRectOf(window);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Sends the change of scale from fromDpi to toDpi; returns the suggested rectangle.
inline RECT MoveToMonitorOfScale(HWND window, UINT fromDpi, UINT toDpi) {
    const RECT now = WindowRectOf(window);
    RECT suggested = now;
    suggested.right = now.left + MulDiv(now.right - now.left, static_cast<int>(toDpi), static_cast<int>(fromDpi));
    suggested.bottom = now.top + MulDiv(now.bottom - now.top, static_cast<int>(toDpi), static_cast<int>(fromDpi));
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(toDpi, toDpi), reinterpret_cast<LPARAM>(&suggested));
    return suggested;
}

// The character height of a font (positive, in pixels).
inline int FontHeightOf(HFONT font) {
    LOGFONTW logFont{};
    if (!font || !GetObjectW(font, sizeof logFont, &logFont)) return 0;
    return logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
}
inline int ControlFontHeight(HWND control) {
    return FontHeightOf(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
}

// The width of an icon's picture, in pixels; 0 for no icon.
inline int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// value, given at 96 dpi, at dpi.
inline int AtDpi(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }

inline void ExpectRect(const RECT& actual, const RECT& expected, const char* what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

// The screen the tests run on is at 100 %, where every journey starts.
inline constexpr UINT kStartDpi = 96;
// 96 -> 144 -> 96 dpi: to a 150 % monitor and back.
inline constexpr UINT kJourneyDpis[] = {144, 96};
