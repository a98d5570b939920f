#pragma once
// Texts that hold several fields separated by one character: "58 110 165" colours,
// "1,39" hotkeys, tab-separated journal lines. Every separator starts a new field, so
// empty fields are kept and a text without a separator (even the empty text) is one field.
#include <string>
#include <vector>

template <typename Char>
std::vector<std::basic_string<Char>> SplitFields(const std::basic_string<Char>& text, Char separator) {
    using Text = std::basic_string<Char>;
    std::vector<Text> fields;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        fields.push_back(text.substr(start, at == Text::npos ? Text::npos : at - start));
        if (at == Text::npos) return fields;
        start = at + 1;
    }
}
