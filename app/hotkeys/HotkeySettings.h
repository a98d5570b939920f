#pragma once
// Where the move and pin hotkeys are stored, and their settling at start: a profile the
// program has never seen gets neither; a profile an earlier Plexor used keeps the keys that
// version always took (each desktop hotkey with SHIFT added, ALT+SHIFT+P), written out once
// as the user's own settings, so the options dialog shows them and the user can clear them.
//
// Per desktop n: AppKey\hasMoveHotkey\n ("1"/"0") and AppKey\MoveHotkey\n ("modifier,key");
// once for the program: AppKey "PinHotkey" ("modifier,key", empty for none), and likewise
// AppKey "NextDesktopHotkey" and "PreviousDesktopHotkey", the hotkeys that show the next and
// the previous desktop (a new profile has none: missing is empty).

inline constexpr wchar_t kHasMoveHotkeySetting[] = L"hasMoveHotkey";
inline constexpr wchar_t kMoveHotkeySetting[] = L"MoveHotkey";
inline constexpr wchar_t kPinHotkeyValue[] = L"PinHotkey";
inline constexpr wchar_t kNextDesktopHotkeyValue[] = L"NextDesktopHotkey";
inline constexpr wchar_t kPreviousDesktopHotkeyValue[] = L"PreviousDesktopHotkey";

// Writes the move and pin hotkeys of a profile that has none of them yet (desktops
// 0 … desktopCount − 1); leaves a profile that has them alone.
void SettleStoredHotkeys(int desktopCount);
