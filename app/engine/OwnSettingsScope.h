#pragma once
// What a registry text import may change for the program: its own settings and nothing
// else of the user's (no key that starts programs, no other program's settings).
#include "EngineLocations.h"
#include "RegistryTextParser.h"

#include <string>

// The largest value data the program stores: a text of 32767 characters (the most an
// edit box takes, and the longest path Windows names) and its closing NUL, in UTF-16.
inline constexpr size_t kLargestSettingBytes = 32768 * sizeof(wchar_t);

// The program key and the installation key (the password settings), both below
// HKEY_CURRENT_USER and each with everything below it; values of at most
// kLargestSettingBytes. An installation key of another shape than the program makes
// ("{" + 32 hexadecimal digits + "}") is left out: it could name any key beside it.
ImportScope OwnSettingsImportScope(const EngineLocations& where, const std::wstring& installationKey);
