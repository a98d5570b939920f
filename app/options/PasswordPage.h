#pragma once
// The password part of the options dialog's first page: whether the desktop shown is
// protected (chk_pwd), and its new password typed twice (pwd_txt, control_txt). The page
// always belongs to the desktop chosen at the top: choosing another desktop first stores
// what was typed for the one shown, and the entries start empty for the next. The flag is
// written at once; the password when the desktop is left or the dialog closes, and only
// as the salted hash the login prompt checks. A desktop counts as protected only with a
// stored password; desktop 0 is never protected. A note on the page says why the page
// is disabled or why the user has to stay on it.
#include "OptionsPage.h"
#include "Registry.h"

#include <string>

class PasswordPage {
public:
    PasswordPage(OptionsPage& page, HWND closeButton) : page_(page), closeButton_(closeButton) {}

    // Shows desktop's page: its tick, empty entries; disabled, with the reason, for
    // desktop 0. A flag left set without a password is cleared, as the page shows it.
    void LoadFor(int desktop);
    // The desktop whose page is shown; -1 before the first.
    int ShownDesktop() const { return shown_; }
    // chk_pwd_Click: ticked protects the desktop shown, cleared also deletes its password.
    void ProtectionClicked();
    // Before another desktop is chosen and on closing: equal, non-blank entries become the
    // shown desktop's password and the entries are emptied. False, with the reason on the
    // page, while the entries differ or the desktop is ticked without a password: the
    // user has to stay on this page.
    bool Commit();
    // The entry watch: the close button is enabled exactly when the shown desktop may be
    // left, and the note says why when it may not.
    void Refresh();
    // True while the entries differ or the desktop shown is ticked without a password:
    // the close button is disabled and the note on this page says why.
    bool HoldsDialog() const;

private:
    std::wstring PasswordKey(const wchar_t* which) const;
    bool IsMarkedProtected(int desktop) const;
    bool HasPassword(int desktop) const;
    std::wstring EntryText(int id) const;
    // The string number of the note for the page as it stands; 0 for none.
    int NoteText() const;
    void ClearEntries();

    OptionsPage& page_;
    HWND closeButton_;
    Registry registry_;
    int shown_ = -1;
};
