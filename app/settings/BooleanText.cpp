/*
 * Turns setting texts into yes or no: the words first, then a number through NumberText.
 */
#include "BooleanText.h"

#include "NumberText.h"

#include <cwctype>

namespace {

std::wstring TrimmedLower(const std::wstring& text) {
    // Only spaces are trimmed, not tabs, and the word is lower-cased: "  TRUE " becomes "true".
    size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    size_t last = text.find_last_not_of(L' ');
    std::wstring result = text.substr(first, last - first + 1);
    for (wchar_t& c : result) c = static_cast<wchar_t>(std::towlower(c));
    return result;
}

}  // namespace

bool BooleanOfText(const std::wstring& text) {
    const std::wstring word = TrimmedLower(text);
    if (word == L"true") return true;
    if (word == L"false") return false;
    // Any other text goes untrimmed to LongOfText, which raises for a non-number; YesNoOf asks
    // WholeNumberOf instead and gets nothing rather than an error.
    return LongOfText(text) != 0;
}

std::optional<bool> YesNoOf(const std::wstring& text) {
    const std::wstring word = TrimmedLower(text);
    if (word == L"true") return true;
    if (word == L"false") return false;
    std::optional<int32_t> number = WholeNumberOf(text);
    if (!number) return std::nullopt;
    return *number != 0;
}
