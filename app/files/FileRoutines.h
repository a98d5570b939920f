#pragma once
// Listing the plain files of a folder, folder tests, and the runtime file error numbers
// the program reports for failed file operations.
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

struct PlainFile {
    std::wstring name;
    uint64_t size = 0;
};

// Files a normal directory listing returns for the pattern: no folders, no hidden or
// system files, in listing order.
std::vector<PlainFile> ListPlainFiles(const std::wstring& pattern);

// Runtime error number for a Win32 error of a file operation: 52 bad file name,
// 53 file not found, 58 file already exists, 61 disk full, 70 permission denied,
// 75 path/file access error, 76 path not found; other codes are kept.
long RuntimeFileError(DWORD win32Error);

bool FolderExists(const std::wstring& path);

// True for a full path of its own: a drive letter with its root ("C:\...") or a network
// share ("\\server\share..."). An empty path, "\" or a relative path would stand for the
// root of the current drive or for the current folder.
bool IsFullPath(const std::wstring& path);

// The form of a full path that is not bound to MAX_PATH characters: "\\?\C:\..." or
// "\\?\UNC\server\share\..."; a path already in that form, or not a full path, is
// returned unchanged.
std::wstring LongPathForm(const std::wstring& path);
