/*
 * Finds stored settings whose registry type or text their readers cannot use, and builds the
 * start-up warning that lists them. Each Form pairs a key below a home with one value name, or
 * with every value of that key, and a test of the text. Check opens the key read-only, reads each
 * value through TextOf and lets Damaged judge it. DamagedSettings runs the program forms, then the
 * password forms below the installation key named by the program key's "Key" value, then the
 * system forms; nothing is ever written.
 */
#include "DamagedSettings.h"

#include "BooleanText.h"
#include "LanguageStrings.h"
#include "MessageBoxSeam.h"
#include "NumberText.h"
#include "RegistryPath.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kDamagedText = 150;     // "... their defaults are used:"
constexpr int kDamagedCaption = 151;  // "Damaged settings"
constexpr int32_t kDesktopLimit = 1024;

// The forms the settings are stored in; each judges a text.
bool AnyText(const std::wstring&) { return true; }
bool YesNo(const std::wstring& text) { return YesNoOf(text).has_value(); }
bool Number(const std::wstring& text) { return WholeNumberOf(text).has_value(); }

// Whether the text is a whole number, as WholeNumberOf reads it, inside the closed range lowest to
// highest.
bool NumberIn(const std::wstring& text, int32_t lowest, int32_t highest) {
    std::optional<int32_t> number = WholeNumberOf(text);
    return number && *number >= lowest && *number <= highest;
}

// Count must be 1 to kDesktopLimit; 0 or 1025 is damaged.
bool DesktopCount(const std::wstring& text) { return NumberIn(text, 1, kDesktopLimit); }

// Two numbers with a separator between them, each within its range.
bool NumbersSeparated(const std::wstring& text, wchar_t separator, int32_t lowest, int32_t highest, size_t count) {
    // Each field but the last ends at the next separator; the last runs to the end of the text.
    // For "1,39" and count 2: field 0 is "1", start moves to 2, field 1 is "39". A missing
    // separator fails at once.
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t end = i + 1 == count ? text.size() : text.find(separator, start);
        if (end == std::wstring::npos || !NumberIn(text.substr(start, end - start), lowest, highest)) return false;
        start = end + 1;
    }
    return true;
}

// "modifier,key" as list indexes.
bool Hotkey(const std::wstring& text) { return NumbersSeparated(text, L',', 0, 255, 2); }
// Width and height, as "1024x768", each 1 to 65535.
bool Resolution(const std::wstring& text) { return NumbersSeparated(text, L'x', 1, 65535, 2); }
bool ColorDepth(const std::wstring& text) {
    std::optional<int32_t> depth = WholeNumberOf(text);
    return depth && (*depth == 1 || *depth == 2 || *depth == 4 || *depth == 8 || *depth == 15 || *depth == 16 ||
                     *depth == 24 || *depth == 32);
}
// Red, green and blue as "58 110 165", each 0 to 255.
bool Colour(const std::wstring& text) { return NumbersSeparated(text, L' ', 0, 255, 3); }
// The installation key names the key of the passwords.
bool KeyName(const std::wstring& text) { return IsKeyName(text); }

// One stored setting and the test its non-empty text must pass.
struct Form {
    const wchar_t* key;  // below the home; "" for the home itself
    const wchar_t* name; // nullptr: every value of the key (one per desktop)
    bool (*usable)(const std::wstring&);
};

const Form kProgramSettings[] = {
    {L"", L"ShowSplash", AnyText},
    {L"", L"UseIcons", AnyText},
    {L"", L"ClassicTrayIcon", YesNo},
    {L"", L"Key", KeyName},
    {L"", L"PinHotkey", Hotkey},
    {L"Desktop", L"Count", DesktopCount},
    {L"Wallpaper", nullptr, AnyText},
    {L"Resolution", nullptr, Resolution},
    {L"ColorDepth", nullptr, ColorDepth},
    {L"Name", nullptr, AnyText},
    {L"ShowNames", nullptr, YesNo},
    {L"hasHotkey", nullptr, YesNo},
    {L"Hotkey", nullptr, Hotkey},
    {L"hasMoveHotkey", nullptr, YesNo},
    {L"MoveHotkey", nullptr, Hotkey},
    {L"MultiLang", L"LangId", Number},
    {L"MultiLang", L"LangName", AnyText},
    {L"MultiLang", L"ShowDialog", YesNo},
};
const Form kPasswordSettings[] = {
    {L"HPD", nullptr, YesNo},
    {L"MPD", nullptr, AnyText},
};
const Form kSystemSettings[] = {
    {L"Control Panel\\Desktop", L"Wallpaper", AnyText},
    {L"Control Panel\\Colors", L"Background", Colour},
};

// What a value holds as far as a reader is concerned.
struct StoredText {
    // Absent: no such value; NotText: a type no reader takes as text, or a DWORD that could not be
    // read; Malformed: a string value whose bytes are no usable text.
    enum class Kind { Absent, Text, Malformed, NotText } kind = Kind::Absent;
    std::wstring text;  // for Text: the text, a REG_DWORD as its decimal number
};

StoredText TextOf(HKEY key, const std::wstring& name) {
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks for type and size only; any failure here, such as a missing value,
    // counts as absent.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return {StoredText::Kind::Absent, {}};
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD number = 0;
        DWORD got = sizeof(number);
        if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &got) !=
            ERROR_SUCCESS)
            return {StoredText::Kind::NotText, {}};
        // The DWORD is read as signed, so all bits set gives "-1"; a REG_DWORD of any other size
        // falls through to NotText below.
        return {StoredText::Kind::Text, std::to_wstring(static_cast<int32_t>(number))};
    }
    // Anything but text has no text form a reader could use.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return {StoredText::Kind::NotText, {}};
    // Text of an odd number of bytes, without its end, holding a NUL or control
    // characters is no text a setting of a form could have.
    if (size % sizeof(wchar_t) != 0) return {StoredText::Kind::Malformed, {}};
    // The size is in bytes and includes the stored terminating NUL; "abc" takes 8 bytes, four
    // characters, the last of which is dropped below.
    std::wstring text(size / sizeof(wchar_t), L'\0');
    DWORD got = size;
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &got) !=
        ERROR_SUCCESS)
        return {StoredText::Kind::Malformed, {}};
    // A string value of zero bytes is the empty text.
    if (text.empty()) return {StoredText::Kind::Text, {}};
    if (text.back() != L'\0') return {StoredText::Kind::Malformed, {}};
    text.pop_back();
    if (std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < L' ' && c != L'\t'; }))
        return {StoredText::Kind::Malformed, {}};
    return {StoredText::Kind::Text, text};
}

// Absent and empty values are the default itself; free text takes any text.
bool Damaged(HKEY key, const std::wstring& name, bool (*usable)(const std::wstring&)) {
    // Absent and empty are never damaged, a non-text type always is, and malformed text is damaged
    // only for forms that do not take free text.
    const StoredText stored = TextOf(key, name);
    switch (stored.kind) {
    case StoredText::Kind::Absent: return false;
    case StoredText::Kind::NotText: return true;
    case StoredText::Kind::Malformed: return usable != AnyText;
    case StoredText::Kind::Text: return !stored.text.empty() && !usable(stored.text);
    }
    return false;
}

// Names of the key's values in enumeration order; enumeration stops at the first index that does
// not return success.
std::vector<std::wstring> ValueNames(HKEY key) {
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

void Check(const std::wstring& home, const std::wstring& shownHome, const Form& form,
           std::vector<std::wstring>& damaged) {
    // An empty home (the system settings) uses the form's key alone; an empty form key means the
    // home itself.
    const std::wstring path = *form.key ? (home.empty() ? form.key : home + L"\\" + form.key) : home;
    HKEY key = nullptr;
    // A key that cannot be opened holds no value to judge, so nothing is named.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
    // Names are shown below shownHome: "Desktop" and "Count" give "Desktop\Count".
    const std::wstring shownKey = *form.key ? shownHome + form.key + L"\\" : shownHome;
    std::vector<std::wstring> names = form.name ? std::vector<std::wstring>{form.name} : ValueNames(key);
    for (const std::wstring& name : names)
        if (Damaged(key, name, form.usable)) damaged.push_back(shownKey + name);
    RegCloseKey(key);
}

// The installation key name from the program key's "Key" value, or empty when the key, the value
// or its text is unusable; empty skips the password forms.
std::wstring InstallationKey(const std::wstring& appKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, appKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    const StoredText stored = TextOf(key, L"Key");
    RegCloseKey(key);
    return stored.kind == StoredText::Kind::Text && KeyName(stored.text) ? stored.text : std::wstring();
}

}  // namespace

std::vector<std::wstring> DamagedSettings(const std::wstring& appKey, const std::wstring& installationKeyParent) {
    std::vector<std::wstring> damaged;
    for (const Form& form : kProgramSettings) Check(appKey, L"", form, damaged);
    const std::wstring installationKey = InstallationKey(appKey);
    if (!installationKey.empty())
        for (const Form& form : kPasswordSettings) Check(installationKeyParent + installationKey, L"", form, damaged);
    // System settings are read from paths directly below HKEY_CURRENT_USER.
    for (const Form& form : kSystemSettings) Check(L"", L"", form, damaged);
    return damaged;
}

std::wstring DamagedSettingsText(const std::vector<std::wstring>& names) {
    std::wstring text = LanguageText(kDamagedText);
    // Each name goes on its own CR LF line after the language text.
    for (const std::wstring& name : names) text += L"\r\n" + name;
    return text;
}

std::wstring DamagedSettingsCaption() { return LanguageText(kDamagedCaption); }

std::vector<std::wstring> DamagedSettingsFound(const std::wstring& appKey, const std::wstring& installationKeyParent) {
    try {
        return DamagedSettings(appKey, installationKeyParent);
    } catch (...) {
        // The check only informs; a start never fails for it.
        return {};
    }
}

void ReportDamagedSettings(const std::vector<std::wstring>& damaged) {
    if (!damaged.empty()) ShowMessageBox(DamagedSettingsText(damaged), DamagedSettingsCaption(), MB_OK | MB_ICONWARNING);
}
