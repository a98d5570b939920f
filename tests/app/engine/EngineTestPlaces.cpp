/*
 * Gives engine tests throwaway registry and folder locations, plus helpers to read and write text
 * values under the current user's hive. EngineTestPlaces points the engine at a temporary key and
 * folders and empties the shared desktop model on construction. On destruction it empties the
 * model again before restoring the program's own locations. SystemBackgroundGuard captures the
 * wallpaper and desktop colour values when built and writes them back, or deletes them, when
 * destroyed.
 */
#include "EngineTestPlaces.h"

#include "Background.h"
#include "DesktopModel.h"

#include <vector>

// The first query only learns the size in bytes; the second reads into a buffer of that size.
// RRF_NOEXPAND keeps expandable strings as stored, and any failure yields "<absent>".
std::wstring ReadUserValue(const std::wstring& key, const std::wstring& name) {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                     nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return L"<absent>";
    // One extra zeroed wchar_t guarantees a terminator even when the stored data lacks one.
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                     nullptr, data.data(), &bytes) != ERROR_SUCCESS)
        return L"<absent>";
    return data.data();
}

// The byte count includes the terminating null, and RegSetKeyValueW creates the key if it does not
// exist yet.
void WriteUserValue(const std::wstring& key, const std::wstring& name, const std::wstring& data) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, data.c_str(),
                    static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

// Opens the key read-only only to learn that it exists, closing it at once.
bool UserKeyExists(const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

EngineTestPlaces::EngineTestPlaces() {
    locations_.appKey = registry_.Path() + L"\\Brannock\\Plexor";
    locations_.installationKeyParent = registry_.Path() + L"\\CurrentVersion\\";
    locations_.storeRoot = appData_.Path() + L"Plexor\\";
    // The folder path ends in a separator; the engine's desktop folder is given without it.
    std::wstring desktop = desktop_.Path();
    desktop.pop_back();
    locations_.desktopFolder = desktop;
    // The engine is redirected before the model is reset, so nothing a previous test left in the
    // model reaches these places.
    UseEngineLocations(locations_);
    TheDesktopModel() = DesktopModel();
}

// Reverses the constructor: the model is emptied first, then the program's real locations are
// restored.
EngineTestPlaces::~EngineTestPlaces() {
    TheDesktopModel() = DesktopModel();
    UseEngineLocations(ProgramEngineLocations());
}

// An empty subkey reads a value directly under the program key.
std::wstring EngineTestPlaces::AppValue(const std::wstring& subkey, const std::wstring& name) const {
    return ReadUserValue(subkey.empty() ? locations_.appKey : locations_.appKey + L"\\" + subkey, name);
}

void EngineTestPlaces::SetAppValue(const std::wstring& subkey, const std::wstring& name,
                                   const std::wstring& data) const {
    WriteUserValue(subkey.empty() ? locations_.appKey : locations_.appKey + L"\\" + subkey, name, data);
}

// Each value's text and whether it existed are kept, so the destructor can tell "was empty" from
// "was missing".
SystemBackgroundGuard::SystemBackgroundGuard() {
    wallpaper_ = ReadUserValue(kSystemDesktopKey, L"wallpaper");
    hadWallpaper_ = wallpaper_ != L"<absent>";
    background_ = ReadUserValue(kSystemColorsKey, L"background");
    hadBackground_ = background_ != L"<absent>";
}

SystemBackgroundGuard::~SystemBackgroundGuard() {
    std::wstring wallpaper = hadWallpaper_ ? wallpaper_ : std::wstring();
    // Applies the wallpaper through the system, which also updates the user profile. An empty path
    // is used when there was none before.
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, wallpaper.data(), SPIF_UPDATEINIFILE);
    // Writing or deleting the value afterwards leaves a previously absent value absent.
    if (hadWallpaper_)
        WriteUserValue(kSystemDesktopKey, L"wallpaper", wallpaper_);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kSystemDesktopKey, L"wallpaper");
    if (hadBackground_)
        WriteUserValue(kSystemColorsKey, L"background", background_);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kSystemColorsKey, L"background");
}
