#pragma once
// LanguageDialog: the small dialog that picks the program's language, at start-up and
// from the tray menu. The choice is kept in the "MultiLang" section ("LangId",
// "LangName", "ShowDialog") below the program's settings key.
#include "DialogBase.h"
#include "LanguageRuntime.h"

#include <windows.h>
#include <memory>
#include <string>

class LanguageDialog : private DialogBase {
public:
    // sectionKey: the "MultiLang" key below HKEY_CURRENT_USER. Until a language is stored,
    // the language of the user's Windows (GetUserDefaultUILanguage) is offered.
    explicit LanguageDialog(std::wstring sectionKey);
    // The same with the language of the user's Windows given.
    LanguageDialog(std::wstring sectionKey, LANGID windowsLanguage);

    // At start-up the stored language becomes current and is announced; the dialog is
    // shown when its show-at-start flag is set, or always when not at start-up. False
    // when the program's end closed the dialog: nothing is written then.
    bool ShowDialog(bool atStartup);

private:
    bool OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ApplyTexts();
    void FillList();
    // OK or a double click: the selected language becomes current and is announced.
    void TakeSelectedLanguage();
    void CreateRuntimeSupport();

    std::wstring sectionKey_;
    long offeredLanguage_;
    bool showAtStart_ = true;
    std::unique_ptr<langruntime::RuntimeSupport> support_;
};
