/*
 * Keeps the window rules page of the options dialog: rules_ holds the rules read by Load, the list
 * view shows one row per rule, and the editor shows the selected rule. Add, Change, Remove, Move
 * and KeepProgramOn change rules_ and hand it to Store, which writes the whole list, tells the
 * host and redraws the list with the new selection. OnCommand and OnNotify route the page's clicks
 * and list selection changes. The note line shows the rules skipped on loading, or why an edit was
 * refused. ApplyTexts may run more than once; the columns are inserted only the first time.
 */
#include "RulesPage.h"

#include "AppError.h"
#include "DesktopContents.h"
#include "DesktopModel.h"
#include "DpiScale.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "LanguageStrings.h"
#include "MessageBoxSeam.h"
#include "OptionsIds.h"
#include "Registry.h"
#include "WindowRuleFollower.h"
#include "WindowRuleSettings.h"

#include <algorithm>
#include <utility>

namespace {

FailureSite SiteOf(std::wstring_view procedure) { return {procedure, ModuleKind::Form, L"frmOptions"}; }

// Texts of the string table on this page.
constexpr int kSkippedRulesText = 160;
constexpr int kRulesTitle = 161;
constexpr int kRuleText = 162;
constexpr int kProgramText = 163;
constexpr int kClassText = 164;
constexpr int kTitleText = 165;
constexpr int kDesktopText = 166;
constexpr int kEveryDesktopText = 167;
constexpr int kSwitchToItText = 168;
constexpr int kNoProgramText = 174;
constexpr int kNotAFileNameText = 175;
constexpr int kSwitchColumnText = 177;
constexpr int kProgramUnknownText = 178;
constexpr int kTooManyRulesText = 179;

// The editor's labels: the list's column headings with a colon.
struct LabelText {
    int id;
    int text;
};
constexpr LabelText kLabels[] = {{IDC_RULE_PROGRAM_LABEL, kProgramText},
                                 {IDC_RULE_CLASS_LABEL, kClassText},
                                 {IDC_RULE_TITLE_LABEL, kTitleText},
                                 {IDC_RULE_DESKTOP_LABEL, kDesktopText}};
struct ButtonText {
    int id;
    int text;
};
// The frame and the buttons take their text as it stands, without a colon.
constexpr ButtonText kButtons[] = {{IDC_RULE_FRAME, kRuleText}, {IDC_RULE_SWITCH, kSwitchToItText},
                                   {IDC_RULE_ADD, 169},         {IDC_RULE_CHANGE, 170},
                                   {IDC_RULE_REMOVE, 171},      {IDC_RULE_UP, 172},
                                   {IDC_RULE_DOWN, 173}};
// The order matches the list's columns as ShowList fills them: program, class, title, desktop and
// the switch column.
constexpr int kColumnTexts[] = {kProgramText, kClassText, kTitleText, kDesktopText, kSwitchColumnText};
// The columns' widths at 96 dpi.
constexpr int kColumnWidths[] = {90, 60, 60, 60, 60};

// Cuts spaces and tabs at both ends; e.g. "  app.exe\t" gives "app.exe", and an all-blank text
// gives the empty string.
std::wstring Trimmed(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// Length plus one for the terminator, then cut to the characters copied.
std::wstring ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetCell(HWND list, int item, int column, const std::wstring& text) {
    // Copied because ListView_SetItemText takes a writable pointer.
    std::wstring buffer = text;
    ListView_SetItemText(list, item, column, buffer.data());
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    // Ordinal and case-insensitive: "Mail.EXE" equals "mail.exe".
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// "Desktop 3", or "Desktop 3: Mail" when desktop 2 has a name.
std::wstring DesktopEntry(int desktop) {
    std::wstring entry = L"Desktop " + std::to_wstring(desktop + 1);
    const std::wstring name = Registry().ValueRead(
        HKEY_CURRENT_USER, DesktopSettingKey(CurrentEngineLocations(), L"Name"), std::to_wstring(desktop), L"", REG_SZ);
    // An empty name adds nothing, so the entry is the number alone.
    if (!name.empty()) entry += L": " + name;
    return entry;
}

}  // namespace

void RulesPage::ApplyTexts() {
    for (const LabelText& label : kLabels)
        SetDlgItemTextW(page_.Dialog(), label.id, (LanguageText(label.text) + L":").c_str());
    for (const ButtonText& button : kButtons)
        SetDlgItemTextW(page_.Dialog(), button.id, LanguageText(button.text).c_str());
    HWND list = page_.Item(IDC_RULES);
    // The columns exist only after the first call; later calls only renew their texts.
    if (Header_GetItemCount(ListView_GetHeader(list)) == 0) {
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
        for (size_t i = 0; i < std::size(kColumnTexts); ++i) {
            LVCOLUMNW column{};
            // Inserted empty; the loop below gives each its text, and FollowDpi gives each its
            // width.
            ListView_InsertColumn(list, static_cast<int>(i), &column);
        }
        FollowDpi(DpiOfWindow(list));
    }
    for (size_t i = 0; i < std::size(kColumnTexts); ++i) {
        std::wstring text = LanguageText(kColumnTexts[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = text.data();
        ListView_SetColumn(list, static_cast<int>(i), &column);
    }
    FillDesktops();
    // Selected is read before ShowList empties the list, so the selection survives; with it -1,
    // the editor keeps its text.
    if (!rules_.empty()) ShowList(Selected());
}

void RulesPage::FollowDpi(UINT dpi) {
    HWND list = page_.Item(IDC_RULES);
    for (size_t i = 0; i < std::size(kColumnWidths); ++i)
        ListView_SetColumnWidth(list, static_cast<int>(i), MulDiv(kColumnWidths[i], static_cast<int>(dpi), 96));
}

void RulesPage::FillDesktops() {
    HWND combo = page_.Item(IDC_RULE_DESKTOP);
    // The index chosen before the refill is restored after it, and -1 stays no choice.
    const int selected = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const int count = TheDesktopModel().desktopCount;
    for (int desktop = 0; desktop < count; ++desktop)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DesktopEntry(desktop).c_str()));
    // The last entry, at index desktopCount, stands for every desktop; ShowInEditor and EditedRule
    // both rely on that index.
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LanguageText(kEveryDesktopText).c_str()));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void RulesPage::Load() {
    StoredWindowRules stored = ReadWindowRules(CurrentEngineLocations().appKey);
    rules_ = std::move(stored.rules);
    // Rules that cannot be read are named: the next change of the list keeps only those shown.
    skippedNote_.clear();
    // E.g. two unreadable rules give the skipped-rules text followed by both names, each after a
    // space.
    if (!stored.skipped.empty()) {
        skippedNote_ = LanguageText(kSkippedRulesText);
        for (const std::wstring& name : stored.skipped) skippedNote_ += L" " + name;
    }
    ShowNote(skippedNote_);
    // The first rule is selected and shown in the editor; an empty list selects none.
    ShowList(rules_.empty() ? -1 : 0);
}

std::wstring RulesPage::DesktopText(const WindowRule& rule) const {
    // Unlike the editor's desktop list, the column shows no desktop name.
    if (rule.pinned) return LanguageText(kEveryDesktopText);
    return L"Desktop " + std::to_wstring(rule.desktop + 1);
}

void RulesPage::ShowList(int selected) {
    HWND list = page_.Item(IDC_RULES);
    // Rebuilt from scratch, so row i is rules_[i].
    ListView_DeleteAllItems(list);
    for (size_t i = 0; i < rules_.size(); ++i) {
        const WindowRule& rule = rules_[i];
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        std::wstring program = rule.program;
        item.pszText = program.data();
        const int index = ListView_InsertItem(list, &item);
        SetCell(list, index, 1, rule.windowClass);
        SetCell(list, index, 2, rule.titleContains);
        SetCell(list, index, 3, DesktopText(rule));
        SetCell(list, index, 4, rule.switchToIt ? kPinnedMark : L"");
    }
    // An index out of range, such as -1, leaves nothing selected and the editor as it was.
    if (selected >= 0 && selected < static_cast<int>(rules_.size())) {
        ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, selected, FALSE);
        ShowInEditor(rules_[static_cast<size_t>(selected)]);
    }
    EnableButtons();
}

int RulesPage::Selected() const {
    // The first selected row, or -1 when none is selected.
    return ListView_GetNextItem(page_.Item(IDC_RULES), -1, LVNI_SELECTED);
}

void RulesPage::EnableButtons() {
    const int selected = Selected();
    const int last = static_cast<int>(rules_.size()) - 1;
    EnableWindow(page_.Item(IDC_RULE_CHANGE), selected >= 0);
    EnableWindow(page_.Item(IDC_RULE_REMOVE), selected >= 0);
    EnableWindow(page_.Item(IDC_RULE_UP), selected > 0);
    // Example with three rules: row 0 enables Down but not Up, row 2 enables Up but not Down, and
    // no selection disables all four.
    EnableWindow(page_.Item(IDC_RULE_DOWN), selected >= 0 && selected < last);
}

void RulesPage::ShowNote(const std::wstring& text) const {
    SetDlgItemTextW(page_.Dialog(), IDC_RULE_NOTE, text.c_str());
    // An empty note hides the line; SW_SHOWNA shows it without activating it.
    ShowWindow(page_.Item(IDC_RULE_NOTE), text.empty() ? SW_HIDE : SW_SHOWNA);
}

void RulesPage::ShowInEditor(const WindowRule& rule) {
    SetDlgItemTextW(page_.Dialog(), IDC_RULE_PROGRAM, rule.program.c_str());
    SetDlgItemTextW(page_.Dialog(), IDC_RULE_CLASS, rule.windowClass.c_str());
    SetDlgItemTextW(page_.Dialog(), IDC_RULE_TITLE, rule.titleContains.c_str());
    const int count = TheDesktopModel().desktopCount;
    // A desktop that no longer exists is shown as none chosen: Change keeps it as stored.
    const int entry = rule.pinned ? count : rule.desktop < count ? rule.desktop : -1;
    SendDlgItemMessageW(page_.Dialog(), IDC_RULE_DESKTOP, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    CheckDlgButton(page_.Dialog(), IDC_RULE_SWITCH, rule.switchToIt ? BST_CHECKED : BST_UNCHECKED);
}

bool RulesPage::EditedRule(WindowRule& rule) const {
    // The program is checked first; a refused edit leaves rule untouched and puts the focus on the
    // program box.
    const std::wstring program = Trimmed(ItemText(page_.Dialog(), IDC_RULE_PROGRAM));
    if (program.empty()) {
        ShowNote(LanguageText(kNoProgramText));
        SetFocus(page_.Item(IDC_RULE_PROGRAM));
        return false;
    }
    if (!IsProgramFileName(program)) {
        ShowNote(LanguageText(kNotAFileNameText));
        SetFocus(page_.Item(IDC_RULE_PROGRAM));
        return false;
    }
    rule.program = program;
    rule.windowClass = Trimmed(ItemText(page_.Dialog(), IDC_RULE_CLASS));
    // The title is kept as typed, blanks included, while the program and class are trimmed.
    rule.titleContains = ItemText(page_.Dialog(), IDC_RULE_TITLE);
    rule.switchToIt = IsDlgButtonChecked(page_.Dialog(), IDC_RULE_SWITCH) == BST_CHECKED;
    const int count = TheDesktopModel().desktopCount;
    const int entry = static_cast<int>(SendDlgItemMessageW(page_.Dialog(), IDC_RULE_DESKTOP, CB_GETCURSEL, 0, 0));
    // The last entry, at index count, pins the rule to every desktop.
    rule.pinned = entry == count;
    // Without a desktop chosen the rule keeps the one it has.
    if (entry >= 0 && entry < count) rule.desktop = static_cast<int16_t>(entry);
    // A pinned rule stores desktop 0.
    if (rule.pinned) rule.desktop = 0;
    // Success replaces any refusal note with the skipped-rules note again.
    ShowNote(skippedNote_);
    return true;
}

void RulesPage::Add(int chosenDesktop) {
    // Checked before the editor is read, so a full list refuses even a valid rule.
    if (rules_.size() >= static_cast<size_t>(kWindowRuleLimit)) {
        ShowNote(LanguageText(kTooManyRulesText));
        return;
    }
    WindowRule rule;
    // Without a desktop chosen in the editor, the one the dialog shows.
    rule.desktop = static_cast<int16_t>(std::max(chosenDesktop, 0));
    // EditedRule overwrites this default only when the editor has a desktop chosen; when the
    // dialog shows none (-1), desktop 0 remains.
    if (!EditedRule(rule)) return;
    rules_.push_back(rule);
    Store(static_cast<int>(rules_.size()) - 1);
}

void RulesPage::Change() {
    const int selected = Selected();
    if (selected < 0) return;
    // Edits a copy, so a refused edit leaves the stored rule as it was.
    WindowRule rule = rules_[static_cast<size_t>(selected)];
    if (!EditedRule(rule)) return;
    rules_[static_cast<size_t>(selected)] = rule;
    Store(selected);
}

void RulesPage::Remove() {
    const int selected = Selected();
    if (selected < 0) return;
    rules_.erase(rules_.begin() + selected);
    // Example: removing row 2 of three selects the new last row 1, and removing the only rule
    // selects -1.
    Store(std::min(selected, static_cast<int>(rules_.size()) - 1));
}

void RulesPage::Move(int step) {
    const int selected = Selected();
    const int target = selected + step;
    // Move(-1) on row 0, or Move(1) on the last row, does nothing.
    if (selected < 0 || target < 0 || target >= static_cast<int>(rules_.size())) return;
    // The selection follows the moved rule to target.
    std::swap(rules_[static_cast<size_t>(selected)], rules_[static_cast<size_t>(target)]);
    Store(target);
}

void RulesPage::Store(int selected) {
    // The whole list is written each time; error is the failure code, or 0 on success.
    const long error = WriteWindowRules(CurrentEngineLocations().appKey, rules_);
    // What was written applies even when a part failed: the tray reads what is stored.
    host_.WindowRulesChanged();
    // The rules skipped on opening were not kept by this write.
    skippedNote_.clear();
    // Any refusal note from the editor is cleared as well.
    ShowNote({});
    ShowList(selected);
    // Thrown only after the list shows rules_, so the page matches memory when the failure is
    // reported.
    if (error) throw AppError(error, L"frmOptions", L"Rules");
}

void RulesPage::KeepProgramOn(HWND window, int desktop) {
    // No window, or a negative desktop, does nothing.
    if (!window || desktop < 0) return;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const std::wstring program = processId ? ProgramFileNameOf(processId) : std::wstring();
    // Message boxes are owned by the page's parent window.
    HWND form = GetParent(page_.Dialog());
    if (!IsProgramFileName(program)) {
        ShowMessageBox(LanguageText(kProgramUnknownText), LanguageText(kRulesTitle), MB_OK | MB_ICONINFORMATION, form);
        return;
    }
    // Only a rule that names just the program matches, compared without case; a rule with class or
    // title text is left alone, and a new rule is added.
    auto same = std::find_if(rules_.begin(), rules_.end(), [&](const WindowRule& rule) {
        return SameText(rule.program, program) && rule.windowClass.empty() && rule.titleContains.empty();
    });
    if (same != rules_.end()) {
        // A match is moved to the desktop and unpinned, and its switch setting stays.
        same->pinned = false;
        same->desktop = static_cast<int16_t>(desktop);
        Store(static_cast<int>(same - rules_.begin()));
        return;
    }
    // The limit applies only when a new rule would be added, not when a match is retargeted.
    if (rules_.size() >= static_cast<size_t>(kWindowRuleLimit)) {
        ShowMessageBox(LanguageText(kTooManyRulesText), LanguageText(kRulesTitle), MB_OK | MB_ICONINFORMATION, form);
        return;
    }
    WindowRule rule;
    rule.program = program;
    rule.desktop = static_cast<int16_t>(desktop);
    rules_.push_back(rule);
    Store(static_cast<int>(rules_.size()) - 1);
}

bool RulesPage::OnCommand(WORD id, WORD code, int chosenDesktop) {
    // Other notifications do nothing; the result says whether id lies between IDC_RULES and
    // IDC_RULE_NOTE.
    if (code != BN_CLICKED) return id >= IDC_RULES && id <= IDC_RULE_NOTE;
    switch (id) {
    case IDC_RULE_ADD:
        // chosenDesktop is the desktop the dialog shows, used as the new rule's default.
        RunReported(SiteOf(L"cmdRuleAdd_Click"), [&] { Add(chosenDesktop); });
        return true;
    case IDC_RULE_CHANGE:
        RunReported(SiteOf(L"cmdRuleChange_Click"), [&] { Change(); });
        return true;
    case IDC_RULE_REMOVE:
        RunReported(SiteOf(L"cmdRuleRemove_Click"), [&] { Remove(); });
        return true;
    case IDC_RULE_UP:
        RunReported(SiteOf(L"cmdRuleUp_Click"), [&] { Move(-1); });
        return true;
    case IDC_RULE_DOWN:
        RunReported(SiteOf(L"cmdRuleDown_Click"), [&] { Move(1); });
        return true;
    default:
        return id >= IDC_RULES && id <= IDC_RULE_NOTE;
    }
}

bool RulesPage::OnNotify(const NMHDR& header) {
    if (header.idFrom != IDC_RULES) return false;
    // Other notifications from the list are claimed but ignored.
    if (header.code != LVN_ITEMCHANGED) return true;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // Only a change of the selected bit counts, so focus-only changes pass; e.g. old state 0 and
    // new state LVIS_SELECTED leave that bit set after the XOR.
    if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED)) {
        const int selected = Selected();
        // A cleared selection gives -1: the editor keeps its text and the buttons are disabled.
        if (selected >= 0 && selected < static_cast<int>(rules_.size()))
            ShowInEditor(rules_[static_cast<size_t>(selected)]);
        EnableButtons();
    }
    return true;
}
