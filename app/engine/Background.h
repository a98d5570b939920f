#pragma once
// The Windows desktop background: the wallpaper path and the desktop colour as the
// system stores them, applying a wallpaper, and redrawing the shell's desktop view.
#include <windows.h>

#include <cstdint>
#include <string>

// The shell's desktop view ("SHELLDLL_DefView") and its icon list view ("SysListView32"),
// located by the tray; either is 0 while not found.
struct DesktopViewWindows {
    HWND desktopView = nullptr;
    HWND desktopListView = nullptr;
};
DesktopViewWindows& TheDesktopViewWindows();

// Whether a wallpaper text means no wallpaper: empty or blank, or "None" or "(None)" as
// older runs stored them.
bool MeansNoWallpaper(const std::wstring& text);
// The current wallpaper path ("control panel\desktop" "wallpaper"); empty when none (also
// where an older run left "None" there).
std::wstring CurrentWallpaper();
// The current desktop colour as R + 256·G + 65536·B, from "control panel\colors"
// "background"; a missing or malformed value is reported and gives 0.
int32_t CurrentDesktopColour();
// The colour of a "background" text: three numbers separated by single blanks.
// Raises error 9 for fewer than three parts, 13 for a part that is no number, 6 for a
// part outside -32768 … 32767 or a colour outside the 32-bit range.
int32_t BackColorOfText(const std::wstring& text);
// Applies path as the wallpaper; a text that means no wallpaper (MeansNoWallpaper) hands
// the system the empty path, and "None" or "(None)" empty the stored value first.
// desktop is accepted for the callers' sake and not used. True when the system accepted it.
bool ApplyWallpaper(int16_t desktop, const std::wstring& path);
// True when the system's stored wallpaper already is what ApplyWallpaper(path) would store
// (the empty path for a text that means no wallpaper): applying it again, and telling
// every window, would change nothing the user sees.
bool WallpaperInForce(const std::wstring& path);
// Empties the stored wallpaper value; 0 on success, else the error number.
long ClearStoredWallpaper();
// Makes the desktop view redraw: whole = the shell's refresh command, else the icons
// (item < 0: all of them); synchronous sends, otherwise posts.
void DesktopViewRefresh(bool whole, bool synchronous, int32_t item);

inline constexpr wchar_t kSystemDesktopKey[] = L"control panel\\desktop";
inline constexpr wchar_t kSystemColorsKey[] = L"control panel\\colors";
