/*
 * Implements the property page's COM side and the life of its dialog. Activate creates the
 * modeless dialog from the template inside the designer's parent, positions it and fills it
 * through FillPage. Deactivate and the destructor destroy it. SetObjects keeps only the selected
 * objects that answer IDispatch and refills a page that is already active. Three flags coordinate
 * with the derived page: filling_ keeps MarkDirty quiet while OnObjectsChanged runs, closing_
 * keeps WM_COMMAND from reaching OnCommand while the dialog is destroyed, and dirty_ is what
 * IsPageDirty reports and what Apply clears.
 */
#include "PropertyPageBase.h"

#include "ControlModule.h"

#include <objbase.h>

#include <cwchar>

namespace {

// The measuring copy of a page's dialog answers nothing itself.
INT_PTR CALLBACK MeasuringProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A copy of text the caller frees with CoTaskMemFree; nullptr when memory runs out.
LPOLESTR TaskMemoryCopy(const std::wstring& text) {
    // The +1 makes room for the terminating null, which wmemcpy copies from c_str().
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (copy) wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

HWND PropertyPageBase::PageDialog::Create(int templateId, HWND parent) {
    return CreateModeless(templateId, parent, ControlModuleHandle());
}

INT_PTR PropertyPageBase::PageDialog::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    // Only WM_COMMAND is passed on, and none while DestroyDialog runs; every other message returns
    // FALSE.
    if (message != WM_COMMAND || page_.closing_) return FALSE;
    page_.OnCommand(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
}

PropertyPageBase::PropertyPageBase(int dialogTemplateId, std::wstring title)
    : templateId_(dialogTemplateId), title_(std::move(title)),
      dialog_(*this, FailureSite{L"Command", ModuleKind::Form, title_}) {
    // Paired with ControlModuleUnlock in the destructor, so the lock lasts exactly as long as the
    // page object.
    ControlModuleLock();
}

PropertyPageBase::~PropertyPageBase() {
    DestroyDialog();
    ControlModuleUnlock();
}

STDMETHODIMP PropertyPageBase::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    // All three IIDs get the same IPropertyPage2 pointer, because IPropertyPage2 derives from
    // IPropertyPage, which derives from IUnknown.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyPage) || IsEqualIID(riid, IID_IPropertyPage2)) {
        *object = static_cast<IPropertyPage2*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) PropertyPageBase::AddRef() { return InterlockedIncrement(&refCount_); }

// The count starts at 1, so the creator holds the first reference; CreatePropertyPage releases it
// after QueryInterface has added the caller's.
STDMETHODIMP_(ULONG) PropertyPageBase::Release() {
    ULONG count = InterlockedDecrement(&refCount_);
    if (count == 0) delete this;
    return count;
}

STDMETHODIMP PropertyPageBase::SetPageSite(IPropertyPageSite* site) {
    // A null site is accepted; MarkDirty then only sets dirty_ and notifies no one.
    site_ = site;
    return S_OK;
}

STDMETHODIMP PropertyPageBase::Activate(HWND parent, LPCRECT position, BOOL) {
    if (!position) return E_POINTER;
    // A second Activate without a Deactivate is refused rather than creating a second dialog.
    if (dialog_.Dialog()) return E_UNEXPECTED;
    HWND dialog = dialog_.Create(templateId_, parent);
    if (!dialog) {
        DWORD error = GetLastError();
        // Some failures leave GetLastError at 0, and E_FAIL keeps the result a failure in that
        // case.
        return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }
    MoveWindow(dialog, position->left, position->top, position->right - position->left,
               position->bottom - position->top, FALSE);
    // A failed fill becomes Activate's result, but the dialog stays created until Deactivate.
    return FillPage();
}

STDMETHODIMP PropertyPageBase::Deactivate() {
    DestroyDialog();
    return S_OK;
}

STDMETHODIMP PropertyPageBase::GetPageInfo(PROPPAGEINFO* info) {
    if (!info) return E_POINTER;
    *info = PROPPAGEINFO{};
    info->cb = sizeof(PROPPAGEINFO);
    info->size = TemplateSize();
    // The designer frees the title with CoTaskMemFree; if the copy fails, pszTitle stays null and
    // the call reports E_OUTOFMEMORY.
    info->pszTitle = TaskMemoryCopy(title_);
    return info->pszTitle ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP PropertyPageBase::SetObjects(ULONG count, IUnknown** objects) {
    // A count of 0 with null objects is a valid empty selection.
    if (count && !objects) return E_POINTER;
    std::vector<ComPtr<IDispatch>> chosen;
    // push_back may throw bad_alloc; the catch keeps the exception inside the COM call and leaves
    // objects_ as it was.
    try {
        for (ULONG i = 0; i < count; ++i) {
            ComPtr<IDispatch> object;
            // Objects without IDispatch are skipped. For example, with three objects where the
            // first lacks it, two are kept, and FirstObject is the second one passed.
            if (objects[i] && SUCCEEDED(objects[i]->QueryInterface(IID_PPV_ARGS(&object))))
                chosen.push_back(std::move(object));
        }
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    if (count && chosen.empty()) return E_NOINTERFACE;  // nothing the page can work on
    objects_ = std::move(chosen);
    // An empty selection clears objects_ but does not refill the page.
    return dialog_.Dialog() && !objects_.empty() ? FillPage() : S_OK;
}

STDMETHODIMP PropertyPageBase::Show(UINT command) {
    HWND dialog = dialog_.Dialog();
    if (!dialog) return E_UNEXPECTED;
    ShowWindow(dialog, command);
    return S_OK;
}

STDMETHODIMP PropertyPageBase::Move(LPCRECT position) {
    if (!position) return E_POINTER;
    HWND dialog = dialog_.Dialog();
    if (!dialog) return E_UNEXPECTED;
    MoveWindow(dialog, position->left, position->top, position->right - position->left,
               position->bottom - position->top, TRUE);
    return S_OK;
}

STDMETHODIMP PropertyPageBase::IsPageDirty() { return dirty_ ? S_OK : S_FALSE; }

STDMETHODIMP PropertyPageBase::Apply() {
    // Without a dialog or objects, Apply succeeds and clears dirty_ without calling OnApply.
    if (!dialog_.Dialog() || objects_.empty()) {
        dirty_ = false;  // nothing on the page to write
        return S_OK;
    }
    // If OnApply throws, ComBoundary turns the exception into the result and dirty_ stays true.
    return ComBoundary(IID_IPropertyPage, [&] {
        OnApply();
        dirty_ = false;
        return S_OK;
    });
}

STDMETHODIMP PropertyPageBase::TranslateAccelerator(MSG* message) {
    if (!message) return E_POINTER;
    HWND dialog = dialog_.Dialog();
    // IsDialogMessageW processes the dialog's keyboard navigation; S_OK tells the designer the
    // message was consumed.
    return dialog && IsDialogMessageW(dialog, message) ? S_OK : S_FALSE;
}

HWND PropertyPageBase::Dialog() const { return dialog_.Dialog(); }

IDispatch* PropertyPageBase::FirstObject() const { return objects_.empty() ? nullptr : objects_.front().Get(); }

void PropertyPageBase::MarkDirty() {
    if (filling_) return;
    dirty_ = true;
    if (site_) site_->OnStatusChange(PROPPAGESTATUS_DIRTY);
}

HRESULT PropertyPageBase::FillPage() {
    return ComBoundary(IID_IPropertyPage, [&] {
        // The scope object resets filling_ even when OnObjectsChanged throws and ComBoundary
        // catches the exception.
        struct FillingScope {
            bool& flag;
            explicit FillingScope(bool& f) : flag(f) { flag = true; }
            ~FillingScope() { flag = false; }
        } filling(filling_);
        OnObjectsChanged();
        return S_OK;
    });
}

void PropertyPageBase::DestroyDialog() {
    HWND dialog = dialog_.Dialog();
    if (!dialog) return;
    closing_ = true;  // the controls' last notifications reach no derived page
    DestroyWindow(dialog);
    closing_ = false;
}

SIZE PropertyPageBase::TemplateSize() {
    // A zero size means the template has not been measured yet; a failed measurement stays zero
    // and is tried again on the next call.
    if (templateSize_.cx || templateSize_.cy) return templateSize_;
    // The dialog manager alone knows the template's font and its dialog units: a hidden
    // copy of the page as a child of a hidden window tells the size in pixels.
    HWND holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, ControlModuleHandle(),
                                  nullptr);
    // Without the holder window, the size stays {0, 0}.
    if (!holder) return templateSize_;
    HWND copy =
        CreateDialogParamW(ControlModuleHandle(), MAKEINTRESOURCEW(templateId_), holder, MeasuringProcedure, 0);
    if (copy) {
        RECT bounds{};
        GetWindowRect(copy, &bounds);
        templateSize_ = SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
    }
    DestroyWindow(holder);  // the copy goes with it
    return templateSize_;
}
