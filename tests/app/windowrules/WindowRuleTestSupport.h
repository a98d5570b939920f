#pragma once
// Window rules written into the registry as the options dialog writes them, or as a hand
// in the registry editor leaves them.
#include "WindowRuleSettings.h"

#include <windows.h>

#include <string>

inline constexpr wchar_t kHelperProgram[] = L"engine_window_owner.exe";

inline WindowRule RuleToDesktop(int16_t desktop, std::wstring titleContains = {}) {
    WindowRule rule;
    rule.program = L"ENGINE_Window_Owner.EXE";  // the letter case does not matter
    rule.titleContains = std::move(titleContains);
    rule.desktop = desktop;
    return rule;
}

inline void SetRuleValue(const std::wstring& appKey, const std::wstring& subkey, const wchar_t* name,
                         const std::wstring& text) {
    const std::wstring key = appKey + L"\\Rules" + (subkey.empty() ? L"" : L"\\" + subkey);
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}
