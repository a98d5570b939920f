/*
 * Turns Win32 error codes into one-line texts and finds module paths: the running executable, the
 * module this code is linked into, and files of the system folder. ModulePath grows its buffer
 * until the path fits, and ProgramFolder and ProgramName build on it.
 */
#include "SystemText.h"

#include "PathRoutines.h"

DWORD SystemErrorText(DWORD code, std::wstring& text) {
    wchar_t buffer[256] = {};
    // stored is the count of characters written, 0 when the call fails, so assign takes exactly
    // the written text.
    DWORD stored = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  code, 0, buffer, 256, nullptr);
    text.assign(buffer, stored);
    // The system ends its texts with a line break, which would split a failure report.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    // The return value stays 0 here, so a caller can tell the fallback text from a real one.
    if (text.empty()) text = L"No such error";
    return stored;
}

std::wstring SystemErrorText(DWORD code) {
    std::wstring text;
    SystemErrorText(code, text);
    return text;
}

std::wstring ModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        // A cut path returns the full buffer size, so only n below it means the path fit. A
        // 300-character path in 260 gives 260, and the buffer is doubled to 520. A failure returns
        // 0 and an empty path.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}


std::wstring SystemFolderFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A result of MAX_PATH or more means the folder did not fit.
    if (length == 0 || length >= MAX_PATH) return {};
    return AddBackslash(std::wstring(folder, length)) + name;
}

std::wstring ProgramFolder() { return AddBackslash(PathFolderPart(ModulePath(nullptr))); }

std::wstring ProgramName() {
    HMODULE self = nullptr;
    // The address of ProgramName lies in the module this code is linked into. If the call fails,
    // self stays nullptr and the executable's name is used.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ProgramName), &self);
    return FileBaseName(PathFilePart(ModulePath(self)));
}
