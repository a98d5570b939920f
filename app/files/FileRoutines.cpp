#include "FileRoutines.h"

#include "ScopedHandle.h"

namespace {

constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

uint64_t SizeOf(const WIN32_FIND_DATAW& data) {
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

std::vector<PlainFile> ListPlainFiles(const std::wstring& pattern) {
    std::vector<PlainFile> files;
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileW(pattern.c_str(), &data));
    if (!find) return files;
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
    default: return static_cast<long>(win32Error);
    }
}

bool FolderExists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
