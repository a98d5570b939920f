#pragma once
// Everything a registry key tree holds, read into memory so that tests can compare two
// trees: every key below the top (by its path relative to the top, "" for the top
// itself) with the type and data of every value. Key and value names are kept in upper
// case, as the registry compares them without regard to case.
#include "RegistryValue.h"

#include <windows.h>
#include <map>
#include <string>
#include <utility>

struct RegistryTree {
    using Values = std::map<std::wstring, std::pair<DWORD, RegBytes>>;
    std::map<std::wstring, Values> keys;

    bool operator==(const RegistryTree&) const = default;
};

// The tree below root\path; no keys at all when the key does not exist.
RegistryTree ReadRegistryTree(HKEY root, const std::wstring& path);

// The name in upper case, as the registry compares names.
std::wstring FoldedName(std::wstring name);

// A readable account of a tree for failure messages.
std::string Describe(const RegistryTree& tree);
