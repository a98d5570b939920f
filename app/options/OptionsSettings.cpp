// The options dialog's settings: the chosen desktop's hotkey and name, and the four
// program-wide options. Every change is written at once; a change the tray menu or the
// hotkeys depend on rebuilds the tray menu's desktop entries.
#include "OptionsForm.h"

#include "BooleanText.h"
#include "DesktopInTray.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "OptionsIds.h"
#include "SystemText.h"

#include <string>

namespace {

// The per-user Run key: each value there names a program Windows starts at logon, and kRunValue is
// this program's entry.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"plexor";

// Failures are reported as raised in the named procedure of the frmOptions form.
FailureSite SiteOf(std::wstring_view procedure) { return {procedure, ModuleKind::Form, L"frmOptions"}; }

// The buffer holds the length plus the terminator, then is cut to the characters actually copied.
std::wstring TextOfWindow(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The controls of the hotkey group, enabled while the desktop has a hotkey.
constexpr int kHotkeyControls[] = {IDC_HOTKEY_FRAME, IDC_KEY1, IDC_KEY2, IDC_KEY1_LABEL, IDC_KEY2_LABEL, IDC_KEY_PLUS};

// The chosen index, or CB_ERR (-1) when the list has no selection.
int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

// The program as the Run value names it: its folder, its name and ".exe".
std::wstring ProgramPath() { return ProgramFolder() + ProgramName() + L".exe"; }

}  // namespace

// Each per-desktop setting is a key under the program's key, with one value per desktop named by
// its number; e.g. DesktopKey(L"Name") with value "2" holds desktop 2's name.
std::wstring OptionsForm::DesktopKey(const wchar_t* name) const { return CurrentEngineLocations().appKey + L"\\" + name; }

// -1 while no desktop is chosen at the top.
int OptionsForm::ChosenDesktop() const { return Selection(GetDlgItem(Dialog(), IDC_DESKTOPS)); }

void OptionsForm::SelectDesktop() {
    const int desktop = ChosenDesktop();
    // With nothing chosen, the pages keep what they show.
    if (desktop < 0) return;
    // What was typed for the desktop shown is stored first; entries that differ, or a
    // tick without a password, keep the user on that desktop's page.
    bool left = true;
    if (password_ && password_->ShownDesktop() != desktop)
        RunReported(SiteOf(L"cboDesktops_Click"), [&] { left = password_->Commit(); });
    // When Commit refuses, nothing of the newly chosen desktop is loaded, and the other fields
    // keep the shown desktop's values.
    if (!left) {
        ReturnToPasswordPage();
        return;
    }
    const std::wstring n = std::to_wstring(desktop);
    OptionsPage& hotkeyPage = *pages_[0];
    // While loading_ is set, KeyChosen stores nothing, so filling the two lists below never writes
    // a hotkey back.
    loading_ = true;
    RunReported(SiteOf(L"cboDesktops_Click"), [&] {
        const bool hasHotkey =
            BooleanOfText(registry_.ValueRead(HKEY_CURRENT_USER, DesktopKey(L"hasHotkey"), n, L"0", REG_SZ));
        CheckDlgButton(hotkeyPage.Dialog(), IDC_HAS_HOTKEY, hasHotkey ? BST_CHECKED : BST_UNCHECKED);
        EnableHotkeyControls(hasHotkey);
        // A stored hotkey selects its two list entries; without one (or with a damaged
        // one) the lists keep what they showed.
        const std::wstring hotkey = registry_.ValueRead(HKEY_CURRENT_USER, DesktopKey(L"Hotkey"), n, L"", REG_SZ);
        if (hotkey.find(L',') != std::wstring::npos) {
            try {
                const HotkeyChoice choice = ParseHotkeySetting(hotkey);
                // Only indices inside both ranges are selected; e.g. "2,15" selects modifier entry
                // 2 and key entry 15 when 2 is below kModifierNameCount and 15 below
                // kHotkeyTableSize.
                if (choice.modifier >= 0 && choice.modifier < kModifierNameCount && choice.key >= 0 &&
                    choice.key < kHotkeyTableSize) {
                    SendMessageW(hotkeyPage.Item(IDC_KEY1), CB_SETCURSEL, static_cast<WPARAM>(choice.modifier), 0);
                    SendMessageW(hotkeyPage.Item(IDC_KEY2), CB_SETCURSEL, static_cast<WPARAM>(choice.key), 0);
                }
            } catch (const AppError&) {
            }
        }
        const std::wstring showNames = registry_.ValueRead(HKEY_CURRENT_USER, DesktopKey(L"ShowNames"), n, L"0", REG_SZ);
        // Only the exact text "1" ticks Show names; hasHotkey goes through BooleanOfText instead.
        CheckDlgButton(pages_[1]->Dialog(), IDC_SHOW_NAMES, showNames == L"1" ? BST_CHECKED : BST_UNCHECKED);
        SetWindowTextW(pages_[1]->Item(IDC_NAME),
                       registry_.ValueRead(HKEY_CURRENT_USER, DesktopKey(L"Name"), n, L"", REG_SZ).c_str());
        // These load after the Commit above, so entries typed for the previous desktop were stored
        // before they are cleared.
        if (password_) password_->LoadFor(desktop);
        if (contents_) contents_->LoadFor(desktop);
    });
    // The hotkey page loads outside the reported block, but still while loading_ is set.
    if (hotkeyPage_) hotkeyPage_->LoadFor(desktop);
    loading_ = false;
}

void OptionsForm::EnableHotkeyControls(bool enabled) {
    // Labels and frame are switched along with the lists, so the whole group reads as on or off.
    for (int id : kHotkeyControls) EnableWindow(pages_[0]->Item(id), enabled);
}

void OptionsForm::HotkeyClicked() {
    RunReported(SiteOf(L"chkHotkey_Click"), [&] {
        const UINT state = IsDlgButtonChecked(pages_[0]->Dialog(), IDC_HAS_HOTKEY);
        // An indeterminate tick is neither state: nothing is stored and the controls stay as they
        // are.
        if (state == BST_INDETERMINATE) return;
        const bool ticked = state == BST_CHECKED;
        // Without a chosen desktop only the controls follow the tick, and nothing is stored.
        if (ChosenDesktop() >= 0) {
            registry_.ValueWrite(HKEY_CURRENT_USER, DesktopKey(L"hasHotkey"), std::to_wstring(ChosenDesktop()),
                                 ticked ? L"1" : L"0", REG_SZ);
            // Rebuilt after the write, so the tray menu reads the new flag.
            host_.RebuildDesktopEntries();
            if (hotkeyPage_) hotkeyPage_->ShowTaken(ChosenDesktop());
        }
        EnableHotkeyControls(ticked);
    });
}

void OptionsForm::KeyChosen() {
    // The same handler serves both lists (cboKey1_Click, cboKey2_Click).
    RunReported(SiteOf(L"cboKey1_Click"), [&] {
        // Set by SelectDesktop while it fills the lists for another desktop.
        if (loading_) return;
        // Both lists need a selection; e.g. modifier 2 with key 15 forms the candidate "2,15", the
        // same form SelectDesktop parses.
        const int modifier = Selection(pages_[0]->Item(IDC_KEY1)), key = Selection(pages_[0]->Item(IDC_KEY2));
        if (modifier < 0 || key < 0 || ChosenDesktop() < 0) return;
        const std::wstring candidate = std::to_wstring(modifier) + L"," + std::to_wstring(key);
        // A combination some desktop already holds (the chosen one included) is not stored.
        for (int d = 0; d < TheDesktopModel().desktopCount; ++d)
            if (registry_.ValueRead(HKEY_CURRENT_USER, DesktopKey(L"Hotkey"), std::to_wstring(d), L"", REG_SZ) ==
                candidate)
                return;
        // Reached only when no desktop from 0 to desktopCount-1 holds the candidate.
        registry_.ValueWrite(HKEY_CURRENT_USER, DesktopKey(L"Hotkey"), std::to_wstring(ChosenDesktop()), candidate,
                             REG_SZ);
        host_.RebuildDesktopEntries();
        if (hotkeyPage_) hotkeyPage_->ShowTaken(ChosenDesktop());
    });
}

void OptionsForm::ShowNamesClicked() {
    RunReported(SiteOf(L"shownames_chk_Click"), [&] {
        if (ChosenDesktop() < 0) return;
        // An indeterminate tick counts as not ticked here and is stored as "0".
        const bool ticked = IsDlgButtonChecked(pages_[1]->Dialog(), IDC_SHOW_NAMES) == BST_CHECKED;
        registry_.ValueWrite(HKEY_CURRENT_USER, DesktopKey(L"ShowNames"), std::to_wstring(ChosenDesktop()),
                             ticked ? L"1" : L"0", REG_SZ);
        host_.RebuildDesktopEntries();
    });
}

void OptionsForm::NameChanged() {
    RunReported(SiteOf(L"name_txt_Change"), [&] {
        if (ChosenDesktop() < 0) return;
        // Runs on each change of the text, so every keystroke writes the name and rebuilds the
        // tray entries; an empty box stores an empty name.
        registry_.ValueWrite(HKEY_CURRENT_USER, DesktopKey(L"Name"), std::to_wstring(ChosenDesktop()),
                             TextOfWindow(pages_[1]->Item(IDC_NAME)), REG_SZ);
        host_.RebuildDesktopEntries();
    });
}

void OptionsForm::ReadProgramOptions() {
    const std::wstring appKey = CurrentEngineLocations().appKey;
    // Any non-empty Run value counts as starting with Windows, whatever path it names.
    const bool startsWithWindows = !registry_.ValueRead(HKEY_CURRENT_USER, kRunKey, kRunValue, L"", REG_SZ).empty();
    CheckDlgButton(Dialog(), IDC_LOAD_WIN_START, startsWithWindows ? BST_CHECKED : BST_UNCHECKED);
    // The Run value names the program where it runs now, also after it was moved.
    if (startsWithWindows) WriteRunValue(true);
    // Any stored value other than "0" ticks the box, and a missing value reads as "0".
    CheckDlgButton(Dialog(), IDC_SPLASH,
                   registry_.ValueRead(HKEY_CURRENT_USER, appKey, L"ShowSplash", L"0", REG_SZ) != L"0" ? BST_CHECKED
                                                                                                   : BST_UNCHECKED);
    CheckDlgButton(Dialog(), IDC_DESKTOP_ICONS,
                   registry_.ValueRead(HKEY_CURRENT_USER, appKey, L"UseIcons", L"0", REG_SZ) != L"0" ? BST_CHECKED
                                                                                                 : BST_UNCHECKED);
    CheckDlgButton(Dialog(), IDC_CLASSIC_TRAY_ICON,
                   ClassicTrayIconChosen(registry_.ValueRead(HKEY_CURRENT_USER, appKey, kClassicTrayIconValue, L"0",
                                                             REG_SZ))
                       ? BST_CHECKED
                       : BST_UNCHECKED);
}

// Ticked writes the program's current path; cleared removes the value rather than emptying it.
void OptionsForm::WriteRunValue(bool start) {
    if (start)
        registry_.ValueWrite(HKEY_CURRENT_USER, kRunKey, kRunValue, ProgramPath(), REG_SZ);
    else
        registry_.ValueDelete(HKEY_CURRENT_USER, kRunKey, kRunValue);
}

void OptionsForm::ProgramOptionClicked(WORD id) {
    // The tick is read once, before the switch, so each option stores the state the click left.
    const bool ticked = IsDlgButtonChecked(Dialog(), id) == BST_CHECKED;
    const std::wstring appKey = CurrentEngineLocations().appKey;
    switch (id) {
    case IDC_LOAD_WIN_START:
        RunReported(SiteOf(L"chkLoadWinStart_Click"), [&] { WriteRunValue(ticked); });
        break;
    case IDC_SPLASH:
        RunReported(SiteOf(L"chkSplash_Click"), [&] {
            // Stored only; unlike the tray icon option, nothing is refreshed now.
            registry_.ValueWrite(HKEY_CURRENT_USER, appKey, L"ShowSplash", ticked ? L"1" : L"0", REG_SZ);
        });
        break;
    case IDC_DESKTOP_ICONS:
        RunReported(SiteOf(L"chkDskIcon_Click"), [&] {
            registry_.ValueWrite(HKEY_CURRENT_USER, appKey, L"UseIcons", ticked ? L"1" : L"0", REG_SZ);
        });
        break;
    case IDC_CLASSIC_TRAY_ICON:
        // The tray changes its icon at once.
        RunReported(SiteOf(L"chkClassicTrayIcon_Click"), [&] {
            registry_.ValueWrite(HKEY_CURRENT_USER, appKey, kClassicTrayIconValue, ticked ? L"1" : L"0", REG_SZ);
            // Runs after the write, so the tray reads the new value.
            host_.ShowDesktopInTray();
        });
        break;
    // Any other id is ignored.
    default:
        break;
    }
}
