#pragma once
// What the tray shows of the desktop on screen besides its icon: the tip that names it, the
// name cut to a length one can read, and the user's choice of the classic icon.
#include <string>

// The AppKey value that keeps the classic tray icon: "1" the classic icon, "0" or none the
// desktop's number. A text that is no yes or no counts as none.
inline constexpr wchar_t kClassicTrayIconValue[] = L"ClassicTrayIcon";

// The stored text of that value: whether the classic icon was chosen.
bool ClassicTrayIconChosen(const std::wstring& storedText);

// A name no longer than a menu entry or a tip can show readably: at most 64 characters,
// a longer one cut with "..." at the end.
std::wstring ReadableName(std::wstring name);

// The tip of the desktop on screen: the viewing text with the desktop's number as the
// tray menu counts desktops (desktop + 1) and, on a line of its own, its name when it has
// one.
std::wstring DesktopTip(const std::wstring& viewingText, int desktop, const std::wstring& name);
