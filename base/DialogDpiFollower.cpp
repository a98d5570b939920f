#include "DialogDpiFollower.h"

#include <cstring>
#include <utility>

namespace {

// A window's rectangle in its parent's client coordinates (a combo box's with its list
// dropped down, which is what its height sets).
struct ChildPlace {
    HWND window;
    RECT rect;
};

RECT DroppedRect(HWND window, RECT rect) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpiW(name, L"ComboBox") != 0) return rect;
    RECT dropped{};
    if (!SendMessageW(window, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped))) return rect;
    rect.bottom = rect.top + (dropped.bottom - dropped.top);
    return rect;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM places) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    reinterpret_cast<std::vector<ChildPlace>*>(places)->push_back({child, DroppedRect(child, rect)});
    return TRUE;
}

int Scale(int value, UINT from, UINT to) { return MulDiv(value, static_cast<int>(to), static_cast<int>(from)); }

}  // namespace

HFONT DialogDpiFollower::FontFor(HFONT current, UINT oldDpi, UINT newDpi, std::vector<MadeFont>& made) {
    if (!current) return nullptr;
    for (const MadeFont& font : made)
        if (font.font.Get() == current) return current;
    LOGFONTW original{};
    UINT originalDpi = oldDpi;
    bool known = false;
    for (const MadeFont& font : fonts_) {
        if (font.font.Get() != current) continue;
        original = font.original;
        originalDpi = font.originalDpi;
        known = true;
    }
    if (!known && !GetObjectW(current, sizeof original, &original)) return nullptr;
    // Two controls that shared a font share its new one.
    for (const MadeFont& font : made) {
        if (font.originalDpi == originalDpi && memcmp(&font.original, &original, sizeof original) == 0)
            return static_cast<HFONT>(font.font.Get());
    }
    LOGFONTW scaled = original;
    scaled.lfHeight = Scale(original.lfHeight, originalDpi, newDpi);
    scaled.lfWidth = Scale(original.lfWidth, originalDpi, newDpi);
    MadeFont font{GdiObject(CreateFontIndirectW(&scaled)), original, originalDpi};
    if (!font.font) return nullptr;
    const auto handle = static_cast<HFONT>(font.font.Get());
    made.push_back(std::move(font));
    return handle;
}

UINT DialogDpiFollower::Follow(HWND dialog, const DpiChange& change) {
    const UINT oldDpi = dpi_ ? dpi_ : kDefaultDpi;
    const UINT newDpi = change.dpi;
    dpi_ = newDpi;
    if (newDpi != oldDpi) {
        // Every place is read before any moves: a parent that lays out its children when
        // it is resized must not have them scaled twice.
        std::vector<ChildPlace> places;
        EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&places));
        // The dialog's own font stays: the dialog manager owns and deletes it.
        std::vector<MadeFont> made;
        for (const ChildPlace& place : places) {
            const RECT& r = place.rect;
            const int left = Scale(r.left, oldDpi, newDpi);
            const int top = Scale(r.top, oldDpi, newDpi);
            SetWindowPos(place.window, nullptr, left, top, Scale(r.right, oldDpi, newDpi) - left,
                         Scale(r.bottom, oldDpi, newDpi) - top, SWP_NOZORDER | SWP_NOACTIVATE);
            const auto current = reinterpret_cast<HFONT>(SendMessageW(place.window, WM_GETFONT, 0, 0));
            if (HFONT font = FontFor(current, oldDpi, newDpi, made))
                SendMessageW(place.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        // The fonts of the old scale are no longer in use.
        fonts_ = std::move(made);
    }
    MoveToSuggestedRect(dialog, change.suggested);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return newDpi;
}

RECT DialogDpiFollower::DialogUnitsToPixels(HWND dialog, RECT units) const {
    MapDialogRect(dialog, &units);
    if (dpi_ == startDpi_ || !startDpi_) return units;
    return {Scale(units.left, startDpi_, dpi_), Scale(units.top, startDpi_, dpi_), Scale(units.right, startDpi_, dpi_),
            Scale(units.bottom, startDpi_, dpi_)};
}
