/*
 * Tests LanguageDialog against a temporary registry key. Its "MultiLang" section holds LangId,
 * LangName and ShowDialog. ShowDialog(true) is the start-up path, which honours the stored flag;
 * ShowDialog(false) opens the dialog regardless. A DialogDriver callback runs while the dialog is
 * up, reads what it shows and acts on it; the test then checks the runtime language, announcements
 * and registry values.
 */
#include "AppError.h"
#include "DialogDriver.h"
#include "LanguageRuntime.h"
#include "LanguageDialog.h"
#include "LanguageDialogIds.h"
#include "LanguageStrings.h"
#include "MessageBoxRecorder.h"
#include "Registry.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace {

// SetUp fixes German as the current language so that a change to English can be observed.
class LanguageDialogTest : public testing::Test {
protected:
    void SetUp() override {
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
    }
    // "<missing>" is returned for an absent value, so absence and an empty string can be told
    // apart.
    std::wstring Stored(const wchar_t* name) {
        return Registry().ValueRead(HKEY_CURRENT_USER, section, name, L"<missing>", REG_SZ);
    }
    void Store(const wchar_t* name, const std::wstring& value) {
        Registry().ValueWrite(HKEY_CURRENT_USER, section, name, value, REG_SZ);
    }

    TempRegistryKey key;
    // Declared after key because it uses key.Path() when it is initialised; members are
    // initialised in declaration order.
    std::wstring section = key.Path() + L"\\MultiLang";
};

HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_LANGUAGELIST); }

LRESULT SelectedIndex(HWND dialog) { return SendMessageW(List(dialog), LB_GETCURSEL, 0, 0); }

// Selects the entry whose item data equals the language id. If none matches, the selection stays
// as it was; if several match, the last one wins.
void Select(HWND dialog, long id) {
    auto count = SendMessageW(List(dialog), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (SendMessageW(List(dialog), LB_GETITEMDATA, i, 0) == id) SendMessageW(List(dialog), LB_SETCURSEL, i, 0);
}

// With nothing stored, a Windows language of German (Germany) preselects entry 0, German
// (Austria), of the two entries. Choosing English and OK switches the runtime, stores 1033 with
// its German-listed name, and stores "-1" for the ticked box.
TEST_F(LanguageDialogTest, FreshProfileShowsTheDialogWithTheLanguageOfWindowsAndStoresTheChoice) {
    struct Seen {
        std::wstring caption, checkBox;
        LRESULT selection = LB_ERR, entries = 0;
        std::wstring firstEntry;
    } seen;
    DialogDriver driver([&](HWND dialog) {
        seen.caption = WindowText(dialog);
        seen.checkBox = WindowText(GetDlgItem(dialog, IDC_SHOWONSTARTUP));
        seen.selection = SelectedIndex(dialog);
        seen.entries = SendMessageW(List(dialog), LB_GETCOUNT, 0, 0);
        wchar_t first[64] = {};
        SendMessageW(List(dialog), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
        seen.firstEntry = first;
        Select(dialog, Language::EnglishUs);
        ClickButton(dialog, IDOK);
    });

    LanguageDialog(section, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)).ShowDialog(true);

    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(seen.caption, L"Sprache wählen");
    EXPECT_EQ(seen.checkBox, L"Diesen Dialog beim Start anzeigen");
    EXPECT_EQ(seen.selection, 0);  // German, the language of this user's Windows
    EXPECT_EQ(seen.entries, 2);
    EXPECT_EQ(seen.firstEntry, L"Deutsch (Österreich)");

    EXPECT_EQ(CurrentLanguage(), Language::EnglishUs);
    EXPECT_EQ(LanguageText(8), L"E&xit");
    EXPECT_EQ(Stored(L"LangId"), L"1033");
    EXPECT_EQ(Stored(L"LangName"), L"Englisch (USA)");
    EXPECT_EQ(Stored(L"ShowDialog"), L"-1");
}

// The participant hears exactly one announcement, carrying English's id. The caption is read
// inside the driver, after OK, while the dialog is still up.
TEST_F(LanguageDialogTest, OkAnnouncesTheChangeToEveryTakingPartDialog) {
    std::vector<long> announced;
    langruntime::RuntimeSupport trayForm([&](long id, const std::wstring&) { announced.push_back(id); });
    std::wstring captionAfterChange;
    DialogDriver driver([&](HWND dialog) {
        Select(dialog, Language::EnglishUs);
        ClickButton(dialog, IDOK);
        captionAfterChange = WindowText(dialog);
    });
    LanguageDialog(section).ShowDialog(false);
    EXPECT_EQ(announced, std::vector<long>{Language::EnglishUs});
    EXPECT_EQ(captionAfterChange, L"Select Language");  // the dialog re-texts itself too
}

// The first visit stores "0". Resetting to German then makes the second start observable: no
// dialog is shown, yet the stored English is applied and announced once with its stored name.
TEST_F(LanguageDialogTest, ClearedCheckBoxStoresZeroAndTheNextStartShowsNoDialog) {
    DialogDriver first([&](HWND dialog) {
        Select(dialog, Language::EnglishUs);
        CheckDlgButton(dialog, IDC_SHOWONSTARTUP, BST_UNCHECKED);
        ClickButton(dialog, IDOK);
    });
    LanguageDialog(section).ShowDialog(true);
    ASSERT_TRUE(first.Ran());
    EXPECT_EQ(Stored(L"ShowDialog"), L"0");

    SetLanguage(Language::GermanAustria);
    std::vector<std::pair<long, std::wstring>> announced;
    langruntime::RuntimeSupport loaded([&](long id, const std::wstring& name) { announced.emplace_back(id, name); });
    DialogDriver second([](HWND dialog) { CloseWithCloseBox(dialog); });
    LanguageDialog(section).ShowDialog(true);

    EXPECT_FALSE(second.Ran());
    EXPECT_EQ(CurrentLanguage(), Language::EnglishUs);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_pair(long(Language::EnglishUs), std::wstring(L"Englisch (USA)")));
}

// The menu path opens the dialog despite "0". The box starts unticked, matching the stored flag,
// and ticking it stores "-1" while LangId stays 3079.
TEST_F(LanguageDialogTest, MenuOpensTheDialogEvenWhenTurnedOffAndTickingTurnsItBackOn) {
    Store(L"LangId", L"3079");
    Store(L"ShowDialog", L"0");
    LRESULT selection = LB_ERR;
    UINT checked = BST_CHECKED;
    DialogDriver driver([&](HWND dialog) {
        selection = SelectedIndex(dialog);
        checked = IsDlgButtonChecked(dialog, IDC_SHOWONSTARTUP);
        CheckDlgButton(dialog, IDC_SHOWONSTARTUP, BST_CHECKED);
        ClickButton(dialog, IDOK);
    });
    LanguageDialog(section).ShowDialog(false);
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(selection, 0);  // the current language, German, is selected
    EXPECT_EQ(checked, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(Stored(L"ShowDialog"), L"-1");
    EXPECT_EQ(Stored(L"LangId"), L"3079");
}

// The first OK throws in the participant. Exactly one box reports it with the procedure and form
// names, and the dialog stays visible. After failing is cleared, a second OK goes through: English
// caption and 1033 stored.
TEST_F(LanguageDialogTest, AFailingParticipantIsReportedAndTheDialogStaysOpenAndAnswers) {
    MessageBoxRecorder boxes;
    bool failing = true;
    langruntime::RuntimeSupport participant([&](long, const std::wstring&) {
        if (failing) throw AppError(RuntimeError::SubscriptOutOfRange, L"test", L"Subscript out of range");
    });
    struct {
        bool openAfterFailure = false;
        size_t reports = 0;
        std::wstring captionAfterRetry;
    } seen;
    DialogDriver driver([&](HWND dialog) {
        Select(dialog, Language::EnglishUs);
        ClickButton(dialog, IDOK);
        seen.openAfterFailure = IsWindow(dialog) && IsWindowVisible(dialog);
        seen.reports = boxes.Shown().size();
        failing = false;
        ClickButton(dialog, IDOK);
        seen.captionAfterRetry = WindowText(dialog);
    });
    LanguageDialog(section).ShowDialog(false);

    ASSERT_TRUE(driver.Ran());
    EXPECT_TRUE(seen.openAfterFailure);
    ASSERT_EQ(seen.reports, 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              L"Error 9 (Subscript out of range) in procedure DialogProc of Formular LanguageDialog");
    EXPECT_EQ(seen.captionAfterRetry, L"Select Language");
    EXPECT_EQ(Stored(L"LangId"), L"1033");
}

// Closing without OK still writes the values. A stored 1033 is kept; an id not among the entries
// and a non-numeric value both end as 1031 with the name "Invalid Language Index".
TEST_F(LanguageDialogTest, ClosingWithoutOkKeepsLanguageAndFlagAndStillWritesThem) {
    struct Case {
        const wchar_t* storedId;
        const wchar_t* expectedId;
        const wchar_t* expectedName;
    } cases[] = {
        {L"1033", L"1033", L"Englisch (USA)"},
        {L"2057", L"1031", L"Invalid Language Index"},
        {L"not a number", L"1031", L"Invalid Language Index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.storedId, c.storedId + wcslen(c.storedId)));
        Store(L"LangId", c.storedId);
        Store(L"ShowDialog", L"-1");
        DialogDriver driver([](HWND dialog) { CloseWithCloseBox(dialog); });
        LanguageDialog(section).ShowDialog(true);
        ASSERT_TRUE(driver.Ran());
        EXPECT_EQ(Stored(L"LangId"), c.expectedId);
        EXPECT_EQ(Stored(L"LangName"), c.expectedName);
        EXPECT_EQ(Stored(L"ShowDialog"), L"-1");
    }
}

}  // namespace
