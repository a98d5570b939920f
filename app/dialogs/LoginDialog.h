#pragma once
// frmLogin: the prompt for a protected desktop's password. The caller sets Password (the
// stored value), shows the prompt modally and reads LoginSucceeded. Three wrong entries
// are answered with a message; the fourth OK closes the prompt unsuccessfully.
#include "DialogBase.h"

#include <windows.h>
#include <string>

class LoginDialog : private DialogBase {
public:
    LoginDialog();

    void Password(const std::wstring& stored) { password_ = stored; }
    const std::wstring& Password() const { return password_; }
    bool LoginSucceeded() const { return loginSucceeded_; }

    // Shows the prompt modally; returns when it is closed.
    void Show(HWND owner = nullptr);

    // After a successful login against a plain-text value of an older version: the hashed
    // form to store in its place. Empty otherwise.
    const std::wstring& UpgradedPassword() const { return upgradedPassword_; }

private:
    bool OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // OK: checks the entered password, or answers a wrong one.
    void CheckEnteredPassword();
    void Refuse();
    void Close();

    std::wstring password_;
    std::wstring upgradedPassword_;
    bool loginSucceeded_ = false;
    int failedAttempts_ = 0;
};
