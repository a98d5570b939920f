#pragma once
// The balloon that tells, once at start, which of the program's hotkeys another program
// holds: "Desktop 2" for a desktop's own hotkey, "Window to Desktop 3" for a move hotkey,
// "Pin window" for the pin hotkey, in the current language.
#include "HotkeySlot.h"

#include <string>
#include <vector>

std::wstring RefusedHotkeysTitle();
std::wstring RefusedHotkeysText(const std::vector<HotkeySlot>& refused);
