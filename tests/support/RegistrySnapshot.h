#pragma once
// The registry as the registration tests see it: every key below a root with its values,
// compared before and after, and single values read as text.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

// Key path -> (value name -> type and data as text).
using RegistrySnapshot = std::map<std::wstring, std::map<std::wstring, std::wstring>>;

RegistrySnapshot Snapshot(HKEY root, const std::wstring& path);
// Keys and values in one snapshot and not (or different) in the other, for a failure message.
std::string Difference(const RegistrySnapshot& a, const RegistrySnapshot& b);

// The text of a REG_SZ value; "<missing>" when there is none.
std::wstring TextValue(HKEY root, const std::wstring& key, const wchar_t* name = nullptr);
bool KeyExists(HKEY root, const std::wstring& key);

// The current user's classes key below HKEY_CURRENT_USER (every Windows has it; a fresh
// Wine prefix may not yet, so it is created), and a snapshot of it.
inline constexpr wchar_t kUserClasses[] = L"Software\\Classes";
RegistrySnapshot UserClassesSnapshot();

// Whether the user's classes key is again as before was taken; on failure it names what
// was left behind and what was taken away.
testing::AssertionResult UserClassesAsBefore(const RegistrySnapshot& before);
