/*
 * Shows a modal dialog with two radio buttons and OK/Cancel buttons, built from a template
 * assembled in memory. The chosen style is returned through the reference only when OK was
 * pressed. DialogTemplate appends the header and then one item after another as 16-bit words,
 * raising the header's item count with each item. StyleDialog checks the radio button of the
 * starting style on init and reads the checked one back on OK.
 */
#include "MenuStyleDialog.h"

#include "DialogBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds a dialog template in memory, so the component carries no resources of its own.
class DialogTemplate {
public:
    // The header holds the style, extended style, item count, and position and size in dialog
    // units, followed by the menu, class and caption. Because of DS_SETFONT, the font size and
    // face come next.
    DialogTemplate(const wchar_t* caption, short cx, short cy) {
        Add<uint32_t>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
        Add<uint32_t>(0);  // extended style
        // Keeps the word position of the item count so AddItem can raise it later.
        countAt_ = words_.size();
        Add<uint16_t>(0);  // item count, filled in by AddItem
        Add<int16_t>(0);
        Add<int16_t>(0);
        Add<int16_t>(cx);
        Add<int16_t>(cy);
        Add<uint16_t>(0);  // no menu
        Add<uint16_t>(0);  // standard class
        AddText(caption);
        Add<uint16_t>(8);
        AddText(L"MS Shell Dlg");
    }

    void AddItem(uint16_t atom, DWORD style, short x, short y, short cx, short cy, WORD id, const wchar_t* text) {
        // Each entry is 2 bytes, so an odd count is off a 4-byte boundary from the start, and one
        // zero word pads it.
        if (words_.size() % 2) words_.push_back(0);  // items start on a DWORD boundary
        Add<uint32_t>(style | WS_CHILD | WS_VISIBLE);
        Add<uint32_t>(0);
        Add<int16_t>(x);
        Add<int16_t>(y);
        Add<int16_t>(cx);
        Add<int16_t>(cy);
        Add<uint16_t>(id);
        // 0xFFFF followed by an atom names a predefined window class by number instead of by
        // string.
        Add<uint16_t>(0xFFFF);
        Add<uint16_t>(atom);
        AddText(text);
        Add<uint16_t>(0);  // no creation data
        // Without this, the dialog would create none of the items.
        ++words_[countAt_];
    }

    // The pointer is valid only while the template lives and no further item is added.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    template <typename T>
    void Add(T value) {
        // Only types made of whole 16-bit words can be added. They are copied in their memory
        // order.
        static_assert(sizeof(T) % 2 == 0);
        const auto* parts = reinterpret_cast<const uint16_t*>(&value);
        words_.insert(words_.end(), parts, parts + sizeof(T) / 2);
    }
    void AddText(const wchar_t* text) {
        // Copies up to the terminator and then adds it, giving a null-terminated 16-bit string.
        for (; *text; ++text) words_.push_back(static_cast<uint16_t>(*text));
        words_.push_back(0);
    }

    std::vector<uint16_t> words_;
    size_t countAt_ = 0;
};

constexpr uint16_t kButton = 0x0080;

constexpr FailureSite kDialogSite{L"DialogProc", ModuleKind::Form, L"MenuStyleDialog"};

// The dialog over its in-memory template: starts at a style and keeps the one chosen on OK.
class StyleDialog : private DialogBase {
public:
    explicit StyleDialog(MenuStyle style) : DialogBase(kDialogSite), style_(style) {}

    // True when the user chose with OK.
    bool Run(HWND owner, const DialogTemplate& dialog) { return RunModal(dialog.Get(), owner) == IDOK; }
    MenuStyle Style() const { return style_; }

private:
    bool OnInitDialog() override {
        // Unchecks the other button in the range and checks the one for the starting style.
        CheckRadioButton(Dialog(), IDC_MENUSTYLE_CLASSIC, IDC_MENUSTYLE_FLAT,
                         style_ == MenuStyle::Classic ? IDC_MENUSTYLE_CLASSIC : IDC_MENUSTYLE_FLAT);
        return true;
    }
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM) override {
        if (message != WM_COMMAND) return FALSE;
        if (LOWORD(wParam) == IDOK) {
            // The style is read only on OK; Cancel keeps the starting style.
            style_ = IsDlgButtonChecked(Dialog(), IDC_MENUSTYLE_CLASSIC) ? MenuStyle::Classic : MenuStyle::Flat;
            EndDialog(Dialog(), IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(Dialog(), IDCANCEL);
            return TRUE;
        }
        // Other commands fall through to default dialog handling.
        return FALSE;
    }

    MenuStyle style_;
};

}  // namespace

bool ShowMenuStyleDialog(HWND owner, MenuStyle& style) {
    // Sizes are in dialog units.
    DialogTemplate dialog(L"Menu Style", 150, 74);
    // WS_GROUP here starts the radio group, and WS_GROUP on OK ends it, so the two radio buttons
    // form one group.
    dialog.AddItem(kButton, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 8, 130, 12, IDC_MENUSTYLE_CLASSIC,
                   L"Classic");
    dialog.AddItem(kButton, BS_AUTORADIOBUTTON, 10, 24, 130, 12, IDC_MENUSTYLE_FLAT, L"Flat with image column");
    dialog.AddItem(kButton, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 36, 52, 50, 14, IDOK, L"OK");
    dialog.AddItem(kButton, BS_PUSHBUTTON | WS_TABSTOP, 92, 52, 50, 14, IDCANCEL, L"Cancel");
    StyleDialog styleDialog(style);
    // On cancel, style is left as the caller passed it.
    if (!styleDialog.Run(owner, dialog)) return false;
    style = styleDialog.Style();
    return true;
}
