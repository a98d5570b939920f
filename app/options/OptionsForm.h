#pragma once
// frmOptions: Plexor's settings dialog. It edits one desktop at a time (hotkey, name,
// password; the desktop chosen in its list) and four program-wide options; every change
// is written at once. Modeless and single: opened again it only comes forward. Its own
// close command is disabled; only its close button closes it. A tab strip control selects
// its five pages (the fifth: the window rules).
#include "AxControl.h"
#include "DesktopContents.h"
#include "DialogBase.h"
#include "HotkeyPage.h"
#include "HotkeyTables.h"
#include "LanguageRuntime.h"
#include "MainFormParts.h"
#include "OptionsHost.h"
#include "OptionsPage.h"
#include "PasswordPage.h"
#include "Registry.h"
#include "RulesPage.h"
#include "ScopedHandle.h"

#include <array>
#include <memory>
#include <optional>

class OptionsForm final : public OptionsDialog, private DialogBase {
public:
    explicit OptionsForm(OptionsHost& host);
    ~OptionsForm() override;

    // Opens the dialog, or brings the open one forward.
    void Show(HWND owner) override;
    bool IsOpen() const { return Dialog() != nullptr; }
    // close_cmd: commits the password entries, animates into the notification area and
    // unloads. Does nothing while the password entries hold the dialog open.
    void Close();
    // Unloads the dialog without committing anything (the program is ending).
    void Unload();
    // Gives a message of the program's loop to the dialog first (keys between its
    // controls, keys for the tab strip); true when it was taken.
    bool TranslateDialogMessage(MSG& message);

    using DialogBase::Dialog;
    // The page fmeInfo(index) and the tab strip, while open.
    HWND Page(int index) const { return pages_[static_cast<size_t>(index)]->Dialog(); }
    AxControl* TabStrip() const { return tabStrip_.get(); }
    const RulesPage* Rules() const { return rulesPage_ ? &*rulesPage_ : nullptr; }

private:
    bool OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDialogGone() override;
    void OnDpiChanged(UINT dpi) override;
    INT_PTR OnPageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(WORD id, WORD code);

    // Opening.
    void Load();
    void CreatePages();
    void CreateTabStrip();
    void DisableCloseCommand();
    void FillDesktopList();
    void FillKeyLists();
    void ReadProgramOptions();
    void ApplyTexts();
    void OnLanguageChanged(long languageId);

    // The chosen desktop and its settings.
    int ChosenDesktop() const;
    void SelectDesktop();
    void HotkeyClicked();
    void EnableHotkeyControls(bool enabled);
    void KeyChosen();
    void ShowNamesClicked();
    void NameChanged();
    void ProgramOptionClicked(WORD id);
    void WriteRunValue(bool start);

    // Pages, layout and closing.
    void ShowOnlyPage(int index);
    void OnTabEvent(DISPID dispid, const DISPPARAMS& params);
    void LayOut();
    void PaintHeader(HDC dc);
    void WatchEntries();
    // The chooser and the tabs go back to the password page of the desktop it shows.
    void ReturnToPasswordPage();
    // "Always on this desktop": a window rule from the task window chosen in the list.
    void KeepChosenTaskHere();
    // While the password page holds the close button disabled, that page stays in sight:
    // another tab chosen meanwhile gives way to it again.
    void KeepPasswordReasonInSight();

    std::wstring DesktopKey(const wchar_t* name) const;

    OptionsHost& host_;
    Registry registry_;
    HotkeyTables tables_;
    bool loading_ = false;
    std::unique_ptr<langruntime::RuntimeSupport> languageSupport_;
    std::unique_ptr<AxControl> tabStrip_;
    std::array<std::unique_ptr<OptionsPage>, 5> pages_;
    std::optional<PasswordPage> password_;
    std::optional<DesktopContents> contents_;
    std::optional<HotkeyPage> hotkeyPage_;
    std::optional<RulesPage> rulesPage_;
    ScopedIcon headIcon_;
    GdiObject headBrush_;
    GdiObject titleFont_;
};
