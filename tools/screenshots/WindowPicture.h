#pragma once
// A picture of one window as the screen shows it, saved as a PNG file through the
// Windows Imaging Component.
#include <windows.h>

#include <string>

// Copies the screen's pixels inside the window's rectangle (frame included, clipped to
// the screen) into file. False, with the failing step on the error output, when it fails.
bool SaveWindowPicture(HWND window, const std::wstring& file);
