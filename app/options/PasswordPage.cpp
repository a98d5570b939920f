#include "PasswordPage.h"

#include "BooleanText.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "OptionsIds.h"
#include "PasswordHash.h"

#include <vector>

namespace {

bool IsBlank(const std::wstring& text) { return text.find_first_not_of(L" \t") == std::wstring::npos; }

}  // namespace

std::wstring PasswordPage::PasswordKey(const wchar_t* which) const {
    return CurrentEngineLocations().installationKeyParent + TheDesktopModel().installationKey + L"\\" + which;
}

bool PasswordPage::IsProtected(int desktop) const {
    return BooleanOfText(
        registry_.ValueRead(HKEY_CURRENT_USER, PasswordKey(L"HPD"), std::to_wstring(desktop), L"0", REG_SZ));
}

bool PasswordPage::HasPassword(int desktop) const {
    return !registry_.ValueRead(HKEY_CURRENT_USER, PasswordKey(L"MPD"), std::to_wstring(desktop), L"", REG_SZ).empty();
}

void PasswordPage::LoadFor(int desktop) {
    const bool protectable = desktop != 0;
    for (int id : {IDC_PROTECTED, IDC_PASSWORD_FRAME, IDC_PASSWORD_LABEL, IDC_PASSWORD, IDC_CONFIRM_LABEL, IDC_CONFIRM})
        EnableWindow(page_.Item(id), protectable);
    CheckDlgButton(page_.Dialog(), IDC_PROTECTED, protectable && IsProtected(desktop) ? BST_CHECKED : BST_UNCHECKED);
}

void PasswordPage::ProtectionClicked(int desktop) {
    if (desktop == 0) return;
    const std::wstring name = std::to_wstring(desktop);
    switch (IsDlgButtonChecked(page_.Dialog(), IDC_PROTECTED)) {
    case BST_CHECKED:
        registry_.ValueWrite(HKEY_CURRENT_USER, PasswordKey(L"HPD"), name, L"1", REG_SZ);
        break;
    case BST_UNCHECKED:
        registry_.ValueWrite(HKEY_CURRENT_USER, PasswordKey(L"HPD"), name, L"0", REG_SZ);
        registry_.ValueDelete(HKEY_CURRENT_USER, PasswordKey(L"MPD"), name);
        break;
    default:
        break;
    }
}

std::wstring PasswordPage::EntryText(int id) const {
    HWND entry = page_.Item(id);
    std::vector<wchar_t> buffer(static_cast<size_t>(GetWindowTextLengthW(entry)) + 1, L'\0');
    GetWindowTextW(entry, buffer.data(), static_cast<int>(buffer.size()));
    std::wstring text(buffer.data());
    SecureZeroMemory(buffer.data(), buffer.size() * sizeof(wchar_t));
    return text;
}

bool PasswordPage::ClosingAllowed(int desktop) const {
    std::wstring password = EntryText(IDC_PASSWORD), confirmation = EntryText(IDC_CONFIRM);
    bool allowed = password == confirmation;
    // A desktop protected here must not be left with an empty password.
    if (allowed && desktop != 0 && IsDlgButtonChecked(page_.Dialog(), IDC_PROTECTED) == BST_CHECKED &&
        IsBlank(password) && !HasPassword(desktop))
        allowed = false;
    SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
    SecureZeroMemory(confirmation.data(), confirmation.size() * sizeof(wchar_t));
    return allowed;
}

void PasswordPage::Commit(int desktop) {
    std::wstring password = EntryText(IDC_PASSWORD), confirmation = EntryText(IDC_CONFIRM);
    if (desktop != 0 && password == confirmation && !IsBlank(password)) {
        const std::wstring hash = HashPassword(password);
        if (!hash.empty())
            registry_.ValueWrite(HKEY_CURRENT_USER, PasswordKey(L"MPD"), std::to_wstring(desktop), hash, REG_SZ);
    }
    SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
    SecureZeroMemory(confirmation.data(), confirmation.size() * sizeof(wchar_t));
    ClearEntries();
}

void PasswordPage::ClearEntries() {
    SetWindowTextW(page_.Item(IDC_PASSWORD), L"");
    SetWindowTextW(page_.Item(IDC_CONFIRM), L"");
}
