/*
 * Holds the pieces the REGEDIT4 reader and writer share: conversion between UTF-16 and the ANSI
 * code page, quoting and unquoting, REG_SZ data, hex digits, and the writing of one value line.
 * ValueLine picks the form: a quoted text only for REG_SZ data that round-trips exactly through
 * the code page, dword: for four-byte REG_DWORD data, and a hex byte list for everything else.
 */
#include "RegistryText.h"

#include <windows.h>
#include <algorithm>

namespace {

constexpr size_t kHexLineWidth = 76;  // a byte list breaks once a line is this long

bool IsAscii(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
}

// Wide to ANSI; nothing when the conversion fails.
std::optional<std::string> ConvertToAnsi(std::wstring_view text, bool strict) {
    if (text.empty()) return std::string();
    UINT codePage = GetACP();
    DWORD flags = 0;
    // In strict mode the conversion is asked to refuse instead of substituting; for UTF-8 and
    // UTF-7 code pages the invalid-character flag is chosen instead of the no-best-fit flag.
    if (strict) flags = (codePage == CP_UTF8 || codePage == CP_UTF7) ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    int size = static_cast<int>(text.size());
    // The first call, with no buffer, returns the byte count needed; the second fills the buffer
    // and must write exactly that many bytes.
    int needed = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(needed), '\0');
    if (WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), needed, nullptr, nullptr) != needed)
        return std::nullopt;
    return bytes;
}

std::optional<std::wstring> ConvertFromAnsi(std::string_view bytes, DWORD flags) {
    if (bytes.empty()) return std::wstring();
    int size = static_cast<int>(bytes.size());
    int needed = MultiByteToWideChar(CP_ACP, flags, bytes.data(), size, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::wstring text(static_cast<size_t>(needed), L'\0');
    if (MultiByteToWideChar(CP_ACP, flags, bytes.data(), size, text.data(), needed) != needed) return std::nullopt;
    return text;
}

// The text of REG_SZ data that can stand between quotes: the data is the text and one
// closing NUL, the text holds no other NUL and no line break, and it fits the code page.
std::optional<std::wstring> QuotableText(DWORD type, const RegBytes& data) {
    // The data must be a whole number of UTF-16 units and hold at least the closing NUL; other
    // data goes to the dword or hex forms.
    if (type != REG_SZ || data.size() < sizeof(wchar_t) || data.size() % sizeof(wchar_t) != 0) return std::nullopt;
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::copy(data.begin(), data.end(), reinterpret_cast<BYTE*>(text.data()));
    // Bytes 41 00 00 00 give L"A\0" and the text "A". Bytes 41 00 alone have no closing NUL and
    // are written as hex(1):41,00.
    if (text.back() != L'\0') return std::nullopt;
    text.pop_back();
    // A NUL inside the text, or a line break, could not stand in a quoted line, so such data is
    // written as bytes.
    if (text.find_first_of(std::wstring_view(L"\0\r\n", 3)) != std::wstring::npos) return std::nullopt;
    if (!FitsAnsiCodePage(text)) return std::nullopt;
    return text;
}

void AppendHexByte(std::wstring& line, BYTE byte) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    line += kDigits[byte >> 4];
    line += kDigits[byte & 0xF];
}

std::wstring HexTypeText(DWORD type) {
    wchar_t text[16];
    // REG_MULTI_SZ, 7, becomes "7", giving "hex(7):".
    swprintf(text, 16, L"%lX", static_cast<unsigned long>(type));
    return text;
}

}  // namespace

bool FitsAnsiCodePage(std::wstring_view text) {
    if (IsAscii(text)) return true;
    std::optional<std::string> bytes = ConvertToAnsi(text, true);
    if (!bytes) return false;
    std::optional<std::wstring> back = ConvertFromAnsi(*bytes, 0);
    // A character the code page maps to a different one comes back changed, which makes the text
    // unfit.
    return back && *back == text;
}

std::string ToAnsiCodePage(std::wstring_view text) {
    if (IsAscii(text)) return std::string(text.begin(), text.end());
    // A failed conversion yields an empty string, not an error.
    return ConvertToAnsi(text, false).value_or(std::string());
}

std::optional<std::wstring> FromAnsiCodePage(std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::wstring(bytes.begin(), bytes.end());
    return ConvertFromAnsi(bytes, MB_ERR_INVALID_CHARS);
}

bool CanWriteName(std::wstring_view name) {
    return name.find_first_of(std::wstring_view(L"\0\r\n", 3)) == std::wstring_view::npos && FitsAnsiCodePage(name);
}

std::wstring QuotedText(std::wstring_view text) {
    std::wstring quoted;
    quoted.reserve(text.size() + 2);
    quoted += L'"';
    for (wchar_t c : text) {
        // Only the backslash and the quote are escaped, which are exactly the two escapes
        // ReadQuotedText undoes.
        if (c == L'\\' || c == L'"') quoted += L'\\';
        quoted += c;
    }
    quoted += L'"';
    return quoted;
}

std::optional<std::wstring> ReadQuotedText(std::wstring_view line, size_t& pos) {
    std::wstring text;
    size_t at = pos + 1;
    while (at < line.size()) {
        wchar_t c = line[at++];
        if (c == L'"') {
            pos = at;
            return text;
        }
        // A backslash before any other character, or at the end, is kept as is. In "a\" the \" is
        // an escaped quote, so no closing quote follows and the result is nothing.
        if (c == L'\\' && at < line.size() && (line[at] == L'\\' || line[at] == L'"')) c = line[at++];
        text += c;
    }
    return std::nullopt;
}

RegBytes TextData(std::wstring_view text) {
    // One extra zero-filled wchar_t forms the closing NUL.
    RegBytes data((text.size() + 1) * sizeof(wchar_t), 0);
    std::copy_n(reinterpret_cast<const BYTE*>(text.data()), text.size() * sizeof(wchar_t), data.begin());
    return data;
}

std::wstring ValueLine(std::wstring_view name, DWORD type, const RegBytes& data) {
    std::wstring line = name.empty() ? std::wstring(L"@") : QuotedText(name);
    line += L'=';
    if (std::optional<std::wstring> text = QuotableText(type, data)) {
        line += QuotedText(*text);
    } else if (type == REG_DWORD && data.size() == 4) {
        wchar_t number[16];
        // The data is little-endian: bytes 2A 00 00 00 give 0x2A, written "dword:0000002A".
        DWORD value = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
        swprintf(number, 16, L"%08lX", static_cast<unsigned long>(value));
        line += L"dword:";
        line += number;
    } else {
        line += type == REG_BINARY ? std::wstring(L"hex:") : L"hex(" + HexTypeText(type) + L"):";
        size_t lineStart = 0;
        for (size_t i = 0; i < data.size(); ++i) {
            AppendHexByte(line, data[i]);
            // No comma follows the last byte; empty data leaves "hex:" with nothing behind it.
            if (i + 1 == data.size()) break;
            line += L',';
            // The width counts from the start of the current physical line, and the first line
            // includes the name. lineStart is set before the two-space indent, so the indent
            // counts toward the next line.
            if (line.size() - lineStart >= kHexLineWidth) {
                line += L"\\\r\n";
                lineStart = line.size();
                line += L"  ";
            }
        }
    }
    line += L"\r\n";
    return line;
}

int HexDigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

std::optional<uint32_t> ReadHexNumber(std::wstring_view digits) {
    // At most eight digits, so the shifts never overflow 32 bits.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (wchar_t c : digits) {
        int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}
