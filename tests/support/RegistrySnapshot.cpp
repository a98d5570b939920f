/*
 * Copies a registry subtree into a map of key paths to value maps and compares two such maps, so a
 * test can check that the user's classes key ends as it began. Difference reports only from a's
 * side, so UserClassesAsBefore calls it both ways.
 */
#include "RegistrySnapshot.h"

#include "ScopedHandle.h"

namespace {

void SnapshotInto(HKEY parent, const std::wstring& path, RegistrySnapshot& snapshot) {
    RegKey key;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) return;
    // The key gets an entry even when it has no values, so an empty key still counts as present.
    auto& values = snapshot[path];
    wchar_t name[512];
    BYTE data[4096];
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = 512, dataSize = sizeof data, type = 0;
        if (RegEnumValueW(key.Get(), i, name, &nameLength, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
        // The value's type number and its data bytes, read as wide characters, form one string; a
        // REG_SZ becomes "1:" followed by its text and its terminating NUL.
        values[std::wstring(name, nameLength)] =
            std::to_wstring(type) + L":" + std::wstring(reinterpret_cast<wchar_t*>(data), dataSize / sizeof(wchar_t));
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = 512;
        if (RegEnumKeyExW(key.Get(), i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // Subkeys are reopened from the original parent with the full path, so every map key is a
        // path relative to that root.
        SnapshotInto(parent, path + L"\\" + std::wstring(name, nameLength), snapshot);
    }
}

}  // namespace

std::string Difference(const RegistrySnapshot& a, const RegistrySnapshot& b) {
    std::wstring text;
    for (const auto& [key, values] : a) {
        auto other = b.find(key);
        if (other == b.end())
            text += L"  key " + key + L"\n";
        else if (other->second != values)
            text += L"  values of " + key + L"\n";
    }
    return std::string(text.begin(), text.end());
}

RegistrySnapshot Snapshot(HKEY root, const std::wstring& path) {
    RegistrySnapshot snapshot;
    SnapshotInto(root, path, snapshot);
    return snapshot;
}

std::wstring TextValue(HKEY root, const std::wstring& key, const wchar_t* name) {
    wchar_t data[1024] = {};
    DWORD size = sizeof data;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return data;
}

bool KeyExists(HKEY root, const std::wstring& key) {
    RegKey opened;
    return RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Receive()) == ERROR_SUCCESS;
}

RegistrySnapshot UserClassesSnapshot() {
    RegKey classes;
    // Creating the key first means the before snapshot already holds its entry, so a test run
    // where it was absent is not seen as leaving it behind.
    RegCreateKeyExW(HKEY_CURRENT_USER, kUserClasses, 0, nullptr, 0, KEY_READ, nullptr, classes.Receive(), nullptr);
    return Snapshot(HKEY_CURRENT_USER, kUserClasses);
}

testing::AssertionResult UserClassesAsBefore(const RegistrySnapshot& before) {
    const RegistrySnapshot after = Snapshot(HKEY_CURRENT_USER, kUserClasses);
    if (after == before) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "left behind:\n" << Difference(after, before) << "taken away:\n"
                                       << Difference(before, after);
}
