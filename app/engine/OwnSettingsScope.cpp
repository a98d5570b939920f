/*
 * Limits a registry text import to the program key and, only when it has the shape the program
 * makes, the installation key below its parent, with values capped at kLargestSettingBytes.
 */
#include "OwnSettingsScope.h"

#include <cwctype>

namespace {

bool IsMadeInstallationKey(const std::wstring& key) {
    // 34 characters are the two braces around 32 hexadecimal digits; any other text is left out of
    // the scope.
    if (key.size() != 34 || key.front() != L'{' || key.back() != L'}') return false;
    for (size_t i = 1; i + 1 < key.size(); ++i) {
        if (!std::iswxdigit(key[i])) return false;
    }
    return true;
}

}  // namespace

ImportScope OwnSettingsImportScope(const EngineLocations& where, const std::wstring& installationKey) {
    ImportScope scope;
    scope.keys.push_back({HKEY_CURRENT_USER, where.appKey});
    if (IsMadeInstallationKey(installationKey))
        scope.keys.push_back({HKEY_CURRENT_USER, where.installationKeyParent + installationKey});
    scope.largestValueBytes = kLargestSettingBytes;
    return scope;
}
