/*
 * Reads the fixed version record of an executable through the version API and returns its major,
 * minor and revision. Each failure throws AppError with source "Plexor" and the system's text for
 * the error code.
 */
#include "ProgramVersion.h"

#include "AppError.h"
#include "SystemText.h"

#include <windows.h>

#include <vector>

namespace {

[[noreturn]] void RaiseVersionFailure(DWORD code) {
    // A failing call can leave the last error at ERROR_SUCCESS; it is replaced so that the raised
    // error is not 0.
    if (code == ERROR_SUCCESS) code = ERROR_RESOURCE_TYPE_NOT_FOUND;
    throw AppError(static_cast<long>(code), L"Plexor", SystemErrorText(code));
}

}  // namespace

ProgramVersion FileVersionOf(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) RaiseVersionFailure(GetLastError());
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) RaiseVersionFailure(GetLastError());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // "\\" names the root block, which holds VS_FIXEDFILEINFO; checking length keeps a short block
    // from being read past its end.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO))
        RaiseVersionFailure(ERROR_RESOURCE_TYPE_NOT_FOUND);
    // FILEVERSION major, minor, 0, revision.
    return {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionLS)};
}

ProgramVersion OwnProgramVersion() { return FileVersionOf(ModulePath(nullptr)); }

// For example FILEVERSION 2,5,0,17 gives MS 0x00020005 and LS 0x00000011, so the text is "2.5.17":
// the third field is not part of ProgramVersion.
std::wstring VersionText(const ProgramVersion& version) {
    return std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L"." +
           std::to_wstring(version.revision);
}
