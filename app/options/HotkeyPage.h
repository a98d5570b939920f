#pragma once
// The hotkey part of the options dialog's first page beyond the chosen desktop's own
// hotkey: the desktop's move hotkey (sends the window in front there), the program's
// hotkeys that are no desktop's (the pin hotkey, the hotkeys of the next and of the
// previous desktop), and beside each hotkey of the page a note when another program holds it.
// Every change is written at once and the hotkeys are registered again at once.
#include "HotkeyCombinations.h"
#include "HotkeySlot.h"
#include "HotkeyTables.h"
#include "OptionsHost.h"
#include "OptionsPage.h"
#include "Registry.h"

#include <optional>
#include <string>

class HotkeyPage {
public:
    HotkeyPage(OptionsPage& page, OptionsHost& host) : page_(page), host_(host) {}

    void FillLists(const HotkeyTables& tables);
    void ApplyTexts();
    // The page for desktop: its move hotkey, the pin hotkey and which of the page's keys
    // another program holds.
    void LoadFor(int desktop);
    // The notes beside the hotkeys of desktop (after each registration).
    void ShowTaken(int desktop);
    // The page's own commands; false for any other control.
    bool OnCommand(WORD id, WORD code, int desktop);

    // A hotkey of the program that is no desktop's: its controls and its AppKey value.
    struct ProgramHotkeyRow {
        int check, modifierList, plus, keyList, takenNote;
        const wchar_t* value;
        HotkeyKind kind;
        const wchar_t* clickSite;
        const wchar_t* chosenSite;
        int text;
    };

private:
    void MoveHotkeyClicked(int desktop);
    void MoveKeyChosen(int desktop);
    void ProgramHotkeyClicked(const ProgramHotkeyRow& row, int desktop);
    void ProgramKeyChosen(const ProgramHotkeyRow& row, int desktop);
    void EnableMoveControls(bool enabled);
    void EnableRow(const ProgramHotkeyRow& row, bool enabled);
    void SelectStored(const std::wstring& stored, int modifierList, int keyList);
    // The candidate of two lists in the stored form; none while either has no selection.
    std::optional<std::wstring> Candidate(int modifierList, int keyList) const;
    // True when a hotkey of the program other than slot already is that combination.
    bool HeldByAnotherHotkey(const std::wstring& candidate, const HotkeySlot& slot) const;
    std::wstring SettingKey(const wchar_t* setting) const;

    OptionsPage& page_;
    OptionsHost& host_;
    Registry registry_;
    HotkeyTables tables_;
    bool loading_ = false;
};
