/*
 * Turns a file's last-write time into local short-date text; any failed step gives empty text.
 */
#include "FileDate.h"

#include <windows.h>

std::wstring FileDateText(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return {};
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&data.ftLastWriteTime, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return {};
    wchar_t text[80] = {};
    const int length = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, text, 80);
    // length counts the terminating null, which is dropped; 0 means failure and gives empty text.
    return length > 0 ? std::wstring(text, static_cast<size_t>(length - 1)) : std::wstring();
}
