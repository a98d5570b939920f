#pragma once
// The date a file was last written, as the user reads dates.
#include <string>

// The last-write date of the file at path in local time, in the user's short date format
// ("24.05.2024" for a German user); empty text when the file does not exist.
std::wstring FileDateText(const std::wstring& path);
