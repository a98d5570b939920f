#pragma once
// Full key paths of registry text files: a root key by its long name
// ("HKEY_CURRENT_USER") or its abbreviation ("HKCU"), then "\" and the path below it.
#include <windows.h>
#include <optional>
#include <string>
#include <string_view>

struct RegistryKeyPath {
    HKEY root = nullptr;
    std::wstring subkey;  // below the root; empty for the root itself
};

// Splits a full key path; root names compare without regard to case. Nothing when the
// text does not begin with a known root name.
std::optional<RegistryKeyPath> ParseKeyPath(std::wstring_view fullPath);

// The long name of a root key ("HKEY_CURRENT_USER"); empty for a handle that is no root.
std::wstring RootKeyName(HKEY root);

// Long root name, and "\" + subkey when there is one.
std::wstring FullKeyPath(const RegistryKeyPath& key);

// Whether key is top itself or lies below it: the same root key, and top's path equal to
// key's path or to a start of it that ends at a "\"; names compare without regard to case,
// as the registry compares them.
bool IsSameOrBelow(const RegistryKeyPath& key, const RegistryKeyPath& top);

// Whether the text can name one key below another: 1 to 255 characters, none of them "\"
// or a control character.
bool IsKeyName(const std::wstring& text);
