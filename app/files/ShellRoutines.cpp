/*
 * Thin shell and COM helpers: a special folder's path, creating a folder with its parents, GUID
 * text, and common-control set-up. ShellFolderPath runs its lookup through RunReported with an
 * empty string as the fallback result.
 */
#include "ShellRoutines.h"

#include "FailureReport.h"
#include "PathRoutines.h"

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>

#include <cwchar>

std::wstring ShellFolderPath(int csidl) {
    return RunReported({L"FO_SpecialfolderGet", ModuleKind::Module, L"FO_mod"}, std::wstring(), [&] {
        LPITEMIDLIST pidl = nullptr;
        // No location for the CSIDL yields an empty path.
        if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return std::wstring();
        wchar_t buffer[512] = {};
        BOOL found = SHGetPathFromIDListW(pidl, buffer);
        // The item list from SHGetSpecialFolderLocation is freed with CoTaskMemFree after the path
        // is read.
        CoTaskMemFree(pidl);
        return found ? std::wstring(buffer) : std::wstring();
    });
}

long CreateFolderPath(const std::wstring& path) {
    return SHCreateDirectoryExW(nullptr, AddBackslash(path).c_str(), nullptr);
}

std::wstring NewGuidString() {
    GUID guid;
    if (FAILED(CoCreateGuid(&guid))) return std::wstring();
    // 8 + 4 + 4 + 8 × 2 = 32 hex digits, plus the terminator.
    wchar_t text[33];
    swprintf(text, 33, L"%08lX%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3,
             guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
             guid.Data4[6], guid.Data4[7]);
    return text;
}

bool InitialiseCommonControls() {
    // List views (the icon list), tab controls and tooltips (the exit dialog) and the
    // extended combo boxes.
    INITCOMMONCONTROLSEX init = {sizeof(INITCOMMONCONTROLSEX),
                                 ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_USEREX_CLASSES};
    return InitCommonControlsEx(&init) != FALSE;
}

void EndCommonControls() {
    // Only the error mode changes; SEM_NOGPFAULTERRORBOX stops the system fault box.
    SetErrorMode(SEM_NOGPFAULTERRORBOX);
}
