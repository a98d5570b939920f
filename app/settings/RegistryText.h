#pragma once
// The REGEDIT4 text format piece by piece: how value names, texts, numbers and bytes are
// written and read back. A REGEDIT4 file is text in the system's ANSI code page.
//
// Value lines below a key line "[HKEY_CURRENT_USER\Software\...]":
//   @=...              the key's default value
//   "name"=...         a named value; "\" and the quote inside are written \\ and \"
//   ...="text"         REG_SZ holding the text and its closing NUL
//   ...=dword:0000002A REG_DWORD, eight hexadecimal digits
//   ...=hex:01,02      REG_BINARY
//   ...=hex(7):41,00   any other type, given as a hexadecimal number, and text that cannot
//                      be written as a quoted text: the data's bytes exactly as the registry
//                      holds them, so text types carry their UTF-16 bytes
//   ...=-              (read only) deletes the value
// A byte list goes on over several lines: a line ending in "\" continues on the next.
#include "RegistryValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// True when the text survives the way into the ANSI code page and back unchanged.
bool FitsAnsiCodePage(std::wstring_view text);
// The text in the ANSI code page; characters that do not fit become the code page's default.
std::string ToAnsiCodePage(std::wstring_view text);
// The text of bytes in the ANSI code page; nothing when they are no text in it.
std::optional<std::wstring> FromAnsiCodePage(std::string_view bytes);

// True when a value name can stand in a value line: it fits the ANSI code page and holds
// no line break and no NUL.
bool CanWriteName(std::wstring_view name);

// The text between double quotes, with "\" and the quote escaped.
std::wstring QuotedText(std::wstring_view text);
// Reads the quoted text that begins at line[pos] (a double quote). \\ and \" stand for
// "\" and the quote; any other backslash is itself. On success pos is just behind the
// closing quote; nothing when there is none.
std::optional<std::wstring> ReadQuotedText(std::wstring_view line, size_t& pos);

// REG_SZ data of a text: its UTF-16 characters and the closing NUL.
RegBytes TextData(std::wstring_view text);

// The value line (or lines) of one value, ending in CR LF. An empty name is the default
// value; the name must pass CanWriteName.
std::wstring ValueLine(std::wstring_view name, DWORD type, const RegBytes& data);

// Value of a hexadecimal digit; -1 for any other character.
int HexDigitValue(wchar_t c);
// A hexadecimal number of 1 to 8 digits; nothing for anything else.
std::optional<uint32_t> ReadHexNumber(std::wstring_view digits);
