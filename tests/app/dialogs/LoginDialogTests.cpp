/*
 * Tests LoginDialog by typing into its password entry through a DialogDriver callback and clicking
 * OK or Cancel, then reading LoginSucceeded and UpgradedPassword. A MessageBoxRecorder counts the
 * answers to wrong entries. The Login helper runs several entries in one visit.
 * WindowsPasswordDots makes password entries start as they would on Windows, so the star test
 * means the same on either system.
 */
#include "DialogDriver.h"
#include "LoginDialog.h"
#include "LoginDialogIds.h"
#include "MessageBoxRecorder.h"
#include "LanguageStrings.h"
#include "PasswordHash.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class LoginDialogTest : public testing::Test {
protected:
    void SetUp() override {
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
    }

    // Shows the prompt for stored and types each entry followed by OK, in one visit.
    bool Login(const std::wstring& stored, const std::vector<std::wstring>& entries) {
        // The driver returns as soon as an OK leaves the dialog gone or hidden. Otherwise it
        // cancels after the last entry, so the visit never stays open. upgraded is overwritten on
        // every call.
        LoginDialog login;
        login.Password(stored);
        DialogDriver driver([&](HWND dialog) {
            for (const std::wstring& entry : entries) {
                SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, entry.c_str());
                ClickButton(dialog, IDOK);
                if (!IsWindow(dialog) || !IsWindowVisible(dialog)) return;
            }
            ClickButton(dialog, IDCANCEL);
        });
        login.Show();
        EXPECT_TRUE(driver.Ran());
        upgraded = login.UpgradedPassword();
        return login.LoginSucceeded();
    }

    MessageBoxRecorder boxes;
    std::wstring upgraded;
};

TEST_F(LoginDialogTest, TextsAreTheLanguagesOwn) {
    std::vector<std::wstring> texts;
    LoginDialog login;
    DialogDriver driver([&](HWND dialog) {
        texts = {WindowText(dialog), WindowText(GetDlgItem(dialog, IDC_LOGIN_LABEL)),
                 WindowText(GetDlgItem(dialog, IDOK)), WindowText(GetDlgItem(dialog, IDCANCEL))};
        ClickButton(dialog, IDCANCEL);
    });
    login.Show();
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Geschützter Desktop", L"&Kennwort:", L"OK", L"Abbrechen"}));
}

// The match must be exact, including case and the trailing space, for a hashed and for a plain
// stored password alike. An empty stored password opens only for an empty entry. Each failure
// shows exactly one box, so the recorder is cleared each round.
TEST_F(LoginDialogTest, OnlyTheExactPasswordOpens) {
    const std::wstring hashed = HashPassword(L"Geheim ", 1000);
    struct Case {
        std::wstring stored, entered;
        bool opens;
    } cases[] = {
        {hashed, L"Geheim ", true},  {hashed, L"geheim ", false}, {hashed, L"Geheim", false},
        {L"Alt", L"Alt", true},      {L"Alt", L"ALT", false},     {L"", L"", true},
        {L"", L" ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entered.begin(), c.entered.end()));
        boxes.Clear();
        EXPECT_EQ(Login(c.stored, {c.entered}), c.opens);
        EXPECT_EQ(boxes.Shown().size(), c.opens ? 0u : 1u);
    }
}

// After logging in with plain "Alt", the upgrade is a hash that still checks against "Alt".
// Logging in again with that hash, or with an empty stored password, gives no upgrade.
TEST_F(LoginDialogTest, PlainTextPasswordIsReplacedByItsHashAfterLogin) {
    EXPECT_TRUE(Login(L"Alt", {L"Alt"}));
    ASSERT_TRUE(IsPasswordHash(upgraded));
    EXPECT_TRUE(CheckPassword(upgraded, L"Alt").matches);

    EXPECT_TRUE(Login(upgraded, {L"Alt"}));
    EXPECT_TRUE(upgraded.empty());  // already a hash
    EXPECT_TRUE(Login(L"", {L""}));
    EXPECT_TRUE(upgraded.empty());  // never committed: nothing to replace
}

// Worked case: "a", "b" and "c" each get a box (3), and the fourth OK with the right "pw" still
// fails with no fourth box. With "a", "b", "pw" the third try opens after two boxes.
TEST_F(LoginDialogTest, ThreeWrongEntriesAreAnsweredThenTheFourthOkFailsWithoutComparing) {
    EXPECT_FALSE(Login(L"pw", {L"a", L"b", L"c", L"pw"}));
    ASSERT_EQ(boxes.Shown().size(), 3u);
    for (const MessageBoxRequest& box : boxes.Shown()) {
        EXPECT_EQ(box.text, L"Ungültiges Kennwort. Bitte versuchen Sie es noch einmal!");
        EXPECT_EQ(box.caption, L"Anmeldung");
        EXPECT_EQ(box.style, static_cast<UINT>(MB_OK));
    }
    boxes.Clear();
    EXPECT_TRUE(Login(L"pw", {L"a", L"b", L"pw"}));
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(LoginDialogTest, WrongEntryIsSelectedForRetyping) {
    // Starts at 1 and 0 so that if EM_GETSEL never fills them, the expected 0 to 5, the whole of
    // "wrong", cannot match.
    DWORD start = 1, end = 0;
    LoginDialog login;
    login.Password(L"pw");
    DialogDriver driver([&](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"wrong");
        ClickButton(dialog, IDOK);
        SendMessageW(GetDlgItem(dialog, IDC_LOGIN_PASSWORD), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        ClickButton(dialog, IDCANCEL);
    });
    login.Show();
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
}

// The language is set before the dialog is created, and the box text and caption are the English
// ones.
TEST_F(LoginDialogTest, EnglishMessageAfterALanguageChange) {
    SetLanguage(Language::EnglishUs);
    EXPECT_FALSE(Login(L"pw", {L"x"}));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, L"Wrong Password, try again!");
    EXPECT_EQ(boxes.Shown()[0].caption, L"Login");
}

// One dialog object is reused: after a successful visit, each new visit closed by the close box,
// by Cancel with the right password typed, or by Escape must report no success, so the earlier
// result does not carry over.
TEST_F(LoginDialogTest, CloseBoxEscapeAndCancelNeverGrantAccessEvenAfterASuccess) {
    LoginDialog login;
    login.Password(L"pw");
    DialogDriver first([](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"pw");
        ClickButton(dialog, IDOK);
    });
    login.Show();
    ASSERT_TRUE(login.LoginSucceeded());

    const std::function<void(HWND)> closers[] = {
        [](HWND dialog) { CloseWithCloseBox(dialog); },
        [](HWND dialog) {
            SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"pw");
            ClickButton(dialog, IDCANCEL);
        },
        [](HWND dialog) {
            SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"pw");
            HWND edit = GetDlgItem(dialog, IDC_LOGIN_PASSWORD);
            SetFocus(edit);
            PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
        },
    };
    for (const auto& close : closers) {
        DialogDriver driver(close);
        login.Show();
        EXPECT_TRUE(driver.Ran());
        EXPECT_FALSE(login.LoginSucceeded());
    }
}

// Return posted to the focused entry acts as OK, and the right password opens.
TEST_F(LoginDialogTest, EnterPressesOk) {
    LoginDialog login;
    login.Password(L"pw");
    DialogDriver driver([](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"pw");
        HWND edit = GetDlgItem(dialog, IDC_LOGIN_PASSWORD);
        SetFocus(edit);
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    });
    login.Show();
    EXPECT_TRUE(login.LoginSucceeded());
}

// Windows' own password entries (common controls 6, as the shipped program's manifest
// asks) show a dot (U+25CF) unless told otherwise; Wine's show "*". While this lives,
// every password entry this thread creates starts with Windows' dot, as it would there.
class WindowsPasswordDots {
public:
    // The hook covers this thread only. Active reports whether SetWindowsHookExW succeeded, and
    // the test asserts it.
    WindowsPasswordDots() : hook_(SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId())) {}
    ~WindowsPasswordDots() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    // Not copyable, since each copy's destructor would unhook the same hook.
    WindowsPasswordDots(const WindowsPasswordDots&) = delete;
    WindowsPasswordDots& operator=(const WindowsPasswordDots&) = delete;
    bool Active() const { return hook_ != nullptr; }

private:
    // Runs after each sent message has returned. Only on WM_CREATE of an Edit with ES_PASSWORD
    // does it set the character. A 16-character buffer holds "Edit" easily, and the next hook is
    // always called.
    static LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->message == WM_CREATE) {
            wchar_t className[16] = {};
            GetClassNameW(sent->hwnd, className, 16);
            if (lstrcmpiW(className, L"Edit") == 0 && (GetWindowLongPtrW(sent->hwnd, GWL_STYLE) & ES_PASSWORD))
                SendMessageW(sent->hwnd, EM_SETPASSWORDCHAR, 0x25CF, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_;
};

// The hook gives the entry the dot when it is created, yet after three typed characters the entry
// must show '*', so the dialog's own setting has to win over the start value.
TEST_F(LoginDialogTest, TheEntryShowsAStarForEachCharacterTypedWhereWindowsWouldShowADot) {
    WindowsPasswordDots windows;
    ASSERT_TRUE(windows.Active());
    LRESULT shown = 0;
    int length = 0;
    LoginDialog login;
    login.Password(L"pw");
    DialogDriver driver([&](HWND dialog) {
        HWND entry = GetDlgItem(dialog, IDC_LOGIN_PASSWORD);
        for (wchar_t c : std::wstring(L"Geh")) SendMessageW(entry, WM_CHAR, c, 1);
        length = GetWindowTextLengthW(entry);
        shown = SendMessageW(entry, EM_GETPASSWORDCHAR, 0, 0);
        ClickButton(dialog, IDCANCEL);
    });
    login.Show();
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(length, 3);
    EXPECT_EQ(shown, L'*');
}

}  // namespace
