#pragma once
// The password part of the options dialog's first page: whether the chosen desktop is
// protected (chk_pwd), and the new password typed twice (pwd_txt, control_txt). The flag
// is written at once; the password only when the dialog is closed, and only as the
// salted hash the login prompt checks. Desktop 0 is never protected.
#include "OptionsPage.h"
#include "Registry.h"

#include <string>

class PasswordPage {
public:
    explicit PasswordPage(OptionsPage& page) : page_(page) {}

    // The page for desktop: the check box shows its protection; the page is disabled for
    // desktop 0. The entries keep what was typed.
    void LoadFor(int desktop);
    // chk_pwd_Click: ticked protects desktop, cleared also deletes its password.
    void ProtectionClicked(int desktop);
    // The entry watch: closing is allowed when both entries agree, and a desktop just
    // protected without a password has two equal, non-blank entries.
    bool ClosingAllowed(int desktop) const;
    // The commit on closing: equal, non-blank entries become desktop's password (as its
    // hash). The entries are emptied in any case.
    void Commit(int desktop);

private:
    std::wstring PasswordKey(const wchar_t* which) const;
    bool IsProtected(int desktop) const;
    bool HasPassword(int desktop) const;
    std::wstring EntryText(int id) const;
    void ClearEntries();

    OptionsPage& page_;
    Registry registry_;
};
