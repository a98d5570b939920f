#pragma once
// A text for test messages, files in the registry's text format and byte comparisons: each
// character below 128 as itself, any other as '?'.
#include <string>

inline std::string AsciiText(const std::wstring& text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (wchar_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}
