/*
 * Works out where the engine keeps its registry key, its per-desktop store folders and the user's
 * desktop folder. The first caller fixes these for the process unless UseEngineLocations has set
 * them. Store folder names are the desktop number under storeRoot.
 */
#include "EngineLocations.h"

#include "PathRoutines.h"
#include "ShellRoutines.h"
#include "SystemText.h"

#include <optional>

namespace {

// Stays empty until the first CurrentEngineLocations or UseEngineLocations call.
std::optional<EngineLocations>& ChosenLocations() {
    static std::optional<EngineLocations> chosen;
    return chosen;
}

}  // namespace

EngineLocations ProgramEngineLocations() {
    const std::wstring name = ProgramName();
    EngineLocations where;
    where.appKey = L"Software\\Brannock\\" + name;
    where.storeRoot = AddBackslash(ShellFolderPath(CSIDL_USER_APPDATA)) + name + L"\\";
    where.desktopFolder = ShellFolderPath(CSIDL_DESKTOP_FOLDER);
    where.installationKeyParent = L"Software\\Microsoft\\Windows\\CurrentVersion\\";
    return where;
}

const EngineLocations& CurrentEngineLocations() {
    auto& chosen = ChosenLocations();
    // Computed on first use only; later calls return the same object.
    if (!chosen) chosen = ProgramEngineLocations();
    return *chosen;
}

// Replaces the locations for every later CurrentEngineLocations call.
void UseEngineLocations(const EngineLocations& locations) { ChosenLocations() = locations; }

std::wstring StoreFolderOf(const EngineLocations& where, int desktop) {
    // For example, storeRoot "C:\Data\App\" and desktop 3 give "C:\Data\App\3\".
    return where.storeRoot + std::to_wstring(desktop) + L"\\";
}

std::wstring DesktopSettingKey(const EngineLocations& where, const std::wstring& setting) {
    return where.appKey + L"\\" + setting;
}
