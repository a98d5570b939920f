/*
 * Builds the tray menu as three Win32 menus: a bar whose only item opens the popup, the popup
 * itself, and the move submenu hung under TrayItem::MoveWindow. Fixed items are found by their
 * command ids. Desktop entries live at the top of the popup in index order, and AddDesktopEntry
 * relies on that when it inserts by position. The accessors read the live menu state, so a missing
 * item reads as empty, unchecked and enabled.
 */
#include "TrayMenu.h"

#include <algorithm>

namespace {

// Appended to the Help caption after a tab; ItemText cuts every caption at its first tab, so
// callers see the caption without it.
constexpr wchar_t kHelpShortcut[] = L"\tF1";

// Entry 2 gets id 1002.
UINT DesktopCommand(int i) { return kFirstDesktopCommand + static_cast<UINT>(i); }

// Reads at most 512 characters by position or by command id, as byPosition selects, and returns an
// empty string when the item cannot be read.
std::wstring ItemText(HMENU menu, UINT item, BOOL byPosition) {
    wchar_t text[512] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 512;
    if (!GetMenuItemInfoW(menu, item, byPosition, &info)) return {};
    std::wstring caption = text;
    return caption.substr(0, caption.find(L'\t'));
}

// A failed lookup gives 0, so a missing item reports unchecked and enabled.
UINT ItemState(HMENU menu, UINT command) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    return GetMenuItemInfoW(menu, command, FALSE, &info) ? info.fState : 0;
}

void SetItemChecked(HMENU menu, UINT command, bool checked) {
    CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void AppendItem(HMENU menu, UINT command, const std::wstring& caption) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
    info.wID = command;
    info.fType = caption == L"-" ? MFT_SEPARATOR : MFT_STRING;
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
}

// Each TrayItem value is itself the item's command id.
UINT Id(TrayItem item) { return static_cast<UINT>(item); }

}  // namespace

// The order of the appends fixes the positions: desktop entry 0 must sit at position 0 so that
// entry i can later be inserted at position i.
TrayMenu::TrayMenu() : bar_(CreateMenu()), popup_(CreatePopupMenu()), moveMenu_(CreatePopupMenu()) {
    // Item 0 of the bar is the one SetTopCaption and TopCaption address by position.
    AppendMenuW(bar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup_), L"Menu");
    AppendItem(popup_, DesktopCommand(0), L"Goto Desktop 1");
    AppendItem(popup_, Id(TrayItem::FirstSeparator), L"-");
    AppendItem(popup_, Id(TrayItem::NextDesktop), L"N\u00e4chster Desktop");
    AppendItem(popup_, Id(TrayItem::PreviousDesktop), L"Vorheriger Desktop");
    {
        // The item is inserted through MENUITEMINFOW so it keeps its own command id while opening
        // moveMenu_. With AppendMenuW and MF_POPUP, the submenu handle would take the place of the
        // id.
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        info.wID = Id(TrayItem::MoveWindow);
        info.fType = MFT_STRING;
        info.hSubMenu = moveMenu_;
        std::wstring caption = L"Fenster verschieben nach";
        // InsertMenuItemW copies the text, so the local caption may end with this block.
        info.dwTypeData = caption.data();
        InsertMenuItemW(popup_, GetMenuItemCount(popup_), TRUE, &info);
    }
    AppendItem(popup_, Id(TrayItem::PinWindow), L"Fenster auf allen Desktops");
    AppendItem(popup_, Id(TrayItem::FifthSeparator), L"-");
    AppendItem(popup_, Id(TrayItem::AddDesktop), L"&Neuer Desktop");
    AppendItem(popup_, Id(TrayItem::RemoveDesktop), L"&letzten Desktop entfernen");
    AppendItem(popup_, Id(TrayItem::SecondSeparator), L"-");
    AppendItem(popup_, Id(TrayItem::ShowMainWindow), L"Desktop anzeigen");
    AppendItem(popup_, Id(TrayItem::ThirdSeparator), L"-");
    AppendItem(popup_, Id(TrayItem::ChangeLanguage), L"Sprache \u00e4ndern");
    AppendItem(popup_, Id(TrayItem::Options), L"Polyplane Settings");
    AppendItem(popup_, Id(TrayItem::MenuStyle), L"Men\u00fcstil");
    AppendItem(popup_, Id(TrayItem::Help), std::wstring(L"Hilfe") + kHelpShortcut);
    AppendItem(popup_, Id(TrayItem::About), L"\u00dcber...");
    AppendItem(popup_, Id(TrayItem::FourthSeparator), L"-");
    AppendItem(popup_, Id(TrayItem::Exit), L"E&nde");
    SetChecked(TrayItem::ShowMainWindow, true);
}

TrayMenu::~TrayMenu() {
    // Destroying the bar destroys the popup with it.
    if (bar_) DestroyMenu(bar_);
}

void TrayMenu::SetTopCaption(const std::wstring& text) {
    // MF_POPUP with popup_ passed again keeps the submenu attached; only the text changes.
    ModifyMenuW(bar_, 0, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup_), text.c_str());
}

std::wstring TrayMenu::TopCaption() const { return ItemText(bar_, 0, TRUE); }

void TrayMenu::SetCaption(TrayItem item, const std::wstring& text) {
    // "Help" becomes "Help\tF1"; a separator gets no shortcut.
    std::wstring caption = item == TrayItem::Help && text != L"-" ? text + kHelpShortcut : text;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING;
    // The type follows the plain text, so "-" turns the item into a separator and any other text
    // turns it back into a command.
    info.fType = text == L"-" ? MFT_SEPARATOR : MFT_STRING;
    info.dwTypeData = caption.data();
    SetMenuItemInfoW(popup_, Id(item), FALSE, &info);
}

std::wstring TrayMenu::Caption(TrayItem item) const {
    // Mirrors SetCaption: a separator reports "-" whatever text it holds.
    if (IsSeparator(item)) return L"-";
    return ItemText(popup_, Id(item), FALSE);
}

bool TrayMenu::IsSeparator(TrayItem item) const {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // False also when no item has this id.
    return GetMenuItemInfoW(popup_, Id(item), FALSE, &info) && (info.fType & MFT_SEPARATOR);
}

void TrayMenu::SetChecked(TrayItem item, bool checked) { SetItemChecked(popup_, Id(item), checked); }

bool TrayMenu::IsChecked(TrayItem item) const { return ItemState(popup_, Id(item)) & MFS_CHECKED; }

void TrayMenu::SetEnabled(TrayItem item, bool enabled) {
    EnableMenuItem(popup_, Id(item), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

bool TrayMenu::IsEnabled(TrayItem item) const { return !(ItemState(popup_, Id(item)) & MFS_GRAYED); }

void TrayMenu::SetMoveTargets(const std::vector<MoveTarget>& targets) {
    while (GetMenuItemCount(moveMenu_) > 0) DeleteMenu(moveMenu_, 0, MF_BYPOSITION);
    for (const MoveTarget& target : targets) {
        // Out-of-range desktops are skipped, so every id added is one MoveTargetOfCommand decodes
        // back.
        if (target.desktop < 0 || target.desktop >= kMaxDesktopEntries) continue;
        AppendMenuW(moveMenu_, MF_STRING, kFirstMoveCommand + static_cast<UINT>(target.desktop), target.caption.c_str());
    }
}

std::vector<TrayMenu::MoveTarget> TrayMenu::MoveTargets() const {
    std::vector<MoveTarget> targets;
    const int count = GetMenuItemCount(moveMenu_);
    for (int position = 0; position < count; ++position) {
        // Items whose id is not a move command are skipped; the caption is read by the same
        // position.
        if (auto desktop = MoveTargetOfCommand(GetMenuItemID(moveMenu_, position)))
            targets.push_back({*desktop, ItemText(moveMenu_, static_cast<UINT>(position), TRUE)});
    }
    return targets;
}

int TrayMenu::HighestDesktopIndex() const {
    // Starting at 0 means a popup without any desktop entry also reports 0.
    int highest = 0;
    const int count = GetMenuItemCount(popup_);
    for (int position = 0; position < count; ++position) {
        // A position that opens a submenu gives -1 from GetMenuItemID, which DesktopOfCommand
        // rejects, as it does the fixed items' ids.
        if (auto desktop = DesktopOfCommand(GetMenuItemID(popup_, position))) highest = std::max(highest, *desktop);
    }
    return highest;
}

bool TrayMenu::HasDesktopEntry(int i) const {
    // The range check keeps the lookup from reaching ids outside the desktop range.
    if (i < 0 || i >= kMaxDesktopEntries) return false;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    return GetMenuItemInfoW(popup_, DesktopCommand(i), FALSE, &info) != FALSE;
}

bool TrayMenu::AddDesktopEntry(int i) {
    // A missing predecessor is refused, so the entries stay contiguous from 0: with only 0 and 1
    // present, adding 3 fails and adding 2 succeeds.
    if (i <= 0 || i >= kMaxDesktopEntries || HasDesktopEntry(i) || !HasDesktopEntry(i - 1)) return false;
    // The entries fill the top of the menu in index order: entry i sits at position i.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
    info.wID = DesktopCommand(i);
    info.fType = MFT_STRING;
    // Captions count from 1: entry 2 is labelled "Goto Desktop 3".
    std::wstring caption = L"Goto Desktop " + std::to_wstring(i + 1);
    info.dwTypeData = caption.data();
    // Entries 0 … i − 1 occupy positions 0 … i − 1, so position i lands directly after entry i −
    // 1.
    return InsertMenuItemW(popup_, static_cast<UINT>(i), TRUE, &info) != FALSE;
}

bool TrayMenu::RemoveDesktopEntry(int i) {
    // Entry 0 is always refused; any other existing entry is deleted by its command id wherever it
    // sits.
    if (i <= 0 || !HasDesktopEntry(i)) return false;
    return DeleteMenu(popup_, DesktopCommand(i), MF_BYCOMMAND) != FALSE;
}

void TrayMenu::SetDesktopCaption(int i, const std::wstring& text) {
    // ModifyMenuW replaces the item's flags, so the current check is read first and passed again;
    // otherwise changing the caption would clear it.
    ModifyMenuW(popup_, DesktopCommand(i), MF_BYCOMMAND | MF_STRING | (IsDesktopChecked(i) ? MF_CHECKED : 0),
                DesktopCommand(i), text.c_str());
}

std::wstring TrayMenu::DesktopCaption(int i) const { return ItemText(popup_, DesktopCommand(i), FALSE); }

void TrayMenu::SetDesktopChecked(int i, bool checked) { SetItemChecked(popup_, DesktopCommand(i), checked); }

bool TrayMenu::IsDesktopChecked(int i) const { return ItemState(popup_, DesktopCommand(i)) & MFS_CHECKED; }

std::optional<int> TrayMenu::MoveTargetOfCommand(UINT command) {
    // Accepts ids from 3000 up to but excluding 4024: 3005 gives 5, 4024 gives nothing.
    if (command < kFirstMoveCommand || command >= kFirstMoveCommand + kMaxDesktopEntries) return std::nullopt;
    return static_cast<int>(command - kFirstMoveCommand);
}

std::optional<int> TrayMenu::DesktopOfCommand(UINT command) {
    // Accepts ids from 1000 up to but excluding 2024: 1002 gives 2.
    if (command < kFirstDesktopCommand || command >= kFirstDesktopCommand + kMaxDesktopEntries) return std::nullopt;
    return static_cast<int>(command - kFirstDesktopCommand);
}
