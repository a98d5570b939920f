/*
 * Wraps Win32 file calls: a filtered directory listing, runtime error numbers for Win32 errors,
 * folder and full-path tests, and the "\\?\" long form of full paths. LongPathForm converts only
 * what IsFullPath accepts.
 */
#include "FileRoutines.h"

#include "ScopedHandle.h"

#include <cwctype>

namespace {

// An entry with any of these attributes is skipped.
constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Joins the 32-bit halves: high 1 and low 5 give 4294967301 bytes.
uint64_t SizeOf(const WIN32_FIND_DATAW& data) {
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

std::vector<PlainFile> ListPlainFiles(const std::wstring& pattern) {
    std::vector<PlainFile> files;
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileW(pattern.c_str(), &data));
    if (!find) return files;
    // The first match is already in data, so the do-while looks at it before FindNextFileW; no
    // match gives an empty list.
    do {
        if (data.dwFileAttributes & kNotPlain) continue;
        files.push_back({data.cFileName, SizeOf(data)});
    } while (FindNextFileW(find.Get(), &data));
    return files;
}

long RuntimeFileError(DWORD win32Error) {
    switch (win32Error) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND: return 53;
    case ERROR_PATH_NOT_FOUND: return 76;
    case ERROR_ACCESS_DENIED: return 75;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return 70;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return 61;
    case ERROR_DIR_NOT_EMPTY: return 75;
    case ERROR_INVALID_NAME: return 52;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return 58;
    // Unlisted codes are kept, so the caller still sees the Win32 number.
    default: return static_cast<long>(win32Error);
    }
}

bool FolderExists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFullPath(const std::wstring& path) {
    if (path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) return true;
    // "\\server\share": two backslashes and a server name.
    return path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
}

std::wstring LongPathForm(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0 || !IsFullPath(path)) return path;
    // The long form is taken literally: "/", "." and ".." are resolved beforehand.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    // The first call gives the size with its terminator, the second the length without it; a
    // length not below needed makes the input come back unchanged.
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    // A trailing backslash the input had is put back after resolving.
    if (!path.empty() && path.back() == L'\\' && full.back() != L'\\') full.push_back(L'\\');
    // "\\server\share" becomes "\\?\UNC\server\share".
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
