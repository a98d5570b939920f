/*
 * Finds shell32.dll in the system folder and reads its fixed version block to get the major
 * version. Any step that fails gives no version at all. RecordSizeForShell maps a major version to
 * the record size that generation accepts.
 */
#include "ShellVersion.h"

#include "SystemText.h"

#include <string>
#include <vector>

std::optional<unsigned> Shell32MajorVersion() {
    const std::wstring path = SystemFolderFile(L"shell32.dll");
    if (path.empty()) return std::nullopt;

    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return std::nullopt;
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return std::nullopt;

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedLength = 0;
    if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedLength) ||
        fixed == nullptr || fixedLength < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    // The major version is the high word of dwFileVersionMS, so 0x00060001 gives 6, which
    // RecordSizeForShell maps to the newest record.
    return HIWORD(fixed->dwFileVersionMS);
}

DWORD RecordSizeForShell(unsigned majorVersion) {
    if (majorVersion > 5) return kRecordSizeShell6;
    if (majorVersion == 5) return kRecordSizeShell5;
    return kRecordSizeShell4;
}
