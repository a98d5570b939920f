/*
 * Reads a file's fixed version info through the version API and raises each failure as an AppError
 * carrying the system error code. FileVersionOrZero catches only the codes that mean there is no
 * version resource. VersionText joins the three numbers.
 */
#include "ProgramVersion.h"

#include "AppError.h"
#include "SystemText.h"

#include <windows.h>

#include <vector>

namespace {

[[noreturn]] void RaiseVersionFailure(DWORD code) {
    // A failing call that left no error code still raises, as a missing resource type.
    if (code == ERROR_SUCCESS) code = ERROR_RESOURCE_TYPE_NOT_FOUND;
    throw AppError(static_cast<long>(code), ProgramName(), SystemErrorText(code));
}

// The codes the system gives for a readable file without a version resource.
bool MeansNoVersionResource(long code) {
    return code == ERROR_RESOURCE_DATA_NOT_FOUND || code == ERROR_RESOURCE_TYPE_NOT_FOUND ||
           code == ERROR_RESOURCE_NAME_NOT_FOUND;
}

}  // namespace

ProgramVersion FileVersionOf(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // A size of 0 means the file is unreadable or has no version resource; GetLastError tells
    // which.
    if (size == 0) RaiseVersionFailure(GetLastError());
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) RaiseVersionFailure(GetLastError());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The query "\\" asks for the root block, the VS_FIXEDFILEINFO. A missing or short block
    // counts as no version.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO))
        RaiseVersionFailure(ERROR_RESOURCE_TYPE_NOT_FOUND);
    // FILEVERSION major, minor, 0, revision.
    return {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionLS)};
}

ProgramVersion FileVersionOrZero(const std::wstring& path) {
    try {
        return FileVersionOf(path);
    } catch (const AppError& error) {
        // Only the three no-resource codes become 0.0.0; a missing file and every other code are
        // rethrown.
        if (MeansNoVersionResource(error.Number())) return {};
        throw;
    }
}

ProgramVersion OwnProgramVersion() { return FileVersionOf(ModulePath(nullptr)); }

std::wstring VersionText(const ProgramVersion& version) {
    return std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L"." +
           std::to_wstring(version.revision);
}
