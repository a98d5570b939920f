#pragma once
// The move and pin hotkeys may hold SHIFT (or ALT) beside another modifier, as the keys an
// earlier Plexor took always did (a desktop's hotkey with SHIFT added, ALT+SHIFT+P): their
// stored form is a desktop's "Hotkey" form, modifier position + "," + key position, with
// four pairs of modifiers after the four single ones.
#include "HotkeyTables.h"

#include <windows.h>

#include <optional>
#include <string>

inline constexpr int kCombinedModifierCount = 8;

struct CombinedModifier {
    const wchar_t* name;
    UINT flags;
};

inline constexpr CombinedModifier kCombinedModifiers[kCombinedModifierCount] = {
    {L"ALT", MOD_ALT},
    {L"CTRL", MOD_CONTROL},
    {L"SHIFT", MOD_SHIFT},
    {L"WIN", MOD_WIN},
    {L"ALT+SHIFT", MOD_ALT | MOD_SHIFT},
    {L"CTRL+SHIFT", MOD_CONTROL | MOD_SHIFT},
    {L"WIN+SHIFT", MOD_WIN | MOD_SHIFT},
    {L"CTRL+ALT", MOD_CONTROL | MOD_ALT},
};

// A combination as the system registers it.
struct SystemHotkey {
    UINT modifiers = 0;
    UINT virtualKey = 0;
    bool operator==(const SystemHotkey&) const = default;
};

// A desktop's "Hotkey" text as the system combination; none when malformed or outside the
// tables.
std::optional<SystemHotkey> DesktopHotkeyOf(const std::wstring& stored, const HotkeyTables& tables);
// A "MoveHotkey" or "PinHotkey" text as the system combination; none when empty, malformed
// or outside the tables.
std::optional<SystemHotkey> CombinedHotkeyOf(const std::wstring& stored, const HotkeyTables& tables);
// The stored move-hotkey text of a desktop hotkey with SHIFT added (what an earlier
// Plexor took beside it); none for SHIFT alone, a malformed or an out-of-table one.
std::optional<std::wstring> ShiftTwinOf(const std::wstring& desktopHotkey);
// ALT+SHIFT+P in the stored form, the pin hotkey an earlier Plexor always took.
inline constexpr wchar_t kEarlierPinHotkey[] = L"4,31";
