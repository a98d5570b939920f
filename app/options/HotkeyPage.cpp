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

FailureSite SiteOf(std::wstring_view procedure) { return {procedure, ModuleKind::Form, L"frmOptions"}; }

// Texts of the string table on this part of the page.
constexpr int kPlusText = 16;
constexpr int kMoveHotkeyText = 101;
constexpr int kPinHotkeyText = 102;
constexpr int kTakenText = 103;

constexpr int kMoveControls[] = {IDC_MOVE_KEY1, IDC_MOVE_PLUS, IDC_MOVE_KEY2};
constexpr int kPinControls[] = {IDC_PIN_KEY1, IDC_PIN_PLUS, IDC_PIN_KEY2};

int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

}  // namespace

std::wstring HotkeyPage::SettingKey(const wchar_t* setting) const {
    return DesktopSettingKey(CurrentEngineLocations(), setting);
}

void HotkeyPage::FillLists(const HotkeyTables& tables) {
    tables_ = tables;
    for (int list : {IDC_MOVE_KEY1, IDC_PIN_KEY1}) {
        SendMessageW(page_.Item(list), CB_RESETCONTENT, 0, 0);
        for (const CombinedModifier& modifier : kCombinedModifiers)
            SendMessageW(page_.Item(list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(modifier.name));
    }
    for (int list : {IDC_MOVE_KEY2, IDC_PIN_KEY2}) {
        SendMessageW(page_.Item(list), CB_RESETCONTENT, 0, 0);
        for (const HotkeyKey& key : tables.keys)
            SendMessageW(page_.Item(list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key.name.c_str()));
    }
}

void HotkeyPage::ApplyTexts() {
    SetDlgItemTextW(page_.Dialog(), IDC_HAS_MOVE_HOTKEY, LanguageText(kMoveHotkeyText).c_str());
    SetDlgItemTextW(page_.Dialog(), IDC_HAS_PIN_HOTKEY, LanguageText(kPinHotkeyText).c_str());
    for (int plus : {IDC_MOVE_PLUS, IDC_PIN_PLUS}) SetDlgItemTextW(page_.Dialog(), plus, LanguageText(kPlusText).c_str());
    for (int note : {IDC_HOTKEY_TAKEN, IDC_MOVE_TAKEN, IDC_PIN_TAKEN})
        SetDlgItemTextW(page_.Dialog(), note, LanguageText(kTakenText).c_str());
}

void HotkeyPage::SelectStored(const std::wstring& stored, int modifierList, int keyList) {
    // A stored hotkey selects its two list entries; without one the lists keep what they showed.
    if (!CombinedHotkeyOf(stored, tables_)) return;
    const HotkeyChoice choice = ParseHotkeySetting(stored);
    SendMessageW(page_.Item(modifierList), CB_SETCURSEL, static_cast<WPARAM>(choice.modifier), 0);
    SendMessageW(page_.Item(keyList), CB_SETCURSEL, static_cast<WPARAM>(choice.key), 0);
}

void HotkeyPage::LoadFor(int desktop) {
    if (desktop < 0) return;
    const std::wstring n = std::to_wstring(desktop);
    loading_ = true;
    RunReported(SiteOf(L"cboDesktops_Click"), [&] {
        const bool hasMove =
            BooleanOfText(registry_.ValueRead(HKEY_CURRENT_USER, SettingKey(kHasMoveHotkeySetting), n, L"0", REG_SZ));
        CheckDlgButton(page_.Dialog(), IDC_HAS_MOVE_HOTKEY, hasMove ? BST_CHECKED : BST_UNCHECKED);
        EnableMoveControls(hasMove);
        SelectStored(registry_.ValueRead(HKEY_CURRENT_USER, SettingKey(kMoveHotkeySetting), n, L"", REG_SZ),
                     IDC_MOVE_KEY1, IDC_MOVE_KEY2);
        const std::wstring pin =
            registry_.ValueRead(HKEY_CURRENT_USER, CurrentEngineLocations().appKey, kPinHotkeyValue, L"", REG_SZ);
        const bool hasPin = CombinedHotkeyOf(pin, tables_).has_value();
        CheckDlgButton(page_.Dialog(), IDC_HAS_PIN_HOTKEY, hasPin ? BST_CHECKED : BST_UNCHECKED);
        EnablePinControls(hasPin);
        SelectStored(pin, IDC_PIN_KEY1, IDC_PIN_KEY2);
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
        {IDC_PIN_TAKEN, {HotkeyKind::Pin, 0}},
    };
    for (const auto& entry : notes)
        ShowWindow(page_.Item(entry.note), desktop >= 0 && host_.HotkeyTaken(entry.slot) ? SW_SHOWNA : SW_HIDE);
}

void HotkeyPage::EnableMoveControls(bool enabled) {
    for (int id : kMoveControls) EnableWindow(page_.Item(id), enabled);
}

void HotkeyPage::EnablePinControls(bool enabled) {
    for (int id : kPinControls) EnableWindow(page_.Item(id), enabled);
}

bool HotkeyPage::OnCommand(WORD id, WORD code, int desktop) {
    switch (id) {
    case IDC_HAS_MOVE_HOTKEY:
        if (code == BN_CLICKED) MoveHotkeyClicked(desktop);
        return true;
    case IDC_MOVE_KEY1:
    case IDC_MOVE_KEY2:
        if (code == CBN_SELCHANGE) MoveKeyChosen(desktop);
        return true;
    case IDC_HAS_PIN_HOTKEY:
        if (code == BN_CLICKED) PinHotkeyClicked(desktop);
        return true;
    case IDC_PIN_KEY1:
    case IDC_PIN_KEY2:
        if (code == CBN_SELCHANGE) PinKeyChosen(desktop);
        return true;
    default:
        return false;
    }
}

std::optional<std::wstring> HotkeyPage::Candidate(int modifierList, int keyList) const {
    const int modifier = Selection(page_.Item(modifierList)), key = Selection(page_.Item(keyList));
    if (modifier < 0 || key < 0) return std::nullopt;
    return std::to_wstring(modifier) + L"," + std::to_wstring(key);
}

bool HotkeyPage::HeldByAnotherHotkey(const std::wstring& candidate, const HotkeySlot& slot) const {
    const std::optional<SystemHotkey> wanted = CombinedHotkeyOf(candidate, tables_);
    if (!wanted) return true;  // nothing the system could register
    const std::wstring appKey = CurrentEngineLocations().appKey;
    auto held = [&](const HotkeySlot& other, const std::optional<SystemHotkey>& combination) {
        return !(other == slot) && combination == wanted;
    };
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
    return held({HotkeyKind::Pin, 0},
                CombinedHotkeyOf(registry_.ValueRead(HKEY_CURRENT_USER, appKey, kPinHotkeyValue, L"", REG_SZ), tables_));
}

void HotkeyPage::MoveHotkeyClicked(int desktop) {
    RunReported(SiteOf(L"chkMoveHotkey_Click"), [&] {
        const bool ticked = IsDlgButtonChecked(page_.Dialog(), IDC_HAS_MOVE_HOTKEY) == BST_CHECKED;
        if (desktop < 0) return;
        registry_.ValueWrite(HKEY_CURRENT_USER, SettingKey(kHasMoveHotkeySetting), std::to_wstring(desktop),
                             ticked ? L"1" : L"0", REG_SZ);
        EnableMoveControls(ticked);
        host_.RebuildDesktopEntries();
        ShowTaken(desktop);
    });
}

void HotkeyPage::MoveKeyChosen(int desktop) {
    RunReported(SiteOf(L"cboMoveKey_Click"), [&] {
        if (loading_ || desktop < 0) return;
        const std::optional<std::wstring> candidate = Candidate(IDC_MOVE_KEY1, IDC_MOVE_KEY2);
        if (!candidate || HeldByAnotherHotkey(*candidate, {HotkeyKind::Move, desktop})) return;
        registry_.ValueWrite(HKEY_CURRENT_USER, SettingKey(kMoveHotkeySetting), std::to_wstring(desktop), *candidate,
                             REG_SZ);
        host_.RebuildDesktopEntries();
        ShowTaken(desktop);
    });
}

void HotkeyPage::PinHotkeyClicked(int desktop) {
    RunReported(SiteOf(L"chkPinHotkey_Click"), [&] {
        const bool ticked = IsDlgButtonChecked(page_.Dialog(), IDC_HAS_PIN_HOTKEY) == BST_CHECKED;
        EnablePinControls(ticked);
        const std::wstring appKey = CurrentEngineLocations().appKey;
        if (!ticked) {
            registry_.ValueWrite(HKEY_CURRENT_USER, appKey, kPinHotkeyValue, L"", REG_SZ);
        } else {
            // Ticked with a combination already shown, that one is the pin hotkey.
            const std::optional<std::wstring> candidate = Candidate(IDC_PIN_KEY1, IDC_PIN_KEY2);
            if (!candidate || HeldByAnotherHotkey(*candidate, {HotkeyKind::Pin, 0})) return;
            registry_.ValueWrite(HKEY_CURRENT_USER, appKey, kPinHotkeyValue, *candidate, REG_SZ);
        }
        host_.RebuildDesktopEntries();
        ShowTaken(desktop);
    });
}

void HotkeyPage::PinKeyChosen(int desktop) {
    RunReported(SiteOf(L"cboPinKey_Click"), [&] {
        if (loading_ || IsDlgButtonChecked(page_.Dialog(), IDC_HAS_PIN_HOTKEY) != BST_CHECKED) return;
        const std::optional<std::wstring> candidate = Candidate(IDC_PIN_KEY1, IDC_PIN_KEY2);
        if (!candidate || HeldByAnotherHotkey(*candidate, {HotkeyKind::Pin, 0})) return;
        registry_.ValueWrite(HKEY_CURRENT_USER, CurrentEngineLocations().appKey, kPinHotkeyValue, *candidate, REG_SZ);
        host_.RebuildDesktopEntries();
        ShowTaken(desktop);
    });
}
