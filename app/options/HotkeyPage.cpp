/*
 * Runs the hotkey part of the options page: the chosen desktop's move hotkey and three
 * program-wide hotkeys for pin, next desktop and previous desktop. Each has a checkbox, a modifier
 * list and a key list. Settings live in the registry as "modifier,key", the two list positions.
 * The move hotkey is stored per desktop under the desktop setting key, the program hotkeys under
 * the application key. FillLists must run first because it sets the tables every parse uses.
 * LoadFor then shows the stored state, and the handlers write a changed combination that clashes
 * with none, then have the host rebuild its desktop entries and refresh the taken notes.
 */
#include "HotkeyPage.h"

#include "BooleanText.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "HotkeySettings.h"
#include "LanguageStrings.h"
#include "OptionsIds.h"

#include <initializer_list>

namespace {

// Each handler reports its failures under its own procedure name on this form.
FailureSite SiteOf(std::wstring_view procedure) { return {procedure, ModuleKind::Form, L"frmOptions"}; }

// Texts of the string table on this part of the page.
constexpr int kPlusText = 16;
constexpr int kMoveHotkeyText = 101;
constexpr int kPinHotkeyText = 102;
constexpr int kTakenText = 103;
constexpr int kNextHotkeyText = 202;
constexpr int kPreviousHotkeyText = 203;

// The move hotkey's controls are enabled and disabled as one group.
constexpr int kMoveControls[] = {IDC_MOVE_KEY1, IDC_MOVE_PLUS, IDC_MOVE_KEY2};

using Row = HotkeyPage::ProgramHotkeyRow;
// The pin hotkey, and the hotkeys of the next and of the previous desktop.
const Row kProgramHotkeys[] = {
    {IDC_HAS_PIN_HOTKEY, IDC_PIN_KEY1, IDC_PIN_PLUS, IDC_PIN_KEY2, IDC_PIN_TAKEN, kPinHotkeyValue, HotkeyKind::Pin,
     L"chkPinHotkey_Click", L"cboPinKey_Click", kPinHotkeyText},
    {IDC_HAS_NEXT_HOTKEY, IDC_NEXT_KEY1, IDC_NEXT_PLUS, IDC_NEXT_KEY2, IDC_NEXT_TAKEN, kNextDesktopHotkeyValue,
     HotkeyKind::Next, L"chkNextHotkey_Click", L"cboNextKey_Click", kNextHotkeyText},
    {IDC_HAS_PREVIOUS_HOTKEY, IDC_PREVIOUS_KEY1, IDC_PREVIOUS_PLUS, IDC_PREVIOUS_KEY2, IDC_PREVIOUS_TAKEN,
     kPreviousDesktopHotkeyValue, HotkeyKind::Previous, L"chkPreviousHotkey_Click", L"cboPreviousKey_Click",
     kPreviousHotkeyText},
};

// Returns -1 when nothing is selected.
int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

}  // namespace

std::wstring HotkeyPage::SettingKey(const wchar_t* setting) const {
    return DesktopSettingKey(CurrentEngineLocations(), setting);
}

// Each modifier list gets the fixed combined modifiers and each key list the table's keys, so a
// list position is exactly the number a stored setting holds.
void HotkeyPage::FillLists(const HotkeyTables& tables) {
    tables_ = tables;
    for (int list : {IDC_MOVE_KEY1, IDC_PIN_KEY1, IDC_NEXT_KEY1, IDC_PREVIOUS_KEY1}) {
        SendMessageW(page_.Item(list), CB_RESETCONTENT, 0, 0);
        for (const CombinedModifier& modifier : kCombinedModifiers)
            SendMessageW(page_.Item(list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(modifier.name));
    }
    for (int list : {IDC_MOVE_KEY2, IDC_PIN_KEY2, IDC_NEXT_KEY2, IDC_PREVIOUS_KEY2}) {
        SendMessageW(page_.Item(list), CB_RESETCONTENT, 0, 0);
        for (const HotkeyKey& key : tables.keys)
            SendMessageW(page_.Item(list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key.name.c_str()));
    }
}

void HotkeyPage::ApplyTexts() {
    SetDlgItemTextW(page_.Dialog(), IDC_HAS_MOVE_HOTKEY, LanguageText(kMoveHotkeyText).c_str());
    SetDlgItemTextW(page_.Dialog(), IDC_MOVE_PLUS, LanguageText(kPlusText).c_str());
    for (int note : {IDC_HOTKEY_TAKEN, IDC_MOVE_TAKEN})
        SetDlgItemTextW(page_.Dialog(), note, LanguageText(kTakenText).c_str());
    for (const Row& row : kProgramHotkeys) {
        SetDlgItemTextW(page_.Dialog(), row.check, LanguageText(row.text).c_str());
        SetDlgItemTextW(page_.Dialog(), row.plus, LanguageText(kPlusText).c_str());
        SetDlgItemTextW(page_.Dialog(), row.takenNote, LanguageText(kTakenText).c_str());
    }
}

// For "2,5" the modifier list selects its third entry and the key list its sixth.
void HotkeyPage::SelectStored(const std::wstring& stored, int modifierList, int keyList) {
    // A stored hotkey selects its two list entries; without one the lists keep what they showed.
    if (!CombinedHotkeyOf(stored, tables_)) return;
    const HotkeyChoice choice = ParseHotkeySetting(stored);
    SendMessageW(page_.Item(modifierList), CB_SETCURSEL, static_cast<WPARAM>(choice.modifier), 0);
    SendMessageW(page_.Item(keyList), CB_SETCURSEL, static_cast<WPARAM>(choice.key), 0);
}

void HotkeyPage::LoadFor(int desktop) {
    // A negative desktop means none is chosen, and the controls are left as they are.
    if (desktop < 0) return;
    const std::wstring n = std::to_wstring(desktop);
    // loading_ keeps the selection handlers from writing while the stored values are put into the
    // lists.
    loading_ = true;
    RunReported(SiteOf(L"cboDesktops_Click"), [&] {
        const bool hasMove =
            BooleanOfText(registry_.ValueRead(HKEY_CURRENT_USER, SettingKey(kHasMoveHotkeySetting), n, L"0", REG_SZ));
        CheckDlgButton(page_.Dialog(), IDC_HAS_MOVE_HOTKEY, hasMove ? BST_CHECKED : BST_UNCHECKED);
        EnableMoveControls(hasMove);
        SelectStored(registry_.ValueRead(HKEY_CURRENT_USER, SettingKey(kMoveHotkeySetting), n, L"", REG_SZ),
                     IDC_MOVE_KEY1, IDC_MOVE_KEY2);
        // The program hotkeys are the same for every desktop. A row counts as ticked only when its
        // stored value makes a usable hotkey.
        for (const Row& row : kProgramHotkeys) {
            const std::wstring stored =
                registry_.ValueRead(HKEY_CURRENT_USER, CurrentEngineLocations().appKey, row.value, L"", REG_SZ);
            const bool has = CombinedHotkeyOf(stored, tables_).has_value();
            CheckDlgButton(page_.Dialog(), row.check, has ? BST_CHECKED : BST_UNCHECKED);
            EnableRow(row, has);
            SelectStored(stored, row.modifierList, row.keyList);
        }
        ShowTaken(desktop);
    });
    loading_ = false;
}

void HotkeyPage::ShowTaken(int desktop) {
    const struct {
        int note;
        HotkeySlot slot;
    } notes[] = {
        {IDC_HOTKEY_TAKEN, {HotkeyKind::Switch, desktop}},
        {IDC_MOVE_TAKEN, {HotkeyKind::Move, desktop}},
    };
    // SW_SHOWNA shows a note without activating it.
    for (const auto& entry : notes)
        ShowWindow(page_.Item(entry.note), desktop >= 0 && host_.HotkeyTaken(entry.slot) ? SW_SHOWNA : SW_HIDE);
    // Program hotkeys are looked up as desktop 0 of their kind, as elsewhere on this page. With no
    // desktop chosen, every note is hidden.
    for (const Row& row : kProgramHotkeys)
        ShowWindow(page_.Item(row.takenNote), desktop >= 0 && host_.HotkeyTaken({row.kind, 0}) ? SW_SHOWNA : SW_HIDE);
}

void HotkeyPage::EnableMoveControls(bool enabled) {
    for (int id : kMoveControls) EnableWindow(page_.Item(id), enabled);
}

void HotkeyPage::EnableRow(const Row& row, bool enabled) {
    for (int id : {row.modifierList, row.plus, row.keyList}) EnableWindow(page_.Item(id), enabled);
}

// Returns true for any control this page owns, even for a notification it ignores, so the caller
// stops looking; it returns false for all other controls.
bool HotkeyPage::OnCommand(WORD id, WORD code, int desktop) {
    switch (id) {
    case IDC_HAS_MOVE_HOTKEY:
        if (code == BN_CLICKED) MoveHotkeyClicked(desktop);
        return true;
    case IDC_MOVE_KEY1:
    case IDC_MOVE_KEY2:
        if (code == CBN_SELCHANGE) MoveKeyChosen(desktop);
        return true;
    default:
        break;
    }
    for (const Row& row : kProgramHotkeys) {
        if (id == row.check) {
            if (code == BN_CLICKED) ProgramHotkeyClicked(row, desktop);
            return true;
        }
        if (id == row.modifierList || id == row.keyList) {
            if (code == CBN_SELCHANGE) ProgramKeyChosen(row, desktop);
            return true;
        }
    }
    return false;
}

// Modifier position 2 and key position 5 give "2,5", the stored form. There is no candidate while
// either list has no selection.
std::optional<std::wstring> HotkeyPage::Candidate(int modifierList, int keyList) const {
    const int modifier = Selection(page_.Item(modifierList)), key = Selection(page_.Item(keyList));
    if (modifier < 0 || key < 0) return std::nullopt;
    return std::to_wstring(modifier) + L"," + std::to_wstring(key);
}

// True also means unusable: a candidate the tables cannot turn into a system hotkey is refused
// like a clash.
bool HotkeyPage::HeldByAnotherHotkey(const std::wstring& candidate, const HotkeySlot& slot) const {
    const std::optional<SystemHotkey> wanted = CombinedHotkeyOf(candidate, tables_);
    if (!wanted) return true;  // nothing the system could register
    const std::wstring appKey = CurrentEngineLocations().appKey;
    // The slot's own stored combination does not count against it, so choosing its current hotkey
    // again is allowed.
    auto held = [&](const HotkeySlot& other, const std::optional<SystemHotkey>& combination) {
        return !(other == slot) && combination == wanted;
    };
    // Every desktop's switch hotkey and, where ticked, its move hotkey are checked. Each program
    // hotkey counts whenever its stored value makes a hotkey, with no checkbox checked.
    for (int d = 0; d < TheDesktopModel().desktopCount; ++d) {
        const std::wstring n = std::to_wstring(d);
        if (BooleanOfText(registry_.ValueRead(HKEY_CURRENT_USER, SettingKey(L"hasHotkey"), n, L"0", REG_SZ)) &&
            held({HotkeyKind::Switch, d},
                 DesktopHotkeyOf(registry_.ValueRead(HKEY_CURRENT_USER, SettingKey(L"Hotkey"), n, L"", REG_SZ), tables_)))
            return true;
        if (BooleanOfText(registry_.ValueRead(HKEY_CURRENT_USER, SettingKey(kHasMoveHotkeySetting), n, L"0", REG_SZ)) &&
            held({HotkeyKind::Move, d},
                 CombinedHotkeyOf(registry_.ValueRead(HKEY_CURRENT_USER, SettingKey(kMoveHotkeySetting), n, L"", REG_SZ),
                                  tables_)))
            return true;
    }
    for (const Row& row : kProgramHotkeys) {
        if (held({row.kind, 0},
                 CombinedHotkeyOf(registry_.ValueRead(HKEY_CURRENT_USER, appKey, row.value, L"", REG_SZ), tables_)))
            return true;
    }
    return false;
}

void HotkeyPage::MoveHotkeyClicked(int desktop) {
    RunReported(SiteOf(L"chkMoveHotkey_Click"), [&] {
        const bool ticked = IsDlgButtonChecked(page_.Dialog(), IDC_HAS_MOVE_HOTKEY) == BST_CHECKED;
        // The checkbox state is read first. With no desktop chosen nothing is written, and the
        // controls keep their enabled state.
        if (desktop < 0) return;
        registry_.ValueWrite(HKEY_CURRENT_USER, SettingKey(kHasMoveHotkeySetting), std::to_wstring(desktop),
                             ticked ? L"1" : L"0", REG_SZ);
        EnableMoveControls(ticked);
        // After the write the host rebuilds its desktop entries, and the taken notes are refreshed
        // from what it now holds.
        host_.RebuildDesktopEntries();
        ShowTaken(desktop);
    });
}

void HotkeyPage::MoveKeyChosen(int desktop) {
    RunReported(SiteOf(L"cboMoveKey_Click"), [&] {
        // The change is ignored while loading and without a desktop. A clashing or incomplete
        // choice leaves the stored hotkey as it was, while the lists go on showing the refused
        // choice.
        if (loading_ || desktop < 0) return;
        const std::optional<std::wstring> candidate = Candidate(IDC_MOVE_KEY1, IDC_MOVE_KEY2);
        if (!candidate || HeldByAnotherHotkey(*candidate, {HotkeyKind::Move, desktop})) return;
        registry_.ValueWrite(HKEY_CURRENT_USER, SettingKey(kMoveHotkeySetting), std::to_wstring(desktop), *candidate,
                             REG_SZ);
        host_.RebuildDesktopEntries();
        ShowTaken(desktop);
    });
}

void HotkeyPage::ProgramHotkeyClicked(const Row& row, int desktop) {
    RunReported(SiteOf(row.clickSite), [&] {
        const bool ticked = IsDlgButtonChecked(page_.Dialog(), row.check) == BST_CHECKED;
        // The row's lists follow the checkbox before anything is written.
        EnableRow(row, ticked);
        const std::wstring appKey = CurrentEngineLocations().appKey;
        if (!ticked) {
            // Unticking clears the stored value at once.
            registry_.ValueWrite(HKEY_CURRENT_USER, appKey, row.value, L"", REG_SZ);
        } else {
            // Ticked with a combination already shown, that one is the hotkey.
            const std::optional<std::wstring> candidate = Candidate(row.modifierList, row.keyList);
            // Ticking with an incomplete or clashing combination returns before the rebuild: the
            // box stays ticked, but nothing is stored.
            if (!candidate || HeldByAnotherHotkey(*candidate, {row.kind, 0})) return;
            registry_.ValueWrite(HKEY_CURRENT_USER, appKey, row.value, *candidate, REG_SZ);
        }
        host_.RebuildDesktopEntries();
        ShowTaken(desktop);
    });
}

void HotkeyPage::ProgramKeyChosen(const Row& row, int desktop) {
    RunReported(SiteOf(row.chosenSite), [&] {
        // A change in the lists counts only while the row's box is ticked and the page is not
        // loading.
        if (loading_ || IsDlgButtonChecked(page_.Dialog(), row.check) != BST_CHECKED) return;
        const std::optional<std::wstring> candidate = Candidate(row.modifierList, row.keyList);
        if (!candidate || HeldByAnotherHotkey(*candidate, {row.kind, 0})) return;
        registry_.ValueWrite(HKEY_CURRENT_USER, CurrentEngineLocations().appKey, row.value, *candidate, REG_SZ);
        host_.RebuildDesktopEntries();
        ShowTaken(desktop);
    });
}
