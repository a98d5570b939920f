/*
 * Reads the desktop's HPD flag and MPD password below the installation key in HKEY_CURRENT_USER,
 * with the desktop number as value name. The login prompt appears only when both are set, and an
 * upgraded password the dialog offers is written back.
 */
#include "DesktopPassword.h"

#include "BooleanText.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "LoginDialog.h"
#include "Registry.h"

#include <string>

bool DesktopPasswordGranted(int16_t desktop, HWND owner) {
    Registry registry;
    const std::wstring passwordKeys = CurrentEngineLocations().installationKeyParent + TheDesktopModel().installationKey;
    const std::wstring name = std::to_wstring(desktop);
    // A missing flag is read as "0", and a text YesNoOf cannot read counts as not set through
    // value_or(false); either way the desktop is entered.
    if (!YesNoOf(registry.ValueRead(HKEY_CURRENT_USER, passwordKeys + L"\\HPD", name, L"0", REG_SZ)).value_or(false))
        return true;

    // Marked protected without a password (as older versions could leave it): not protected.
    const std::wstring stored = registry.ValueRead(HKEY_CURRENT_USER, passwordKeys + L"\\MPD", name, L"", REG_SZ);
    if (stored.empty()) return true;

    LoginDialog login;
    login.Password(stored);
    login.Show(owner);
    if (!login.LoginSucceeded()) return false;
    if (!login.UpgradedPassword().empty())
        registry.ValueWrite(HKEY_CURRENT_USER, passwordKeys + L"\\MPD", name, login.UpgradedPassword(), REG_SZ);
    return true;
}
