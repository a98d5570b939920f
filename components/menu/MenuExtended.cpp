/*
 * Subclasses one window so that the popup menus shown through Popup are owner-drawn, with an image
 * column and captions parsed by ParseMenuCaption. The drawing style is kept per program path as a
 * DWORD under the current user. Popup first converts every plain text item of the menu tree to
 * owner-drawn. It records each item's original type and caption in drawn_ and stores a 1-based
 * drawn_ index as the item data. While TrackPopupMenuEx runs, the subclass answers WM_MEASUREITEM
 * and WM_DRAWITEM from those records and forwards WM_MENUSELECT to the event sink. RestoreCaptions
 * then undoes the change and empties drawn_, so item data are meaningful only during one Popup
 * call.
 */
#include "MenuExtended.h"

#include "CallbackBoundary.h"
#include "MenuStyleDialog.h"
#include "ScopedHandle.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr UINT_PTR kSubclassId = 0x4D58;  // "MX"
constexpr FailureSite kSubclassSite{L"SubclassProc", ModuleKind::ClassModule, L"MenuExtended"};
constexpr wchar_t kStyleKey[] = L"Software\\Hexaplane\\MenuExtended";
constexpr int kTextGap = 6;
constexpr int kMargin = 3;

// Read each time an item is measured or drawn, so a changed system menu font shows in the next
// menu.
NONCLIENTMETRICSW MenuMetrics() {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

// Text before and after the first tab: the caption and its shortcut ("Hilfe\tF1").
std::pair<std::wstring, std::wstring> SplitShortcut(const std::wstring& text) {
    size_t tab = text.find(L'\t');
    // Without a tab, the whole text is the caption and the shortcut is empty. Only the first tab
    // splits, so "a\tb\tc" gives "a" and "b\tc".
    if (tab == std::wstring::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

MenuStyle ReadStyle(const std::wstring& programPath) {
    DWORD value = 0, size = sizeof value;
    // A missing or non-DWORD value gives Flat, the same as the member default. Of stored values,
    // only 0 means Classic and any other means Flat.
    if (RegGetValueW(HKEY_CURRENT_USER, kStyleKey, programPath.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return MenuStyle::Flat;
    return value == 0 ? MenuStyle::Classic : MenuStyle::Flat;
}

void WriteStyle(const std::wstring& programPath, MenuStyle style) {
    // Stored as the enum's numbers, Classic 0 and Flat 1, matching what ReadStyle expects.
    DWORD value = static_cast<DWORD>(style);
    RegSetKeyValueW(HKEY_CURRENT_USER, kStyleKey, programPath.c_str(), REG_DWORD, &value, sizeof value);
}

}  // namespace

MenuExtended::~MenuExtended() {
    // Removes the subclass, which holds this pointer, before the object goes away.
    if (window_) Detach(window_, images_, events_);
}

bool MenuExtended::Attach(HWND window, const std::wstring& programPath, const KeyedImageList* images, int,
                          MenuEventSink* events) {
    // Re-attaching releases the previous window first. If SetWindowSubclass then fails, the object
    // is left detached.
    if (window_) Detach(window_, images_, events_);
    // The subclass data is this pointer, so the object must stay alive while it is attached.
    if (!SetWindowSubclass(window, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) return false;
    window_ = window;
    programPath_ = programPath;
    images_ = images;
    events_ = events;
    style_ = ReadStyle(programPath_);
    return true;
}

void MenuExtended::Detach(HWND window, const KeyedImageList*, MenuEventSink*) {
    // Calls for any other window are ignored. The attached window's WM_NCDESTROY also ends up
    // here.
    if (!window_ || window != window_) return;
    RemoveWindowSubclass(window_, SubclassProc, kSubclassId);
    window_ = nullptr;
    images_ = nullptr;
    events_ = nullptr;
}

void MenuExtended::SetStyle(MenuStyle style) {
    style_ = style;
    // With an empty program path, the style lasts only as long as this object.
    if (!programPath_.empty()) WriteStyle(programPath_, style);
}

bool MenuExtended::StyleDialog(HWND window) {
    MenuStyle chosen = style_;
    // The dialog starts at the current style. Cancelling leaves style_ and the stored value
    // unchanged.
    if (!ShowMenuStyleDialog(window, chosen)) return false;
    SetStyle(chosen);
    return true;
}

UINT MenuExtended::Popup(HWND owner, HMENU menu, double x, double y) {
    POINT at = {static_cast<LONG>(x), static_cast<LONG>(y)};
    // If either coordinate is negative, both come from the mouse position.
    if (x < 0 || y < 0) GetCursorPos(&at);
    // Only the subclassed window answers measure and draw messages, so menus of other owners are
    // shown plain.
    if (window_ == owner) MakeOwnerDrawn(menu);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND. That lets
    // the command be sent below, after the captions are back.
    UINT command = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, at.x, at.y, owner, nullptr));
    // Runs before WM_COMMAND so the command handler sees the menu's original types and captions.
    RestoreCaptions();
    // Lets the menu of a background window close properly when the user clicks elsewhere.
    PostMessageW(owner, WM_NULL, 0, 0);
    if (command != 0) SendMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return command;
}

void MenuExtended::MakeOwnerDrawn(HMENU menu) {
    // Submenus are converted recursively, so the whole tree becomes owner-drawn before it is
    // shown.
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // Captions longer than 511 characters are cut at that length.
        wchar_t text[512] = {};
        MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 512;
        if (!GetMenuItemInfoW(menu, i, TRUE, &info)) continue;
        // The recursion comes before the type check, so a submenu is converted even when its own
        // item is skipped.
        if (info.hSubMenu) MakeOwnerDrawn(info.hSubMenu);
        // Separators, bitmap items and items that are already owner-drawn keep their own drawing.
        if (info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) continue;

        // The raw caption is kept for RestoreCaptions; the parsed form is used for drawing and
        // help text.
        drawn_.push_back({menu, static_cast<UINT>(i), info.fType, text, ParseMenuCaption(text)});
        MENUITEMINFOW drawn = {};
        drawn.cbSize = sizeof drawn;
        drawn.fMask = MIIM_FTYPE | MIIM_DATA;
        drawn.fType = info.fType | MFT_OWNERDRAW;
        // The record was pushed first, so the size is its 1-based position; for example, the third
        // item gets 3 and Find maps it to drawn_[2]. Zero stays free to mean "not ours".
        drawn.dwItemData = drawn_.size();  // 1-based index into drawn_
        SetMenuItemInfoW(menu, i, TRUE, &drawn);
    }
}

void MenuExtended::RestoreCaptions() {
    for (DrawnItem& item : drawn_) {
        MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
        // Resetting the type clears MFT_OWNERDRAW, and item data 0 makes Find reject the item
        // afterwards.
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA;
        info.fType = item.originalType;
        info.dwTypeData = item.caption.data();
        info.dwItemData = 0;
        SetMenuItemInfoW(item.menu, item.position, TRUE, &info);
    }
    drawn_.clear();
}

const MenuExtended::DrawnItem* MenuExtended::Find(ULONG_PTR data) const {
    // Accepts any value from 1 to drawn_.size(); all other values give null.
    if (data == 0 || data > drawn_.size()) return nullptr;
    return &drawn_[data - 1];
}

void MenuExtended::Measure(MEASUREITEMSTRUCT& item) const {
    const DrawnItem* drawn = Find(item.itemData);
    if (!drawn) return;
    NONCLIENTMETRICSW metrics = MenuMetrics();
    GdiObject font(CreateFontIndirectW(&metrics.lfMenuFont));
    // Measured with the window's DC and the menu font; DT_CALCRECT only computes the size and
    // draws nothing.
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font.Get());
    auto [text, shortcut] = SplitShortcut(drawn->parsed.text);
    RECT textRect = {}, shortcutRect = {};
    DrawTextW(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_CALCRECT);
    if (!shortcut.empty()) DrawTextW(dc, shortcut.c_str(), -1, &shortcutRect, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);

    // Without an image list, a 16 x 16 image is assumed, the same as in Draw.
    int imageWidth = images_ ? images_->Width() : 16;
    int imageHeight = images_ ? images_->Height() : 16;
    // For example, a 16-pixel image, 40-pixel caption and 20-pixel shortcut give 3 + 16 + 12 + 40
    // + 24 + 20 = 115.
    item.itemWidth = kMargin + imageWidth + kTextGap * 2 + textRect.right + (shortcut.empty() ? 0 : 24 + shortcutRect.right);
    // For example, a 16-pixel image and 15-pixel text give max(22, 21) = 22.
    item.itemHeight = std::max<UINT>(imageHeight + 2 * kMargin, textRect.bottom + 2 * kMargin);
}

void MenuExtended::Draw(const DRAWITEMSTRUCT& item) const {
    const DrawnItem* drawn = Find(item.itemData);
    if (!drawn) return;
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    const bool selected = item.itemState & ODS_SELECTED;
    const bool grayed = item.itemState & (ODS_GRAYED | ODS_DISABLED);
    const bool checked = item.itemState & ODS_CHECKED;
    const int imageWidth = images_ ? images_->Width() : 16;
    const int imageHeight = images_ ? images_->Height() : 16;
    // The image column is the image width plus a margin on each side; for a 16-pixel image it is
    // 22 pixels.
    RECT column = {area.left, area.top, area.left + imageWidth + 2 * kMargin, area.bottom};

    // Flat draws a face-coloured image column and a framed highlight band inset by one pixel.
    // Classic highlights the whole row.
    if (style_ == MenuStyle::Flat) {
        FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
        FillRect(dc, &column, GetSysColorBrush(COLOR_3DFACE));
        if (selected && !grayed) {
            RECT band = area;
            InflateRect(&band, -1, 0);
            FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            FrameRect(dc, &band, GetSysColorBrush(COLOR_3DDKSHADOW));
        }
    } else {
        FillRect(dc, &area, GetSysColorBrush(selected && !grayed ? COLOR_HIGHLIGHT : COLOR_MENU));
    }

    int imageTop = area.top + (area.bottom - area.top - imageHeight) / 2;
    // With no image list, no image key, or a key missing from the list, no image is drawn and
    // drewImage is false.
    bool drewImage = images_ && !drawn->parsed.imageKey.empty() &&
                     images_->Draw(drawn->parsed.imageKey, dc, area.left + kMargin, imageTop);
    // A checked item with an image gets a frame one pixel larger than the image. Without an image,
    // it gets the system check mark in the image's place.
    if (checked) {
        RECT mark = {area.left + kMargin, imageTop, area.left + kMargin + imageWidth, imageTop + imageHeight};
        if (drewImage) {
            InflateRect(&mark, 1, 1);
            FrameRect(dc, &mark, GetSysColorBrush(COLOR_MENUTEXT));
        } else {
            DrawFrameControl(dc, &mark, DFC_MENU, DFCS_MENUCHECK | DFCS_TRANSPARENT);
        }
    }

    NONCLIENTMETRICSW metrics = MenuMetrics();
    GdiObject font(CreateFontIndirectW(&metrics.lfMenuFont));
    HGDIOBJ old = SelectObject(dc, font.Get());
    // Keeps the filled background behind the text.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    auto [text, shortcut] = SplitShortcut(drawn->parsed.text);
    // Caption and shortcut share one rectangle, left- and right-aligned, so the shortcut lines up
    // at the right edge.
    RECT textArea = {column.right + kTextGap, area.top, area.right - kTextGap, area.bottom};
    // When the system hides keyboard cues, the & prefix underline is hidden too.
    UINT flags = DT_SINGLELINE | DT_VCENTER | ((item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    DrawTextW(dc, text.c_str(), -1, &textArea, flags | DT_LEFT);
    if (!shortcut.empty()) DrawTextW(dc, shortcut.c_str(), -1, &textArea, flags | DT_RIGHT);
    SelectObject(dc, old);
}

void MenuExtended::ReportMenuHelp(HMENU menu, UINT item, UINT flags) {
    // Skips separators and the close notification (null menu or flags 0xFFFF).
    if (!events_ || !menu || (flags & MF_SEPARATOR) || flags == 0xFFFF) return;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_STATE;
    // For a submenu item, item is a position; for others it is a command id.
    if (!GetMenuItemInfoW(menu, item, (flags & MF_POPUP) != 0, &info)) return;
    const DrawnItem* drawn = Find(info.dwItemData);
    // Items that were not converted are reported with empty text. The help string is always empty.
    std::wstring text = drawn ? drawn->parsed.text : std::wstring();
    events_->MenuHelp(text, std::wstring(), (info.fState & MFS_DISABLED) == 0);
}

LRESULT CALLBACK MenuExtended::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data) {
    auto self = reinterpret_cast<MenuExtended*>(data);
    LRESULT result = 0;
    // A failure is reported and the message goes on to the window's previous procedure.
    const bool handled =
        CallbackBoundary(kSubclassSite, false, [&] { return self->HandleMessage(window, message, wParam, lParam, result); });
    // The message goes on to the previous procedure when unhandled or when the handler failed.
    return handled ? result : DefSubclassProc(window, message, wParam, lParam);
}

bool MenuExtended::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_MEASUREITEM: {
        auto item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // wParam 0 marks a menu item. Find rejects items this object did not convert, and those
        // are passed on.
        if (wParam == 0 && item->CtlType == ODT_MENU && Find(item->itemData)) {
            Measure(*item);
            result = TRUE;
            return true;
        }
        break;
    }
    case WM_DRAWITEM: {
        auto item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (wParam == 0 && item->CtlType == ODT_MENU && Find(item->itemData)) {
            Draw(*item);
            result = TRUE;
            return true;
        }
        break;
    }
    case WM_MENUSELECT: ReportMenuHelp(reinterpret_cast<HMENU>(lParam), LOWORD(wParam), HIWORD(wParam)); break;
    // Breaking, not returning, lets WM_NCDESTROY still reach the previous procedure after the
    // subclass is removed.
    case WM_NCDESTROY: Detach(window, nullptr, nullptr); break;
    }
    return false;
}
