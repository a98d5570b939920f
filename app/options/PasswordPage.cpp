/*
 * Keeps the password part of the first options page in step with the registry for the desktop in
 * shown_. LoadFor sets the tick from the HPD flag, clears a flag that has no MPD password, and
 * empties the entries; ProtectionClicked writes the flag at once; Commit turns two equal,
 * non-blank entries into a hashed MPD value. NoteText judges the page as it stands, and both
 * Refresh and HoldsDialog are built on it, so the close button and the hold follow the same rule.
 * Typed text is zeroed in memory once it has been compared or hashed.
 */
#include "PasswordPage.h"

#include "BooleanText.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "LanguageStrings.h"
#include "OptionsIds.h"
#include "PasswordHash.h"

#include <vector>

namespace {

constexpr int kMainDesktopNote = 130;    // desktop 0 never has a password
constexpr int kEntriesDifferNote = 131;  // the two entries differ
constexpr int kPasswordNeededNote = 132; // ticked, but no password yet

// Only spaces and tabs count as blank, and the empty string is blank; e.g. "  " is blank, " a " is
// not.
bool IsBlank(const std::wstring& text) { return text.find_first_not_of(L" \t") == std::wstring::npos; }

// Typed passwords leave memory as soon as they are no longer needed.
void Forget(std::wstring& text) { SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t)); }

}  // namespace

std::wstring PasswordPage::PasswordKey(const wchar_t* which) const {
    // Both values sit under the installation's key, HPD holding the protected flag and MPD the
    // password hash, each as one value per desktop number.
    return CurrentEngineLocations().installationKeyParent + TheDesktopModel().installationKey + L"\\" + which;
}

bool PasswordPage::IsMarkedProtected(int desktop) const {
    return BooleanOfText(
        registry_.ValueRead(HKEY_CURRENT_USER, PasswordKey(L"HPD"), std::to_wstring(desktop), L"0", REG_SZ));
}

bool PasswordPage::HasPassword(int desktop) const {
    // An empty or missing MPD value means no password.
    return !registry_.ValueRead(HKEY_CURRENT_USER, PasswordKey(L"MPD"), std::to_wstring(desktop), L"", REG_SZ).empty();
}

void PasswordPage::LoadFor(int desktop) {
    shown_ = desktop;
    // Desktop 0 disables the whole group and is always shown unticked.
    const bool protectable = desktop != 0;
    for (int id : {IDC_PROTECTED, IDC_PASSWORD_FRAME, IDC_PASSWORD_LABEL, IDC_PASSWORD, IDC_CONFIRM_LABEL, IDC_CONFIRM})
        EnableWindow(page_.Item(id), protectable);
    bool isProtected = false;
    if (protectable && IsMarkedProtected(desktop)) {
        isProtected = HasPassword(desktop);
        // Marked protected without a password (as older versions could leave it): not
        // protected, and a password typed later does not protect it behind the user's back.
        if (!isProtected)
            registry_.ValueWrite(HKEY_CURRENT_USER, PasswordKey(L"HPD"), std::to_wstring(desktop), L"0", REG_SZ);
    }
    CheckDlgButton(page_.Dialog(), IDC_PROTECTED, isProtected ? BST_CHECKED : BST_UNCHECKED);
    ClearEntries();
    Refresh();
}

void PasswordPage::ProtectionClicked() {
    // With no desktop shown yet, or desktop 0, the tick changes nothing.
    if (shown_ <= 0) return;
    const std::wstring name = std::to_wstring(shown_);
    switch (IsDlgButtonChecked(page_.Dialog(), IDC_PROTECTED)) {
    case BST_CHECKED:
        registry_.ValueWrite(HKEY_CURRENT_USER, PasswordKey(L"HPD"), name, L"1", REG_SZ);
        break;
    case BST_UNCHECKED:
        registry_.ValueWrite(HKEY_CURRENT_USER, PasswordKey(L"HPD"), name, L"0", REG_SZ);
        // Clearing the tick also deletes the stored hash, so ticking again later needs a new
        // password.
        registry_.ValueDelete(HKEY_CURRENT_USER, PasswordKey(L"MPD"), name);
        break;
    // An indeterminate state writes nothing.
    default:
        break;
    }
    Refresh();
}

std::wstring PasswordPage::EntryText(int id) const {
    HWND entry = page_.Item(id);
    std::vector<wchar_t> buffer(static_cast<size_t>(GetWindowTextLengthW(entry)) + 1, L'\0');
    GetWindowTextW(entry, buffer.data(), static_cast<int>(buffer.size()));
    std::wstring text(buffer.data());
    // The buffer is zeroed once its text has been copied into the returned string.
    SecureZeroMemory(buffer.data(), buffer.size() * sizeof(wchar_t));
    return text;
}

int PasswordPage::NoteText() const {
    if (shown_ < 0) return 0;
    if (shown_ == 0) return kMainDesktopNote;
    std::wstring password = EntryText(IDC_PASSWORD), confirmation = EntryText(IDC_CONFIRM);
    int note = 0;
    // Differing entries win over the missing-password note; e.g. ticked with no stored hash,
    // entries "a" and "" give 131, while both empty give 132.
    if (password != confirmation)
        note = kEntriesDifferNote;
    else if (IsDlgButtonChecked(page_.Dialog(), IDC_PROTECTED) == BST_CHECKED && IsBlank(password) &&
             !HasPassword(shown_))
        note = kPasswordNeededNote;
    Forget(password);
    Forget(confirmation);
    return note;
}

bool PasswordPage::HoldsDialog() const {
    const int note = NoteText();
    return note != 0 && note != kMainDesktopNote;
}

void PasswordPage::Refresh() {
    const int note = NoteText();
    // The main-desktop note keeps the close button enabled, because it explains a disabled page
    // rather than a held one.
    EnableWindow(closeButton_, note == 0 || note == kMainDesktopNote);
    HWND noteControl = page_.Item(IDC_PASSWORD_NOTE);
    const std::wstring text = note ? LanguageText(note) : std::wstring();
    std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(noteControl)) + 1, L'\0');
    shown.resize(static_cast<size_t>(GetWindowTextW(noteControl, shown.data(), static_cast<int>(shown.size()))));
    // Only a changed note is written, so typing does not keep rewriting the same text.
    if (shown != text) SetWindowTextW(noteControl, text.c_str());
}

bool PasswordPage::Commit() {
    if (shown_ <= 0) {
        ClearEntries();
        return true;
    }
    std::wstring password = EntryText(IDC_PASSWORD), confirmation = EntryText(IDC_CONFIRM);
    const bool agree = password == confirmation;
    if (agree && !IsBlank(password)) {
        const std::wstring hash = HashPassword(password);
        // A hash that comes back empty is not stored.
        if (!hash.empty())
            registry_.ValueWrite(HKEY_CURRENT_USER, PasswordKey(L"MPD"), std::to_wstring(shown_), hash, REG_SZ);
    }
    Forget(password);
    Forget(confirmation);
    // Example: ticked, no stored hash, both entries blank: nothing is written and false keeps the
    // user here; "abc" typed twice stores a hash, so the result is true.
    if (!agree || (IsDlgButtonChecked(page_.Dialog(), IDC_PROTECTED) == BST_CHECKED && !HasPassword(shown_))) {
        Refresh();
        return false;
    }
    // Entries are emptied only when the desktop may be left, so a held page keeps what was typed.
    ClearEntries();
    return true;
}

void PasswordPage::ClearEntries() {
    SetWindowTextW(page_.Item(IDC_PASSWORD), L"");
    SetWindowTextW(page_.Item(IDC_CONFIRM), L"");
}
