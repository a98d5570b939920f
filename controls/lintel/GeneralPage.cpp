// Property page "Allgemein": one check box per Boolean switch of the tab strip, filled
// from the first selected control and written back to it on Apply.
#include "LateBound.h"
#include "LintelResources.h"
#include "PropertyPageBase.h"
#include "TabStripPages.h"
#include "Variant.h"

#include <commctrl.h>

namespace {

// Pairs one check box with the Boolean property it shows and sets.
struct SwitchBox {
    int controlId;
    const wchar_t* property;
};

// In the order Apply writes them.
constexpr SwitchBox kSwitchBoxes[] = {
    {IDC_SHOW_TOOLTIPS, L"ShowTooltips"}, {IDC_SHOW_FOCUS, L"ShowFocus"},   {IDC_RIGHT_JUSTIFY, L"RightJustify"},
    {IDC_MULTI_LINE, L"MultiLine"},       {IDC_FLAT_BUTTONS, L"FlatButtons"}, {IDC_BUTTONS, L"Buttons"},
    {IDC_HOT_TRACKING, L"HotTracking"},   {IDC_ENABLED, L"Enabled"},       {IDC_FLAT_SEPARATORS, L"FlatSeparators"},
};

class GeneralPage final : public PropertyPageBase {
public:
    GeneralPage() : PropertyPageBase(IDD_GENERAL_PAGE, L"Allgemein") {}

protected:
    void OnObjectsChanged() override {
        IDispatch* control = FirstObject();
        if (!control) return;
        for (const SwitchBox& box : kSwitchBoxes) {
            // Only the first selected control is read. Any boolVal other than VARIANT_FALSE checks
            // the box.
            const bool on = GetProperty(control, box.property).Get().boolVal != VARIANT_FALSE;
            CheckDlgButton(Dialog(), box.controlId, on ? BST_CHECKED : BST_UNCHECKED);
        }
    }

    void OnApply() override {
        IDispatch* control = FirstObject();
        if (!control) return;
        for (const SwitchBox& box : kSwitchBoxes)
            PutProperty(control, box.property, Variant(IsDlgButtonChecked(Dialog(), box.controlId) == BST_CHECKED));
    }

    void OnCommand(WORD controlId, WORD notifyCode) override {
        if (notifyCode != BN_CLICKED) return;
        // Only clicks on one of the table's check boxes mark the page dirty; other commands change
        // nothing.
        for (const SwitchBox& box : kSwitchBoxes)
            if (box.controlId == controlId) MarkDirty();
    }
};

}  // namespace

// This is the creation function that the library's page table lists for this page.
HRESULT CreateGeneralPage(REFIID riid, void** object) { return CreatePropertyPage<GeneralPage>(riid, object); }
