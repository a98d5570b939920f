/*
 * Reads a registry key and everything below it into a RegistryTree, so that tests can compare a
 * tree before and after. ReadRegistryTree opens the top and hands it to ReadKey. ReadKey records
 * each value under its folded name, then recurses into each subkey with its path relative to the
 * top. Describe turns a tree into text for failure messages.
 */
#include "RegistryTree.h"

#include <sstream>
#include <vector>

namespace {

void ReadKey(HKEY key, const std::wstring& relativePath, RegistryTree& tree) {
    // The entry is made before any value is read, so a key with no values still appears in the
    // tree.
    RegistryTree::Values& values = tree.keys[FoldedName(relativePath)];
    for (DWORD index = 0;; ++index) {
        // Room for the longest value name the registry allows, 16383 characters, plus a NUL. The
        // first query only learns the data size.
        std::wstring name(16384, L'\0');
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD type = 0;
        DWORD size = 0;
        if (RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        name.resize(nameLength);
        RegBytes data(size);
        DWORD got = size;
        // The data is read in a second call. got may come back smaller, so the buffer is trimmed
        // to it.
        RegQueryValueExW(key, name.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(), &got);
        data.resize(got);
        values[FoldedName(name)] = {type, data};
    }
    // All subkey names are gathered before any is opened. 256 characters hold the longest key name
    // and its NUL.
    std::vector<std::wstring> subkeys;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.emplace_back(name, length);
    }
    for (const std::wstring& name : subkeys) {
        HKEY subkey;
        // A subkey that cannot be opened for reading is left out of the tree.
        if (RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, &subkey) != ERROR_SUCCESS) continue;
        ReadKey(subkey, relativePath.empty() ? name : relativePath + L"\\" + name, tree);
        RegCloseKey(subkey);
    }
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            narrow += static_cast<char>(c);
        } else {
            char escaped[12];
            snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            narrow += escaped;
        }
    }
    return narrow;
}

}  // namespace

RegistryTree ReadRegistryTree(HKEY root, const std::wstring& path) {
    RegistryTree tree;
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return tree;
    ReadKey(key, L"", tree);
    RegCloseKey(key);
    return tree;
}

std::wstring FoldedName(std::wstring name) {
    if (!name.empty()) CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

std::string Describe(const RegistryTree& tree) {
    std::ostringstream text;
    for (const auto& [path, values] : tree.keys) {
        text << "[" << Narrow(path) << "]\n";
        for (const auto& [name, value] : values) {
            text << "  \"" << Narrow(name) << "\" type " << value.first << ":";
            // Bytes print in hexadecimal without padding, and std::dec restores decimal for the
            // next value's type.
            for (BYTE b : value.second) text << " " << std::hex << static_cast<int>(b) << std::dec;
            text << "\n";
        }
    }
    return text.str();
}
