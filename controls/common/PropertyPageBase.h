#pragma once
// PropertyPageBase: a property page a designer shows for a control (IPropertyPage2).
// The page is a dialog template of the control library's resources (style DS_CONTROL |
// WS_CHILD), created in the designer's frame when the page is activated and destroyed
// when it is deactivated. It works on the first of the objects the designer selected.
// A derived page fills its dialog from that object, writes the dialog back on Apply and
// reacts to its controls' commands.
//
// Failures while filling (OnObjectsChanged) or applying (OnApply) are not shown by the
// page: they go back to the designer as the HRESULT of the call, with IErrorInfo. A
// failure in a command of the dialog has no caller to go to and is shown through the
// failure report.
#include "ComError.h"
#include "ComPtr.h"
#include "DialogBase.h"

#include <ocidl.h>

#include <new>
#include <string>
#include <vector>

class PropertyPageBase : public IPropertyPage2 {
public:
    PropertyPageBase(const PropertyPageBase&) = delete;
    PropertyPageBase& operator=(const PropertyPageBase&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IPropertyPage
    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(HWND parent, LPCRECT position, BOOL modal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(LPCRECT position) override;
    STDMETHODIMP IsPageDirty() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG* message) override;

    // IPropertyPage2
    STDMETHODIMP EditProperty(DISPID) override { return E_NOTIMPL; }

protected:
    PropertyPageBase(int dialogTemplateId, std::wstring title);
    virtual ~PropertyPageBase();

    // Fills the page's controls from FirstObject(); runs when the page is activated and
    // when the designer's selection changes while it is active.
    virtual void OnObjectsChanged() = 0;
    // Writes the page's controls to FirstObject().
    virtual void OnApply() = 0;
    // WM_COMMAND of the page's dialog.
    virtual void OnCommand(WORD controlId, WORD notifyCode) = 0;

    // The page's dialog while the page is active, else nullptr.
    HWND Dialog() const;
    // The first selected object; nullptr when no objects are set.
    IDispatch* FirstObject() const;
    // The page has changes to apply; the designer hears of it. Filling the page in
    // OnObjectsChanged changes nothing, so commands its controls send meanwhile do not
    // make it dirty.
    void MarkDirty();

private:
    // The page's dialog: its one procedure (DialogBase) catches everything at its boundary.
    class PageDialog final : public DialogBase {
    public:
        PageDialog(PropertyPageBase& page, FailureSite site) : DialogBase(site), page_(page) {}
        HWND Create(int templateId, HWND parent);

    protected:
        bool OnInitDialog() override { return false; }
        INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        PropertyPageBase& page_;
    };

    // Runs OnObjectsChanged for the current objects; failures become the HRESULT.
    HRESULT FillPage();
    void DestroyDialog();
    // The template's size in pixels, measured once on a hidden copy of the dialog.
    SIZE TemplateSize();

    LONG refCount_ = 1;
    const int templateId_;
    const std::wstring title_;
    PageDialog dialog_;
    ComPtr<IPropertyPageSite> site_;
    std::vector<ComPtr<IDispatch>> objects_;
    SIZE templateSize_{};
    bool dirty_ = false;
    bool filling_ = false;
    bool closing_ = false;
};

// Creates a page of class Page (constructed with no arguments) and answers riid on it.
template <typename Page>
HRESULT CreatePropertyPage(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    return ComBoundary(IID_IClassFactory, [&] {
        Page* page = new (std::nothrow) Page();
        if (!page) return E_OUTOFMEMORY;
        HRESULT hr = page->QueryInterface(riid, object);
        page->Release();
        return hr;
    });
}
