#include "HtmlHelpViewer.h"

#include "AppError.h"
#include "SystemText.h"

namespace {

using HtmlHelpEntry = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);

constexpr long kDllLoadError = 48;

HtmlHelpEntry LoadViewer() {
    // Never freed: see the header.
    // Only from the system folder: a bare name would be searched for beside the program
    // and in the current folder first.
    const std::wstring path = SystemFolderFile(L"hhctrl.ocx");
    HMODULE library = path.empty() ? nullptr : LoadLibraryW(path.c_str());
    FARPROC entry = library ? GetProcAddress(library, "HtmlHelpW") : nullptr;
    if (!entry) throw AppError(kDllLoadError, L"Plexor", L"Error in loading DLL");
    return reinterpret_cast<HtmlHelpEntry>(entry);
}

}  // namespace

HWND CallHtmlHelp(HWND caller, const std::wstring& file, UINT command, DWORD_PTR data) {
    // Loaded once; a load that failed is tried again at the next call.
    static const HtmlHelpEntry entry = LoadViewer();
    return entry(caller, file.c_str(), command, data);
}
