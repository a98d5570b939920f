/*
 * Matches windows against rules. The program name must equal the rule's under an ordinal compare
 * that ignores case, and a non-empty class must equal the window's in the same way. A non-empty
 * title text must appear in the lowered title. The first rule that matches, in list order, wins.
 */
#include "WindowRule.h"

#include <windows.h>

namespace {

std::wstring Folded(const std::wstring& text) {
    std::wstring folded = text;
    if (!folded.empty())
        CharLowerBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

bool RuleMatches(const WindowRule& rule, const RuledWindow& window) {
    // A rule without a program matches nothing, so an empty program never catches every window.
    if (rule.program.empty() || !SameText(rule.program, window.program)) return false;
    if (!rule.windowClass.empty() && !SameText(rule.windowClass, window.windowClass)) return false;
    return rule.titleContains.empty() || Folded(window.title).find(Folded(rule.titleContains)) != std::wstring::npos;
}

std::optional<WindowRule> FirstMatchingRule(const std::vector<WindowRule>& rules, const RuledWindow& window) {
    for (const WindowRule& rule : rules)
        if (RuleMatches(rule, window)) return rule;
    return std::nullopt;
}

int16_t RuleDesktop(const WindowRule& rule, int32_t desktopCount) {
    // Example: desktop 5 with 3 desktops gives 0, and a negative stored value also gives 0.
    return rule.desktop >= 0 && rule.desktop < desktopCount ? rule.desktop : int16_t{0};
}

bool IsProgramFileName(const std::wstring& text) {
    if (text.empty() || text.size() > MAX_PATH) return false;
    return text.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos && text != L"." && text != L"..";
}
