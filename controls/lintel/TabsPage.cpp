// Property page "Registerkarten": shows the record of the first selected control's
// second tab and adds a tab "Test" to the control on request. Edits in its fields are not
// written back; the remove button and the scroll bar have no action.
#include "LateBound.h"
#include "LintelResources.h"
#include "PropertyPageBase.h"
#include "TabStripPages.h"
#include "Variant.h"

namespace {

struct RecordField {
    int controlId;
    const wchar_t* property;
};

constexpr RecordField kRecordFields[] = {
    {IDC_INDEX_TEXT, L"Index"},     {IDC_CAPTION_TEXT, L"sText"}, {IDC_ICON_TEXT, L"Iconindex"},
    {IDC_TOOLTIP_TEXT, L"Tooltip"}, {IDC_TAG_TEXT, L"Tag"},       {IDC_KEY_TEXT, L"Key"},
};

class TabsPage final : public PropertyPageBase {
public:
    TabsPage() : PropertyPageBase(IDD_TABS_PAGE, L"Registerkarten") {}

protected:
    void OnObjectsChanged() override {
        IDispatch* control = FirstObject();
        if (!control) return;
        Variant collection = GetProperty(control, L"TabsCollection");
        // The designer shows the placeholder tab only: then there is no second record, and
        // the fields stay empty.
        if (collection.Type() != VT_DISPATCH || !collection.Get().pdispVal) return;
        if (GetProperty(collection.Get().pdispVal, L"Count").AsLong() < 2) {
            for (const RecordField& field : kRecordFields) SetDlgItemTextW(Dialog(), field.controlId, L"");
            return;
        }
        Variant record = CallMember(collection.Get().pdispVal, L"Item", {Variant(2L)});
        if (record.Type() != VT_DISPATCH || !record.Get().pdispVal) return;
        for (const RecordField& field : kRecordFields)
            SetDlgItemTextW(Dialog(), field.controlId, GetProperty(record.Get().pdispVal, field.property).AsText().c_str());
    }

    void OnApply() override {}

    void OnCommand(WORD controlId, WORD notifyCode) override {
        if (controlId != IDC_ADD_TAB || notifyCode != BN_CLICKED) return;
        IDispatch* control = FirstObject();
        if (control) CallMember(control, L"AddTab", {Variant(L"Test")});
    }
};

}  // namespace

HRESULT CreateTabsPage(REFIID riid, void** object) { return CreatePropertyPage<TabsPage>(riid, object); }
