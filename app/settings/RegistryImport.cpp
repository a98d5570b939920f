// Registry::ImportFromReg: a REGEDIT4 file read completely, then applied.
#include "Registry.h"

#include "AppError.h"
#include "ScopedHandle.h"
#include "SystemText.h"

namespace {

// The size limit is 64 MiB. It keeps the byte count within the DWORD that one ReadFile call takes
// and bounds the memory one import can claim.
constexpr LONGLONG kLargestFile = 64LL * 1024 * 1024;

// Each read failure becomes an AppError with the Win32 code, ProgramName() + ".Reg_cls" as its
// source, and the path before the message text.
[[noreturn]] void RaiseForFile(LONG code, const std::wstring& path, const std::wstring& what) {
    throw AppError(code, ProgramName() + L".Reg_cls", path + L": " + what);
}

std::string WholeFile(const std::wstring& path) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        LONG code = static_cast<LONG>(GetLastError());
        RaiseForFile(code, path, SystemErrorText(static_cast<DWORD>(code)));
    }
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.Get(), &size)) {
        LONG code = static_cast<LONG>(GetLastError());
        RaiseForFile(code, path, SystemErrorText(static_cast<DWORD>(code)));
    }
    if (size.QuadPart > kLargestFile)
        RaiseForFile(ERROR_FILE_TOO_LARGE, path, L"the file is larger than any registry text file this program reads");
    // The buffer is sized from the length reported at open time, so a file that grows afterwards
    // is read only up to that length.
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    // ReadFile may return fewer bytes than asked, so the loop reads until the buffer is full or a
    // read yields zero bytes.
    while (done < bytes.size()) {
        DWORD got = 0;
        DWORD wanted = static_cast<DWORD>(bytes.size() - done);
        if (!ReadFile(file.Get(), bytes.data() + done, wanted, &got, nullptr)) {
            LONG code = static_cast<LONG>(GetLastError());
            RaiseForFile(code, path, SystemErrorText(static_cast<DWORD>(code)));
        }
        if (got == 0) break;  // the file became shorter while it was read
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

// The whole file is parsed into a plan before any registry write, so a text error anywhere leaves
// the registry unchanged; only a failing registry call in ApplyRegistryPlan can stop an import
// part way. Every exception becomes a failed result instead of leaving the method.
RegistryResult Registry::ImportFromReg(const std::wstring& regFile, const ImportScope& scope) const {
    try {
        RegistryPlan plan = ParseRegistryFile(WholeFile(regFile), scope);
        ApplyRegistryPlan(plan);
        return {};
    } catch (...) {
        AppError error = CurrentExceptionAsError();
        return {false, error.Number(), error.Description()};
    }
}
