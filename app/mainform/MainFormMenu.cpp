// The tray menu members of the main form: rebuilding the desktop entries, the check
// mark, the captions in the current language and the menu component.
#include "MainForm.h"

#include "AppError.h"
#include "BooleanText.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "LanguageStrings.h"
#include "SkippedOnFailure.h"
#include "SystemText.h"

#include <algorithm>

namespace {

constexpr FailureSite kCheckDesktopMenuSite{L"checkDesktopMenu", ModuleKind::Form, L"frmSettings"};
constexpr FailureSite kSubClassMenuXP2Site{L"SubClassMenuXP2", ModuleKind::Form, L"frmSettings"};

// Texts of the string table the menu shows.
constexpr int kTopCaption = 2;              // "Menu"
constexpr int kOptionsCaption = 7;          // "Polyplane Settings"
constexpr int kGotoDesktop = 83;            // "Goto Desktop "
constexpr int kFixedLanguageCaption = 84;   // "Sprache ändern", in every language
constexpr int kFixedExitCaption = 85;       // "E&nde", in every language

// Program folder + "\" + the executable's name without extension.
std::wstring ProgramPathWithoutExtension() { return ProgramFolder() + ProgramName(); }

class IgnoredMenuHelp : public MenuEventSink {
public:
    void MenuHelp(const std::wstring&, const std::wstring&, bool) override {}
};

}  // namespace

std::wstring MainForm::DesktopEntryCaption(int desktop) {
    const EngineLocations& where = CurrentEngineLocations();
    const std::wstring name = std::to_wstring(desktop);
    if (BooleanOfText(registry_.ValueRead(HKEY_CURRENT_USER, DesktopSettingKey(where, L"ShowNames"), name, L"0",
                                          REG_SZ)))
        return LanguageText(kGotoDesktop) + registry_.ValueRead(HKEY_CURRENT_USER, DesktopSettingKey(where, L"Name"), name, L"",
                                                  REG_SZ);
    return LanguageText(kGotoDesktop) + std::to_wstring(desktop + 1);
}

void MainForm::RebuildDesktopEntries(bool releaseOnly) {
    // Every hotkey is released before any is registered again. Removing an entry below
    // the highest leaves the highest index as it was.
    const int highest = menu_.HighestDesktopIndex();
    for (int i = 0; i <= highest; ++i) {
        Skipping([&] { menu_.RemoveDesktopEntry(i); });
        Skipping([&] { parts_.hotkeys.ReleaseDesktopHotkey(Window(), i); });
    }
    if (releaseOnly) return;

    const int count = std::min<int32_t>(TheDesktopModel().desktopCount, kMaxDesktopEntries);
    for (int i = 0; i < count; ++i) {
        Skipping([&] { menu_.AddDesktopEntry(i); });
        Skipping([&] { parts_.hotkeys.RegisterDesktopHotkey(Window(), i); });
        Skipping([&] { menu_.SetDesktopCaption(i, DesktopEntryCaption(i)); });
        Skipping([&] { menu_.SetDesktopChecked(i, false); });
    }
    Skipping([&] { parts_.hotkeys.HookHotkeyMessages(Window()); });
    Skipping([&] { CheckDesktopEntry(TheDesktopModel().currentDesktop); });
}

void MainForm::CheckDesktopEntry(int16_t desktop) {
    RunReported(kCheckDesktopMenuSite, [&] {
        const int highest = menu_.HighestDesktopIndex();
        // Checked first, so a wrong number leaves the check mark where it was.
        if (desktop < 0 || desktop > highest) throw RuntimeFailure(RuntimeError::SubscriptOutOfRange);
        for (int i = 0; i <= highest; ++i) menu_.SetDesktopChecked(i, false);
        menu_.SetDesktopChecked(desktop, true);
    });
}

void MainForm::SetUpMenuComponent() {
    RunReported(kSubClassMenuXP2Site, [&] {
        menu_.SetTopCaption(LanguageText(kTopCaption));
        menu_.SetDesktopCaption(0, LanguageText(kGotoDesktop) +
                                       registry_.ValueRead(HKEY_CURRENT_USER,
                                                           DesktopSettingKey(CurrentEngineLocations(), L"Name"), L"0",
                                                           L"0", REG_SZ));
        menu_.SetCaption(TrayItem::AddDesktop, LanguageText(39));
        menu_.SetCaption(TrayItem::RemoveDesktop, LanguageText(38));
        menu_.SetCaption(TrayItem::ChangeLanguage, LanguageText(kFixedLanguageCaption));
        menu_.SetCaption(TrayItem::Options, LanguageText(kOptionsCaption));
        menu_.SetCaption(TrayItem::MenuStyle, LanguageText(33));
        menu_.SetCaption(TrayItem::About, LanguageText(32));
        menu_.SetCaption(TrayItem::Exit, LanguageText(kFixedExitCaption));
        if (!menuComponent_) {
            menuEvents_ = std::make_unique<IgnoredMenuHelp>();
            menuComponent_ = std::make_unique<MenuExtended>();
            menuComponent_->Attach(Window(), ProgramPathWithoutExtension(), &menuImages_, 2, menuEvents_.get());
        }
    });
}

void MainForm::ApplyLanguageTexts() {
    SetWindowTextW(Window(), LanguageText(1).c_str());
    std::vector<std::wstring> headers;
    for (int text = 45; text <= 53; ++text) headers.push_back(LanguageText(text));
    mirrorList_->SetColumnHeaders(headers);
    menu_.SetTopCaption(LanguageText(2));
    menu_.SetCaption(TrayItem::ChangeLanguage, LanguageText(30));
    menu_.SetCaption(TrayItem::About, LanguageText(32));
    menu_.SetCaption(TrayItem::AddDesktop, LanguageText(5));
    menu_.SetCaption(TrayItem::ShowMainWindow, LanguageText(54));
    menu_.SetCaption(TrayItem::Exit, LanguageText(8));
    menu_.SetCaption(TrayItem::Help, LanguageText(55));
    menu_.SetCaption(TrayItem::MenuStyle, LanguageText(33));
    for (TrayItem separator :
         {TrayItem::FirstSeparator, TrayItem::SecondSeparator, TrayItem::ThirdSeparator, TrayItem::FourthSeparator})
        menu_.SetCaption(separator, LanguageText(4));
    menu_.SetCaption(TrayItem::Options, LanguageText(7));
    menu_.SetCaption(TrayItem::RemoveDesktop, LanguageText(6));
}

void MainForm::OnLanguageChanged(long languageId) {
    SetLanguage(languageId);
    ApplyLanguageTexts();
    SetUpMenuComponent();
    RebuildDesktopEntries(false);
}
