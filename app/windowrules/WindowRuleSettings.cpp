/*
 * Reads and writes the window rules as REG_SZ values under HKEY_CURRENT_USER, one numbered subkey
 * per rule below a Rules key that holds the count. Reading checks each rule and names the ones it
 * skips instead of failing. Writing stores every rule, then the count, then deletes numbered keys
 * from the new count up to the rule limit. It reports only the first write error.
 */
#include "WindowRuleSettings.h"

#include "BooleanText.h"
#include "NumberText.h"
#include "Registry.h"
#include "RegistryValue.h"
#include "ScopedHandle.h"

#include <optional>

namespace {

std::wstring RulesKey(const std::wstring& appKey) { return appKey + L"\\Rules"; }
std::wstring RuleKey(const std::wstring& appKey, size_t index) { return RulesKey(appKey) + L"\\" + std::to_wstring(index); }

// A text value, or nothing when it is missing.
std::optional<std::wstring> TextValue(const std::wstring& key, const wchar_t* name) {
    RegKey opened;
    HKEY handle = nullptr;
    // Opening the key and asking for the value's size first tells a missing value (no result)
    // apart from a present empty one.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return std::nullopt;
    opened.Reset(handle);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(handle, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    return Registry().ValueRead(HKEY_CURRENT_USER, key, name, L"", REG_SZ);
}

std::optional<bool> YesNoValue(const std::wstring& key, const wchar_t* name) {
    const std::optional<std::wstring> text = TextValue(key, name);
    // A missing or empty yes/no counts as false; a text that YesNoOf gives nothing for makes
    // ReadRule skip the rule.
    if (!text || text->empty()) return false;
    return YesNoOf(*text);
}

// The rule stored under key, or nothing when it is malformed.
std::optional<WindowRule> ReadRule(const std::wstring& key) {
    WindowRule rule;
    rule.program = TextValue(key, L"Program").value_or(L"");
    // Checked first: a rule without a valid program is skipped before any other value is read.
    if (!IsProgramFileName(rule.program)) return std::nullopt;
    rule.windowClass = TextValue(key, L"Class").value_or(L"");
    rule.titleContains = TextValue(key, L"Title").value_or(L"");
    const std::optional<bool> pinned = YesNoValue(key, L"Pinned");
    const std::optional<bool> switchTo = YesNoValue(key, L"SwitchTo");
    if (!pinned || !switchTo) return std::nullopt;
    rule.pinned = *pinned;
    rule.switchToIt = *switchTo;
    // Desktop is read only for unpinned rules, so a pinned rule with a bad Desktop value still
    // loads and keeps desktop 0.
    if (!rule.pinned) {
        const std::optional<int32_t> desktop = WholeNumberOf(TextValue(key, L"Desktop").value_or(L""));
        if (!desktop || *desktop < 0 || *desktop > 1023) return std::nullopt;
        rule.desktop = static_cast<int16_t>(*desktop);
    }
    return rule;
}

}  // namespace

StoredWindowRules ReadWindowRules(const std::wstring& appKey) {
    StoredWindowRules stored;
    const Registry registry;
    // No Rules key means no rules and nothing skipped, and no key is created.
    if (registry.KeyExists(HKEY_CURRENT_USER, RulesKey(appKey)) != ERROR_SUCCESS) return stored;
    const std::optional<std::wstring> countText = TextValue(RulesKey(appKey), L"Count");
    if (!countText || countText->empty()) return stored;
    const std::optional<int32_t> count = WholeNumberOf(*countText);
    // A bad count drops every rule at once: e.g. "300" is past the limit of 256 and yields an
    // empty list with only Rules\Count named.
    if (!count || *count < 0 || *count > kWindowRuleLimit) {
        stored.skipped.push_back(L"Rules\\Count");
        return stored;
    }
    for (size_t index = 0; index < static_cast<size_t>(*count); ++index) {
        const std::wstring key = RuleKey(appKey, index);
        std::optional<WindowRule> rule;
        // A missing rule key leaves rule empty, so that rule is skipped and named like a malformed
        // one.
        if (registry.KeyExists(HKEY_CURRENT_USER, key) == ERROR_SUCCESS) rule = ReadRule(key);
        if (rule) {
            stored.rules.push_back(*rule);
            continue;
        }
        std::wstring name = L"Rules\\" + std::to_wstring(index);
        // The program joins the name whenever it is not empty, even when that program name was
        // what made the rule fail.
        const std::wstring program = TextValue(key, L"Program").value_or(L"");
        if (!program.empty()) name += L" (" + program + L")";
        stored.skipped.push_back(name);
    }
    return stored;
}

long WriteWindowRules(const std::wstring& appKey, const std::vector<WindowRule>& rules) {
    const Registry registry;
    long failed = 0;
    auto write = [&](const std::wstring& key, const wchar_t* name, const std::wstring& text) {
        const long error = registry.ValueWrite(HKEY_CURRENT_USER, key, name, RegistryValue(text), REG_SZ);
        // Every write is still tried after a failure; only the first error code is kept.
        if (error && !failed) failed = error;
    };
    for (size_t index = 0; index < rules.size(); ++index) {
        const WindowRule& rule = rules[index];
        const std::wstring key = RuleKey(appKey, index);
        write(key, L"Program", rule.program);
        write(key, L"Class", rule.windowClass);
        write(key, L"Title", rule.titleContains);
        write(key, L"Desktop", std::to_wstring(rule.desktop));
        write(key, L"Pinned", rule.pinned ? L"1" : L"0");
        write(key, L"SwitchTo", rule.switchToIt ? L"1" : L"0");
    }
    // The count is written only after every rule key's values.
    write(RulesKey(appKey), L"Count", std::to_wstring(rules.size()));
    // The keys of rules beyond the count go (a rule key holds values only).
    for (size_t index = rules.size(); index < static_cast<size_t>(kWindowRuleLimit); ++index) {
        const std::wstring key = RuleKey(appKey, index);
        if (registry.KeyExists(HKEY_CURRENT_USER, key) != ERROR_SUCCESS) continue;
        RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    }
    return failed;
}
