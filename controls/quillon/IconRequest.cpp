#include "IconRequest.h"

#include "PathRoutines.h"

#include <shellapi.h>

#include <algorithm>

namespace {

// Icon queries ask for the system image list index and, at type level, the icon of a
// type the file need not exist for. The shell refuses a query that also asks for the
// executable type, so no set here does.
constexpr UINT kItemIcon = SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_DISPLAYNAME | SHGFI_SHELLICONSIZE;
constexpr UINT kTypeIcon = SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_USEFILEATTRIBUTES;

constexpr ShellQueryFlags kItemFlags{kItemIcon, kItemIcon | SHGFI_SMALLICON, kItemIcon};
constexpr ShellQueryFlags kTypeFlags{kTypeIcon, kTypeIcon | SHGFI_SMALLICON, kTypeIcon | SHGFI_SHELLICONSIZE};
constexpr ShellQueryFlags kOpenItemFlags{kItemIcon | SHGFI_OPENICON, kItemIcon | SHGFI_SMALLICON | SHGFI_OPENICON,
                                         kItemIcon | SHGFI_OPENICON};
constexpr ShellQueryFlags kOpenTypeFlags{kTypeIcon | SHGFI_OPENICON, kTypeIcon | SHGFI_SMALLICON | SHGFI_OPENICON,
                                         kTypeIcon | SHGFI_SHELLICONSIZE | SHGFI_OPENICON};

constexpr wchar_t kOpenPrefix[] = L"open_";

std::wstring TypeName(const std::wstring& path) { return L"a." + KeyExtension(path); }

}  // namespace

std::wstring LoweredPath(const std::wstring& path) {
    std::wstring lowered = path;
    if (!lowered.empty()) CharLowerBuffW(lowered.data(), static_cast<DWORD>(lowered.size()));
    return lowered;
}

bool IsBlankPath(const std::wstring& path) {
    return std::all_of(path.begin(), path.end(), [](wchar_t c) { return c == L' '; });
}

std::wstring KeyExtension(const std::wstring& path) { return FileExtension(PathFilePart(path)); }

bool HasOwnIcon(const std::wstring& extension) {
    static const wchar_t* const kOwnIconTypes[] = {L"exe", L"pif", L"lnk", L"ico", L"cur", L"bmp"};
    if (extension.empty()) return true;
    return std::any_of(std::begin(kOwnIconTypes), std::end(kOwnIconTypes),
                       [&](const wchar_t* type) { return extension == type; });
}

IconRequest RequestFor(IconMethod method, PathKind kind, const std::wstring& loweredPath) {
    const bool driveOrFolder = kind == PathKind::Drive || kind == PathKind::Folder;
    if (method == IconMethod::OpenState) {
        if (driveOrFolder) return {kOpenPrefix + loweredPath, loweredPath, kOpenItemFlags};
        const std::wstring type = TypeName(loweredPath);
        // Types with icons of their own are asked for by their plain type name.
        const std::wstring query = HasOwnIcon(KeyExtension(loweredPath)) ? type : kOpenPrefix + type;
        return {kOpenPrefix + type, query, kOpenTypeFlags};
    }
    const bool itemOfItsOwn = driveOrFolder || (method == IconMethod::PerFile && kind == PathKind::ExistingFile);
    if (itemOfItsOwn) return {loweredPath, loweredPath, kItemFlags};
    const std::wstring type = TypeName(loweredPath);
    return {type, type, kTypeFlags};
}
