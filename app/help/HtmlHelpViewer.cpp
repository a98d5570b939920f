#include "HtmlHelpViewer.h"

#include "AppError.h"

namespace {

using HtmlHelpEntry = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);

constexpr long kDllLoadError = 48;

std::wstring ViewerLibraryPath() {
    wchar_t folder[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"hhctrl.ocx";
    return std::wstring(folder, length) + L"\\hhctrl.ocx";
}

HtmlHelpEntry LoadViewer() {
    // Never freed: see the header.
    HMODULE library = LoadLibraryW(ViewerLibraryPath().c_str());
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
