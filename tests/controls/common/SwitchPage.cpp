/*
 * A property page with one check box for the Enabled property of the first object it edits.
 * OnObjectsChanged reads Enabled into the box, a click on the box marks the page dirty, and
 * OnApply writes the box back. Each failing dispatch call throws AppError.
 */
#include "AppError.h"
#include "PageTestLibrary.h"
#include "PageTestResources.h"
#include "Variant.h"

namespace {

// The DISPID is looked up by name on every read and write, so an object without Enabled throws
// rather than being called.
DISPID EnabledOf(IDispatch* object) {
    DISPID dispid = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Enabled")};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid);
    if (FAILED(hr)) throw AppError(hr, L"SwitchPage", L"No Enabled");
    return dispid;
}

void Check(HRESULT hr) {
    if (FAILED(hr)) throw AppError(hr, L"SwitchPage", L"Enabled is out of reach");
}

}  // namespace

SwitchPage::SwitchPage() : PropertyPageBase(IDD_SWITCH_PAGE, L"Switches") {}

void SwitchPage::OnObjectsChanged() {
    DISPPARAMS none{};
    Variant value;
    Check(FirstObject()->Invoke(EnabledOf(FirstObject()), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                value.Receive(), nullptr, nullptr));
    CheckDlgButton(Dialog(), IDC_ENABLED, value.AsLong() ? BST_CHECKED : BST_UNCHECKED);
    SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_ENABLED, BN_CLICKED), 0);  // as a click while filling
}

void SwitchPage::OnApply() {
    Variant value(IsDlgButtonChecked(Dialog(), IDC_ENABLED) == BST_CHECKED);
    DISPID put = DISPID_PROPERTYPUT;
    // One argument that is also the one named argument, DISPID_PROPERTYPUT, as IDispatch requires
    // for a property put.
    DISPPARAMS params{&value.Get(), &put, 1, 1};
    Check(FirstObject()->Invoke(EnabledOf(FirstObject()), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                                nullptr, nullptr, nullptr));
}

void SwitchPage::OnCommand(WORD controlId, WORD notifyCode) {
    if (controlId == IDC_ENABLED && notifyCode == BN_CLICKED) MarkDirty();
}
