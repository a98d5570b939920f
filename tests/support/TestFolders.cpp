/*
 * Gives tests throwaway places named by a fresh GUID: a temp folder whose tree is deleted on
 * destruction, and a name for a key below HKEY_CURRENT_USER whose tree is deleted likewise.
 * FileReadForAMoment opens a file and starts a thread that sleeps and then closes it; its
 * destructor waits for that thread.
 */
#include "TestFolders.h"

#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::wstring UniqueName() {
    GUID guid;
    CoCreateGuid(&guid);
    wchar_t text[40];
    // The braced GUID text takes 38 characters plus the NUL, which fits the 40 given.
    StringFromGUID2(guid, text, 40);
    return text;
}

void DeleteTree(const std::wstring& folder) {
    std::wstring from = folder;
    if (!from.empty() && from.back() == L'\\') from.pop_back();
    // std::wstring already ends in one NUL, so the one pushed here makes the second.
    from.push_back(L'\0');  // SHFileOperation takes a double-NUL-terminated list
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

}  // namespace

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"hexaplane-test-" + UniqueName() + L"\\";
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { DeleteTree(path_); }

std::wstring TempFolder::WriteFile(const std::wstring& name, size_t size, char fill) const {
    std::wstring full = path_ + name;
    HANDLE file = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        std::vector<char> data(size, fill);
        DWORD written = 0;
        if (size) ::WriteFile(file, data.data(), static_cast<DWORD>(size), &written, nullptr);
        CloseHandle(file);
    }
    return full;
}

std::wstring TempFolder::Subfolder(const std::wstring& name) const {
    std::wstring full = path_ + name + L"\\";
    CreateDirectoryW(full.c_str(), nullptr);
    return full;
}

// The constructor only builds the name; it creates no key.
TempRegistryKey::TempRegistryKey() : path_(L"Software\\HexaplaneTests\\" + UniqueName()) {}

TempRegistryKey::~TempRegistryKey() { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

long long FileSizeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    // The two 32-bit halves join into one size; for example, high 1 and low 5 give 4294967301.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

FileReadForAMoment::FileReadForAMoment(const std::wstring& path, DWORD milliseconds)
    : file_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr)),
      milliseconds_(milliseconds) {
    if (file_ != INVALID_HANDLE_VALUE) closer_ = CreateThread(nullptr, 0, CloseLater, this, 0, nullptr);
}

FileReadForAMoment::~FileReadForAMoment() {
    if (closer_) {
        // Waiting first means the thread has closed file_ before the object it reads goes away;
        // without a thread, the destructor closes the file itself.
        WaitForSingleObject(closer_, INFINITE);
        CloseHandle(closer_);
    } else if (file_ != INVALID_HANDLE_VALUE) {
        CloseHandle(file_);
    }
}

DWORD WINAPI FileReadForAMoment::CloseLater(LPVOID self) {
    auto* reading = static_cast<FileReadForAMoment*>(self);
    Sleep(reading->milliseconds_);
    CloseHandle(reading->file_);
    return 0;
}
