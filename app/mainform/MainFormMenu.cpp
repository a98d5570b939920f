// The tray menu members of the main form: rebuilding the desktop entries, the check
// mark, the captions in the current language and the menu component.
#include "MainForm.h"

#include "AppError.h"
#include "BooleanText.h"
#include "DesktopInTray.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "LanguageStrings.h"
#include "SkippedOnFailure.h"
#include "SystemText.h"
#include "WindowsOnDesktops.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Each failure site names the routine, the module kind and the module under which RunReported
// files a failure of the member that uses it.
constexpr FailureSite kCheckDesktopMenuSite{L"checkDesktopMenu", ModuleKind::Form, L"frmSettings"};
constexpr FailureSite kSubClassMenuXP2Site{L"SubClassMenuXP2", ModuleKind::Form, L"frmSettings"};
constexpr FailureSite kMoveWindowSite{L"mnuMoveWindow_Click", ModuleKind::Form, L"frmSettings"};
constexpr FailureSite kPinWindowSite{L"mnuPinWindow_Click", ModuleKind::Form, L"frmSettings"};

// Texts of the string table the menu shows.
constexpr int kTopCaption = 2;              // "Menu"
constexpr int kOptionsCaption = 7;          // "Polyplane Settings"
constexpr int kGotoDesktop = 83;            // "Goto Desktop "
constexpr int kFixedLanguageCaption = 84;   // "Sprache ändern", in every language
constexpr int kFixedExitCaption = 85;       // "E&nde", in every language
constexpr int kMoveWindowCaption = 74;      // "Fenster verschieben nach"
constexpr int kPinWindowCaption = 75;       // "Fenster auf allen Desktops"
constexpr int kNextDesktopCaption = 200;    // "Nächster Desktop"
constexpr int kPreviousDesktopCaption = 201;  // "Vorheriger Desktop"

// Program folder + "\" + the executable's name without extension.
std::wstring ProgramPathWithoutExtension() { return ProgramFolder() + ProgramName(); }

// The event sink handed to the menu component: every menu help notification is dropped.
// menuEvents_ is declared before menuComponent_, so the sink is destroyed after the component that
// holds its pointer.
class IgnoredMenuHelp : public MenuEventSink {
public:
    void MenuHelp(const std::wstring&, const std::wstring&, bool) override {}
};

}  // namespace

// Reads the desktop's ShowNames setting (value named by the desktop number, default "0"). When it
// reads as true, the caption is the goto text plus the readable form of its Name value (default
// empty). Otherwise it is the goto text plus the number counted from 1: desktop 2 shows 3.
std::wstring MainForm::DesktopEntryCaption(int desktop) {
    const EngineLocations& where = CurrentEngineLocations();
    const std::wstring name = std::to_wstring(desktop);
    if (BooleanOfText(registry_.ValueRead(HKEY_CURRENT_USER, DesktopSettingKey(where, L"ShowNames"), name, L"0",
                                          REG_SZ)))
        return LanguageText(kGotoDesktop) +
               ReadableName(registry_.ValueRead(HKEY_CURRENT_USER, DesktopSettingKey(where, L"Name"), name, L"", REG_SZ));
    return LanguageText(kGotoDesktop) + std::to_wstring(desktop + 1);
}

// Each step runs on its own under Skipping, so one failing removal, release or registration does
// not keep the later steps from running.
void MainForm::RebuildDesktopEntries(bool releaseOnly) {
    // Every hotkey is released before any is registered again. Removing an entry below
    // the highest leaves the highest index as it was.
    const int highest = menu_.HighestDesktopIndex();
    // Runs up to the old highest index, not the desktop count, so entries and hotkeys of desktops
    // beyond a lowered count are removed and released too.
    for (int i = 0; i <= highest; ++i) {
        Skipping([&] { menu_.RemoveDesktopEntry(i); });
        Skipping([&] { parts_.hotkeys.ReleaseDesktopHotkey(Window(), i); });
    }
    Skipping([&] { parts_.hotkeys.ReleasePinHotkey(Window()); });
    Skipping([&] { parts_.hotkeys.ReleaseNeighbourHotkeys(Window()); });
    if (releaseOnly) return;

    // Desktops beyond kMaxDesktopEntries get neither an entry nor a hotkey: with the count above
    // the cap, only the first kMaxDesktopEntries are built.
    const int count = std::min<int32_t>(TheDesktopModel().desktopCount, kMaxDesktopEntries);
    for (int i = 0; i < count; ++i) {
        Skipping([&] { menu_.AddDesktopEntry(i); });
        Skipping([&] { parts_.hotkeys.RegisterDesktopHotkey(Window(), i); });
        Skipping([&] { menu_.SetDesktopCaption(i, DesktopEntryCaption(i)); });
        // Every entry starts unchecked; the last step puts the mark on the current desktop.
        Skipping([&] { menu_.SetDesktopChecked(i, false); });
    }
    Skipping([&] { parts_.hotkeys.RegisterPinHotkey(Window()); });
    Skipping([&] { parts_.hotkeys.RegisterNeighbourHotkeys(Window()); });
    // Hooked only after all desktop, pin and neighbour hotkeys are registered again.
    Skipping([&] { parts_.hotkeys.HookHotkeyMessages(Window()); });
    Skipping([&] { CheckDesktopEntry(TheDesktopModel().currentDesktop); });
}

// The same captions as a rebuild sets, without removing entries or touching hotkeys.
void MainForm::RefreshDesktopCaptions() {
    const int count = std::min<int32_t>(TheDesktopModel().desktopCount, kMaxDesktopEntries);
    for (int i = 0; i < count; ++i) Skipping([&] { menu_.SetDesktopCaption(i, DesktopEntryCaption(i)); });
    Skipping([&] { CheckDesktopEntry(TheDesktopModel().currentDesktop); });
}

// A failure, the out-of-range throw included, is caught and reported under the checkDesktopMenu
// site. With highest index 3 and desktop 5, nothing is unchecked. With desktop 2, entries 0 to 3
// are cleared and only 2 is marked.
void MainForm::CheckDesktopEntry(int16_t desktop) {
    RunReported(kCheckDesktopMenuSite, [&] {
        const int highest = menu_.HighestDesktopIndex();
        // Checked first, so a wrong number leaves the check mark where it was.
        if (desktop < 0 || desktop > highest) throw RuntimeFailure(RuntimeError::SubscriptOutOfRange);
        for (int i = 0; i <= highest; ++i) menu_.SetDesktopChecked(i, false);
        menu_.SetDesktopChecked(desktop, true);
    });
}

// The move targets are the desktops below the cap that have an entry, except the one on screen,
// each with its entry's caption. With three desktops and desktop 1 on screen, the targets are 0
// and 2.
void MainForm::UpdateWindowInFrontEntries() {
    const DesktopModel& model = TheDesktopModel();
    const std::optional<RecordedWindow> front = parts_.front.Current();
    std::vector<TrayMenu::MoveTarget> targets;
    const int count = std::min<int32_t>(model.desktopCount, kMaxDesktopEntries);
    for (int i = 0; i < count; ++i) {
        if (i != model.currentDesktop && menu_.HasDesktopEntry(i)) targets.push_back({i, menu_.DesktopCaption(i)});
    }
    menu_.SetMoveTargets(targets);
    // Disabled both without a window in front and without a target, as with a single desktop.
    menu_.SetEnabled(TrayItem::MoveWindow, front.has_value() && !targets.empty());
    menu_.SetEnabled(TrayItem::PinWindow, front.has_value());
    // With one desktop there is no other to go to.
    menu_.SetEnabled(TrayItem::NextDesktop, model.desktopCount > 1);
    menu_.SetEnabled(TrayItem::PreviousDesktop, model.desktopCount > 1);
    // The && stops before front is dereferenced when there is no window in front, leaving the pin
    // entry unchecked.
    menu_.SetChecked(TrayItem::PinWindow, front && model.IsPinned(front->hwnd, front->processId));
}

// The captions are set on every call, but the component and its sink are created and attached only
// on the first. Later calls, such as a language change, just renew the texts.
void MainForm::SetUpMenuComponent() {
    RunReported(kSubClassMenuXP2Site, [&] {
        menu_.SetTopCaption(LanguageText(kTopCaption));
        // Desktop 0's caption takes its Name value (named "0", default "0") directly, not through
        // ReadableName.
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

// Sets the window title, the mirror list's nine column headers from texts 45 to 53, and every
// fixed tray caption. All five separators get the same text.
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
    menu_.SetCaption(TrayItem::MoveWindow, LanguageText(kMoveWindowCaption));
    menu_.SetCaption(TrayItem::PinWindow, LanguageText(kPinWindowCaption));
    menu_.SetCaption(TrayItem::NextDesktop, LanguageText(kNextDesktopCaption));
    menu_.SetCaption(TrayItem::PreviousDesktop, LanguageText(kPreviousDesktopCaption));
    for (TrayItem separator : {TrayItem::FirstSeparator, TrayItem::SecondSeparator, TrayItem::ThirdSeparator,
                               TrayItem::FourthSeparator, TrayItem::FifthSeparator})
        menu_.SetCaption(separator, LanguageText(4));
    menu_.SetCaption(TrayItem::Options, LanguageText(7));
    menu_.SetCaption(TrayItem::RemoveDesktop, LanguageText(6));
}

// The language is set first so that every LanguageText call after it returns the new language. The
// rebuild comes last, so the desktop captions, which hold the goto text, change too. The hotkeys
// are registered again along with them.
void MainForm::OnLanguageChanged(long languageId) {
    SetLanguage(languageId);
    ApplyLanguageTexts();
    SetUpMenuComponent();
    RebuildDesktopEntries(false);
}

// Failures are reported under the mnuMoveWindow_Click site. TellWindowsThatCannotMove runs even
// when there is no window in front.
void MainForm::MoveWindowInFrontTo(int16_t desktop) {
    // Inside a switch or a change of the desktop count the model is half changed; once
    // the end has begun every window is on its way back.
    if (!loaded_ || switching_ || countChanging_ || EndBegun()) return;
    RunReported(kMoveWindowSite, [&] {
        if (const std::optional<RecordedWindow> front = parts_.front.Current())
            MoveWindowToDesktop(*front, desktop, parts_.windows);
        TellWindowsThatCannotMove();
    });
}

// Bails out under the same conditions as MoveWindowInFrontTo. The new pin state is the opposite of
// what the model holds for the window's handle and process id. Without a window in front, nothing
// changes.
void MainForm::TogglePinOfWindowInFront() {
    if (!loaded_ || switching_ || countChanging_ || EndBegun()) return;
    RunReported(kPinWindowSite, [&] {
        const std::optional<RecordedWindow> front = parts_.front.Current();
        if (!front) return;
        SetWindowPinned(*front, !TheDesktopModel().IsPinned(front->hwnd, front->processId));
    });
}
