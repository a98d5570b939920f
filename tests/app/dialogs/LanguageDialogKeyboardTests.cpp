// The language dialog of the first start as a user meets it: it comes up in front with
// the keyboard in its list, and Return takes the language offered. Keys pressed on the
// keyboard go to the window in front, so these tests run alone: a window of a test
// running beside them could take the front.
#include "DialogDriver.h"
#include "LanguageDialog.h"
#include "LanguageDialogIds.h"
#include "LanguageRuntime.h"
#include "LanguageStrings.h"
#include "Registry.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace {

class LanguageDialogKeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
    }
};

LRESULT SelectedIndex(HWND dialog) {
    return SendMessageW(GetDlgItem(dialog, IDC_LANGUAGELIST), LB_GETCURSEL, 0, 0);
}

// Presses Return on the keyboard, as the user would, and waits until the dialog has taken
// it (it ends) or the key has been handled without ending it. Returns whether it ended.
bool PressReturn(HWND dialog) {
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    // The keys arrive through the system's input queue; the dialog's own loop is not
    // running while this runs, so its work is done here.
    bool keyUpSeen = false;
    while (IsWindowVisible(dialog) && !keyUpSeen) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_ALLINPUT) != WAIT_OBJECT_0) break;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_KEYUP && message.wParam == VK_RETURN) keyUpSeen = true;
            if (!IsDialogMessageW(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    return !IsWindowVisible(dialog);
}

TEST_F(LanguageDialogKeyboardTest, FirstStartOpensActiveWithTheLanguageOfWindowsChosenAndReturnTakesIt) {
    struct Case {
        LANGID windows;
        LRESULT entry;
        const wchar_t *storedId, *storedName, *caption;
    } cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), 1, L"1033", L"Englisch (USA)", L"Select Language"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN), 0, L"3079", L"Deutsch (Österreich)", L"Sprache wählen"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), 0, L"3079", L"Deutsch (Österreich)", L"Sprache wählen"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_SWISS), 0, L"3079", L"Deutsch (Österreich)", L"Sprache wählen"},
        {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), 1, L"1033", L"Englisch (USA)", L"Select Language"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        TempRegistryKey freshProfile;
        const std::wstring freshSection = freshProfile.Path() + L"\\MultiLang";
        struct Seen {
            bool active = false, focused = false, endedByReturn = false;
            LRESULT selection = LB_ERR;
            std::wstring caption;
        } seen;
        DialogDriver driver([&](HWND dialog) {
            seen.active = GetForegroundWindow() == dialog;
            seen.focused = GetFocus() && IsChild(dialog, GetFocus());
            seen.selection = SelectedIndex(dialog);
            seen.caption = WindowText(dialog);
            seen.endedByReturn = PressReturn(dialog);
            if (!seen.endedByReturn) CloseWithCloseBox(dialog);
        });

        LanguageDialog(freshSection, c.windows).ShowDialog(true);

        ASSERT_TRUE(driver.Ran());
        EXPECT_TRUE(seen.active);
        EXPECT_TRUE(seen.focused);
        EXPECT_EQ(seen.selection, c.entry);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_TRUE(seen.endedByReturn);
        const auto stored = [&](const wchar_t* name) {
            return Registry().ValueRead(HKEY_CURRENT_USER, freshSection, name, L"<missing>", REG_SZ);
        };
        EXPECT_EQ(stored(L"LangId"), c.storedId);
        EXPECT_EQ(stored(L"LangName"), c.storedName);
        EXPECT_EQ(stored(L"ShowDialog"), L"-1");
    }
}

}  // namespace
