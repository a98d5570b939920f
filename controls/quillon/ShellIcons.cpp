/*
 * Wraps SHGetFileInfoW for icon queries and sorts a path into drive, folder, existing file or
 * other using plain file-system calls. KindOfPath tests in a fixed order, so a drive root is
 * reported as a drive before its directory attribute is checked.
 */
#include "ShellIcons.h"

#include <shellapi.h>

#include <cwctype>

namespace {

// Accepts only "x:", "x:\" or "x:/" with a letter first. "c:\data" is not a drive spec and falls
// through to the folder test.
bool IsDriveSpec(const std::wstring& path) {
    const bool letterAndColon = path.size() >= 2 && std::iswalpha(path[0]) && path[1] == L':';
    if (!letterAndColon) return false;
    if (path.size() == 2) return true;
    return path.size() == 3 && (path[2] == L'\\' || path[2] == L'/');
}

bool DriveExists(const std::wstring& path) {
    if (!IsDriveSpec(path)) return false;
    // GetDriveTypeW needs a root ending in a backslash, so both "c:" and "c:/" become "c:\".
    const std::wstring root = path.substr(0, 2) + L"\\";
    const UINT type = GetDriveTypeW(root.c_str());
    return type != DRIVE_NO_ROOT_DIR && type != DRIVE_UNKNOWN;
}

DWORD AttributesOf(const std::wstring& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
}

}  // namespace

ShellIcon QueryShellIcon(const std::wstring& name, UINT flags) {
    SHFILEINFOW info{};
    // Every query passes FILE_ATTRIBUTE_NORMAL. The shell uses it only where the flags include
    // SHGFI_USEFILEATTRIBUTES, as the type-level queries do.
    const DWORD_PTR list = SHGetFileInfoW(name.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, flags);
    ShellIcon answer;
    answer.icon.Reset(info.hIcon);  // made by the query even when the shell gives no list
    if (!list) return answer;
    answer.systemList = reinterpret_cast<HIMAGELIST>(list);
    answer.index = info.iIcon;
    return answer;
}

int ShellIconSize() {
    SHFILEINFOW info{};
    // "." serves only to get the system image list that the shell icon size applies to.
    const DWORD_PTR list = SHGetFileInfoW(L".", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SHELLICONSIZE);
    int width = 0, height = 0;
    if (!list || !ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(list), &width, &height)) return -1;
    return width;
}

PathKind KindOfPath(const std::wstring& path, IconMethod method) {
    if (DriveExists(path)) return PathKind::Drive;
    const DWORD attributes = AttributesOf(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return PathKind::Folder;
    if (method == IconMethod::PerFile && attributes != INVALID_FILE_ATTRIBUTES) return PathKind::ExistingFile;
    return PathKind::Other;
}
