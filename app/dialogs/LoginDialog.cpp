/*
 * Runs the modal password prompt. OnInitDialog puts the language texts on the controls and resets
 * the attempt count, the result and the upgrade value. Each OK goes through CheckEnteredPassword
 * and Cancel goes through Refuse, and both end in Close, after which the caller reads
 * loginSucceeded_ and upgradedPassword_.
 */
#include "LoginDialog.h"

#include "FailureReport.h"
#include "LoginDialogIds.h"
#include "MessageBoxSeam.h"
#include "LanguageStrings.h"
#include "PasswordHash.h"

namespace {

constexpr int kCaptionText = 60;
constexpr int kCancelText = 61;
constexpr int kOkText = 29;
constexpr int kLabelText = 62;
constexpr int kWrongPasswordText = 68;
constexpr int kWrongPasswordTitle = 69;
// This many wrong entries are checked and answered; after the third, the fourth OK closes the
// prompt unsuccessfully without looking at the text, even a right one.
constexpr int kMaxFailedAttempts = 3;

constexpr FailureSite kDialogSite{L"DialogProc", ModuleKind::Form, L"frmLogin"};
constexpr FailureSite kCheckSite{L"cmdOK_Click", ModuleKind::Form, L"frmLogin"};

std::wstring EnteredText(HWND dialog) {
    HWND edit = GetDlgItem(dialog, IDC_LOGIN_PASSWORD);
    // One extra character for the terminator GetWindowTextW writes; the resize then keeps only the
    // characters it reports copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(GetWindowTextW(edit, text.data(), static_cast<int>(text.size())));
    return text;
}

}  // namespace

LoginDialog::LoginDialog() : DialogBase(kDialogSite) {}

void LoginDialog::Show(HWND owner) { RunModal(IDD_FRMLOGIN, owner); }

INT_PTR LoginDialog::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return FALSE;
    // Enter presses OK (the default button); Escape and the close button come as IDCANCEL.
    switch (LOWORD(wParam)) {
    case IDOK: CheckEnteredPassword(); return TRUE;
    case IDCANCEL: Refuse(); return TRUE;
    }
    return FALSE;
}

bool LoginDialog::OnInitDialog() {
    HWND dialog = Dialog();
    SetWindowTextW(dialog, LanguageText(kCaptionText).c_str());
    SetDlgItemTextW(dialog, IDCANCEL, LanguageText(kCancelText).c_str());
    SetDlgItemTextW(dialog, IDOK, LanguageText(kOkText).c_str());
    SetDlgItemTextW(dialog, IDC_LOGIN_LABEL, LanguageText(kLabelText).c_str());
    // One "*" per character, also where the common controls would show a dot.
    SendDlgItemMessageW(dialog, IDC_LOGIN_PASSWORD, EM_SETPASSWORDCHAR, L'*', 0);
    // Reset on each showing, so a dialog object shown again starts with three fresh tries and no
    // old result.
    failedAttempts_ = 0;
    loginSucceeded_ = false;
    upgradedPassword_.clear();
    return true;
}

void LoginDialog::CheckEnteredPassword() {
    RunReported(kCheckSite, [&] {
        if (failedAttempts_ >= kMaxFailedAttempts) {
            loginSucceeded_ = false;
            Close();
            return;
        }
        HWND dialog = Dialog();
        const std::wstring entered = EnteredText(dialog);
        PasswordCheck check = CheckPassword(password_, entered);
        if (check.matches) {
            loginSucceeded_ = true;
            // Only a stored value that is not empty is replaced, and the hash is made from the
            // text just typed.
            if (check.needsUpgrade && !password_.empty()) upgradedPassword_ = HashPassword(entered);
            Close();
            return;
        }
        ++failedAttempts_;
        ShowMessageBox(LanguageText(kWrongPasswordText), LanguageText(kWrongPasswordTitle), MB_OK, dialog);
        HWND edit = GetDlgItem(dialog, IDC_LOGIN_PASSWORD);
        SetFocus(edit);
        // Selects the whole entry, so the next try overwrites it instead of appending.
        SendMessageW(edit, EM_SETSEL, 0, -1);
    });
}

void LoginDialog::Refuse() {
    loginSucceeded_ = false;
    Close();
}

void LoginDialog::Close() { EndDialog(Dialog(), 0); }
