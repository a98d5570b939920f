#include "LanguageDialog.h"

#include "BooleanText.h"
#include "LanguageDialogIds.h"
#include "LanguageStrings.h"
#include "NumberText.h"
#include "OpenDialogsEnd.h"
#include "Registry.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kCaptionText = 27;
constexpr int kShowOnStartupText = 28;
constexpr int kOkText = 29;

constexpr FailureSite kDialogSite{L"DialogProc", ModuleKind::Form, L"LanguageDialog"};

}  // namespace

LanguageDialog::LanguageDialog(std::wstring sectionKey)
    : LanguageDialog(std::move(sectionKey), GetUserDefaultUILanguage()) {}

LanguageDialog::LanguageDialog(std::wstring sectionKey, LANGID windowsLanguage)
    : DialogBase(kDialogSite), sectionKey_(std::move(sectionKey)), offeredLanguage_(OfferedLanguageFor(windowsLanguage)) {}

void LanguageDialog::CreateRuntimeSupport() {
    support_ = std::make_unique<langruntime::RuntimeSupport>([this](long id, const std::wstring&) {
        SetLanguage(id);
        ApplyTexts();
    });
}

bool LanguageDialog::ShowDialog(bool atStartup) {
    Registry reg;
    CreateRuntimeSupport();

    if (atStartup) {
        // Nothing stored yet (the first start): the language of the user's Windows. A stored
        // id that is not a number counts as no choice: the fallback language.
        long id = WholeNumberOf(reg.ValueRead(HKEY_CURRENT_USER, sectionKey_, L"LangId",
                                              std::to_wstring(offeredLanguage_), REG_SZ))
                      .value_or(Language::Fallback);
        std::wstring name = reg.ValueRead(HKEY_CURRENT_USER, sectionKey_, L"LangName", L"", REG_SZ);
        SetLanguage(id);
        // Every dialog already loaded puts its texts in the stored language.
        CreateRuntimeSupport();
        support_->Announce(id, name);
    }

    // "-1"/"0" as the dialog writes it, or "True"/"False"; anything else keeps the default.
    showAtStart_ = YesNoOf(reg.ValueRead(HKEY_CURRENT_USER, sectionKey_, L"ShowDialog", L"True", REG_SZ)).value_or(true);

    if (showAtStart_ || !atStartup) {
        if (RunModal(IDD_LANGUAGESELECT, nullptr) == kClosedByProgramEnd) {
            support_.reset();
            return false;
        }
        long current = CurrentLanguage();
        reg.ValueWrite(HKEY_CURRENT_USER, sectionKey_, L"LangId", std::to_wstring(current), REG_SZ);
        reg.ValueWrite(HKEY_CURRENT_USER, sectionKey_, L"LangName", LanguageName(current), REG_SZ);
        reg.ValueWrite(HKEY_CURRENT_USER, sectionKey_, L"ShowDialog", std::wstring(showAtStart_ ? L"-1" : L"0"),
                       REG_SZ);
    }
    support_.reset();
    return true;
}

INT_PTR LanguageDialog::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == IDC_LANGUAGELIST && HIWORD(wParam) == LBN_DBLCLK)) {
        TakeSelectedLanguage();
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(Dialog(), IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

bool LanguageDialog::OnInitDialog() {
    ApplyTexts();
    FillList();
    // Shown with no owner, often before any other window of the program: it comes to the
    // front with the keyboard in its list, so that Return is OK at once.
    SetForegroundWindow(Dialog());
    SetFocus(GetDlgItem(Dialog(), IDC_LANGUAGELIST));
    return false;
}

void LanguageDialog::ApplyTexts() {
    HWND dialog = Dialog();
    if (!dialog) return;
    SetWindowTextW(dialog, LanguageText(kCaptionText).c_str());
    SetDlgItemTextW(dialog, IDC_SHOWONSTARTUP, LanguageText(kShowOnStartupText).c_str());
    SetDlgItemTextW(dialog, IDOK, LanguageText(kOkText).c_str());
}

void LanguageDialog::FillList() {
    HWND list = GetDlgItem(Dialog(), IDC_LANGUAGELIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The current language is chosen; when it is not one of the list (the fallback), the
    // language of the user's Windows is, so that OK always takes a language.
    const std::vector<long> supported = SupportedLanguages();
    const bool currentListed = std::find(supported.begin(), supported.end(), CurrentLanguage()) != supported.end();
    const long chosen = currentListed ? CurrentLanguage() : offeredLanguage_;
    for (long id : supported) {
        auto index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LanguageName(id).c_str()));
        SendMessageW(list, LB_SETITEMDATA, index, id);
        if (id == chosen) SendMessageW(list, LB_SETCURSEL, index, 0);
    }
    CheckDlgButton(Dialog(), IDC_SHOWONSTARTUP, showAtStart_ ? BST_CHECKED : BST_UNCHECKED);
}

void LanguageDialog::TakeSelectedLanguage() {
    HWND dialog = Dialog();
    HWND list = GetDlgItem(dialog, IDC_LANGUAGELIST);
    auto selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return;
    showAtStart_ = IsDlgButtonChecked(dialog, IDC_SHOWONSTARTUP) == BST_CHECKED;
    long id = static_cast<long>(SendMessageW(list, LB_GETITEMDATA, selected, 0));
    SetLanguage(id);
    support_->Announce(CurrentLanguage(), LanguageName(CurrentLanguage()));
    EndDialog(dialog, IDOK);
}
