/*
 * Writes the move and pin hotkey settings once per profile. Any value under the hasMoveHotkey key
 * marks the profile as settled. Otherwise the profile counts as new or used, depending on whether
 * earlier desktop or pin settings exist, and the matching defaults are written.
 */
#include "HotkeySettings.h"

#include "BooleanText.h"
#include "EngineLocations.h"
#include "HotkeyCombinations.h"
#include "Registry.h"
#include "ScopedHandle.h"

#include <algorithm>
#include <string>

namespace {

// The number of values of a key of the user's settings; 0 when the key is missing.
DWORD ValueCount(const std::wstring& key) {
    RegKey opened;
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS) return 0;
    // The key object takes the handle only after a successful open, so the key is closed on every
    // return.
    opened.Reset(raw);
    DWORD values = 0;
    // Only the value count is asked for; any failure counts as no values.
    if (RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                         nullptr) != ERROR_SUCCESS)
        return 0;
    return values;
}

bool ValueExists(const std::wstring& key, const wchar_t* name) {
    RegKey opened;
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS) return false;
    opened.Reset(raw);
    // Asking with no buffer only tells whether the value is there.
    return RegQueryValueExW(raw, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

void SettleStoredHotkeys(int desktopCount) {
    const EngineLocations& where = CurrentEngineLocations();
    const std::wstring hasMoveKey = DesktopSettingKey(where, kHasMoveHotkeySetting);
    // Settled once: from then on every value is the user's.
    if (ValueCount(hasMoveKey) > 0) return;

    Registry registry;
    const std::wstring hasHotkeyKey = DesktopSettingKey(where, L"hasHotkey");
    const std::wstring hotkeyKey = DesktopSettingKey(where, L"Hotkey");
    // Any trace of an earlier run counts: a desktop count, any hasHotkey or Hotkey value, or a pin
    // hotkey value, even an empty one.
    const bool usedBefore = ValueExists(DesktopSettingKey(where, L"Desktop"), L"Count") ||
                            ValueCount(hasHotkeyKey) > 0 || ValueCount(hotkeyKey) > 0 ||
                            ValueExists(where.appKey, kPinHotkeyValue);
    if (!usedBefore) {
        // A new profile: no move hotkey, no pin hotkey, and settled as such.
        registry.ValueWrite(HKEY_CURRENT_USER, hasMoveKey, L"0", L"0", REG_SZ);
        registry.ValueWrite(HKEY_CURRENT_USER, where.appKey, kPinHotkeyValue, L"", REG_SZ);
        return;
    }

    const std::wstring moveKey = DesktopSettingKey(where, kMoveHotkeySetting);
    // At least desktop 0 is written, so even a count of 0 leaves the settled mark.
    for (int desktop = 0; desktop < std::max(desktopCount, 1); ++desktop) {
        const std::wstring n = std::to_wstring(desktop);
        std::optional<std::wstring> twin;
        if (BooleanOfText(registry.ValueRead(HKEY_CURRENT_USER, hasHotkeyKey, n, L"0", REG_SZ)))
            twin = ShiftTwinOf(registry.ValueRead(HKEY_CURRENT_USER, hotkeyKey, n, L"", REG_SZ));
        if (twin) registry.ValueWrite(HKEY_CURRENT_USER, moveKey, n, *twin, REG_SZ);
        // Written for every desktop: "0" where the hotkey was off or had no twin.
        registry.ValueWrite(HKEY_CURRENT_USER, hasMoveKey, n, twin ? L"1" : L"0", REG_SZ);
    }
    // The earlier version took ALT+SHIFT+P where "PinHotkey" was missing or empty.
    if (registry.ValueRead(HKEY_CURRENT_USER, where.appKey, kPinHotkeyValue, L"", REG_SZ).empty())
        registry.ValueWrite(HKEY_CURRENT_USER, where.appKey, kPinHotkeyValue, kEarlierPinHotkey, REG_SZ);
}
