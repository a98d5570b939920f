#pragma once
// Shell-backed routines: special folders, folder creation, GUID text and the
// common-control set-up at start and end.
#include <windows.h>
#include <string>

// CSIDL values the program uses.
inline constexpr int CSIDL_DESKTOP_FOLDER = 16;   // CSIDL_DESKTOPDIRECTORY
inline constexpr int CSIDL_USER_APPDATA = 26;     // CSIDL_APPDATA

std::wstring ShellFolderPath(int csidl);
// Creates the folder and every missing parent: 0 created, 183 already there, else the error.
long CreateFolderPath(const std::wstring& path);
// 32 upper-case hexadecimal digits of a new GUID; empty when none could be made.
std::wstring NewGuidString();
// Registers the common control window classes the program creates (list views, tab
// controls, tooltips, extended combo boxes); true when the system accepted.
bool InitialiseCommonControls();
// The end step: a fault while the common controls tear down shows no system error box.
void EndCommonControls();
