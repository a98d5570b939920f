/*
 * Turns stored "modifier,key" texts into system combinations. Desktop hotkeys go through the
 * single-modifier table, move and pin hotkeys through kCombinedModifiers, and ShiftTwinOf derives
 * a move hotkey text from a desktop hotkey text.
 */
#include "HotkeyCombinations.h"

#include "AppError.h"

namespace {

// The position of SHIFT in both modifier lists; it has no twin with SHIFT added.
constexpr int kShiftModifier = 2;

// Empty text and text that fails to parse both give none, so a damaged setting only means no
// hotkey.
std::optional<HotkeyChoice> ChoiceOf(const std::wstring& stored) {
    if (stored.empty()) return std::nullopt;
    try {
        return ParseHotkeySetting(stored);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

bool KeyInTable(int key) { return key >= 0 && key < kHotkeyTableSize; }

}  // namespace

std::optional<SystemHotkey> DesktopHotkeyOf(const std::wstring& stored, const HotkeyTables& tables) {
    const std::optional<HotkeyChoice> choice = ChoiceOf(stored);
    if (!choice || !IsInTables(*choice)) return std::nullopt;
    return SystemHotkey{tables.modifierFlags[choice->modifier], tables.keys[choice->key].virtualKey};
}

std::optional<SystemHotkey> CombinedHotkeyOf(const std::wstring& stored, const HotkeyTables& tables) {
    const std::optional<HotkeyChoice> choice = ChoiceOf(stored);
    if (!choice || choice->modifier < 0 || choice->modifier >= kCombinedModifierCount || !KeyInTable(choice->key))
        return std::nullopt;
    return SystemHotkey{kCombinedModifiers[choice->modifier].flags, tables.keys[choice->key].virtualKey};
}

std::optional<std::wstring> ShiftTwinOf(const std::wstring& desktopHotkey) {
    const std::optional<HotkeyChoice> choice = ChoiceOf(desktopHotkey);
    if (!choice || !IsInTables(*choice) || choice->modifier == kShiftModifier) return std::nullopt;
    // E.g. "1,20" is CTRL, giving MOD_CONTROL | MOD_SHIFT, which sits at position 5, so the twin
    // is "5,20".
    const UINT flags = kCombinedModifiers[choice->modifier].flags | MOD_SHIFT;
    for (int position = 0; position < kCombinedModifierCount; ++position)
        if (kCombinedModifiers[position].flags == flags)
            return std::to_wstring(position) + L"," + std::to_wstring(choice->key);
    return std::nullopt;
}
