/*
 * Converts registry key paths between text and a root handle plus subkey, and checks key names and
 * containment. ParseKeyPath and RootKeyName use the same root table, so a root parsed from either
 * its long name or its abbreviation prints back under its long name. IsSameOrBelow compares
 * subkeys ordinally without regard to case, and IsKeyName checks a single name segment.
 */
#include "RegistryPath.h"

#include <algorithm>

namespace {

struct RootKey {
    HKEY handle;
    const wchar_t* name;
    const wchar_t* abbreviation;
};

// Every name and abbreviation here is uppercase ASCII, which lets SameAsciiName upper-case only
// the input side.
const RootKey kRootKeys[] = {
    {HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT", L"HKCR"},
    {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", L"HKCU"},
    {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE", L"HKLM"},
    {HKEY_USERS, L"HKEY_USERS", L"HKUS"},
    {HKEY_PERFORMANCE_DATA, L"HKEY_PERFORMANCE_DATA", L"HKPD"},
    {HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG", L"HKCC"},
    {HKEY_DYN_DATA, L"HKEY_DYN_DATA", L"HKDD"},
};

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameAsciiName(std::wstring_view text, std::wstring_view name) {
    if (text.size() != name.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a to z are folded, so a character outside ASCII never matches a table entry.
        if (AsciiUpper(text[i]) != name[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<RegistryKeyPath> ParseKeyPath(std::wstring_view fullPath) {
    size_t slash = fullPath.find(L'\\');
    // With no backslash, substr(0, npos) keeps the whole text, so "HKCU" alone names the root with
    // an empty subkey.
    std::wstring_view rootName = fullPath.substr(0, slash);
    for (const RootKey& root : kRootKeys) {
        if (SameAsciiName(rootName, root.name) || SameAsciiName(rootName, root.abbreviation)) {
            RegistryKeyPath key{root.handle, {}};
            // A trailing backslash, as in "HKCU\", leaves an empty subkey, the same as the root
            // itself.
            if (slash != std::wstring_view::npos) key.subkey = fullPath.substr(slash + 1);
            return key;
        }
    }
    return std::nullopt;
}

std::wstring RootKeyName(HKEY root) {
    for (const RootKey& key : kRootKeys) {
        if (key.handle == root) return key.name;
    }
    return {};
}

std::wstring FullKeyPath(const RegistryKeyPath& key) {
    std::wstring path = RootKeyName(key.root);
    if (!key.subkey.empty()) path += L'\\' + key.subkey;
    return path;
}

bool IsKeyName(const std::wstring& text) {
    if (text.empty() || text.size() > 255) return false;
    return std::none_of(text.begin(), text.end(), [](wchar_t c) { return c == L'\\' || c < L' '; });
}

bool IsSameOrBelow(const RegistryKeyPath& key, const RegistryKeyPath& top) {
    if (key.root != top.root) return false;
    if (top.subkey.empty()) return true;
    if (key.subkey.size() < top.subkey.size()) return false;
    // The character right after top's length must be a backslash. With top "Software\App", key
    // "Software\AppX" fails here, while "Software\App\Sub" goes on to the compare.
    if (key.subkey.size() > top.subkey.size() && key.subkey[top.subkey.size()] != L'\\') return false;
    // Only key's first top.subkey.size() characters are compared, and the TRUE argument ignores
    // case.
    return CompareStringOrdinal(key.subkey.c_str(), static_cast<int>(top.subkey.size()), top.subkey.c_str(),
                                static_cast<int>(top.subkey.size()), TRUE) == CSTR_EQUAL;
}
