#include "TabObject.h"

#include "FailureReport.h"
#include "LibraryTypeInfo.h"

namespace {

FailureSite SiteOf(const wchar_t* member) { return {member, ModuleKind::ClassModule, L"Tabobj"}; }

std::wstring TextOf(BSTR value) { return value ? std::wstring(value, SysStringLen(value)) : std::wstring(); }

}  // namespace

void* TabObject::InterfaceFor(REFIID riid) {
    if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID__Tabobj)) return static_cast<_Tabobj*>(this);
    return nullptr;
}

ITypeInfo* TabObject::DispatchTypeInfo() {
    if (!typeInfo_) typeInfo_ = LibraryTypeInfo(IID__Tabobj);
    return typeInfo_.Get();
}

// A string that cannot be handed out (no memory) is reported; the caller gets an empty one.
HRESULT TabObject::GetText(const wchar_t* member, const std::wstring& field, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    RunReported(SiteOf(member), [&] {
        *value = SysAllocStringLen(field.data(), static_cast<UINT>(field.size()));
        if (!*value) throw RuntimeFailure(RuntimeError::OutOfMemory);
    });
    return S_OK;
}

HRESULT TabObject::SetText(const wchar_t* member, std::wstring& field, BSTR value) {
    RunReported(SiteOf(member), [&] { field = TextOf(value); });
    return S_OK;
}

STDMETHODIMP TabObject::get_Key(BSTR* value) { return GetText(L"Key", key_, value); }
STDMETHODIMP TabObject::put_Key(BSTR value) { return SetText(L"Key", key_, value); }
STDMETHODIMP TabObject::get_sText(BSTR* value) { return GetText(L"sText", text_, value); }
STDMETHODIMP TabObject::put_sText(BSTR value) { return SetText(L"sText", text_, value); }
STDMETHODIMP TabObject::get_Tooltip(BSTR* value) { return GetText(L"Tooltip", tooltip_, value); }
STDMETHODIMP TabObject::put_Tooltip(BSTR value) { return SetText(L"Tooltip", tooltip_, value); }
STDMETHODIMP TabObject::get_Tag(BSTR* value) { return GetText(L"Tag", tag_, value); }
STDMETHODIMP TabObject::put_Tag(BSTR value) { return SetText(L"Tag", tag_, value); }

STDMETHODIMP TabObject::get_Index(LONG* value) {
    if (!value) return E_POINTER;
    *value = index_;
    return S_OK;
}

STDMETHODIMP TabObject::put_Index(LONG value) {
    index_ = value;
    return S_OK;
}

STDMETHODIMP TabObject::get_Iconindex(LONG* value) {
    if (!value) return E_POINTER;
    *value = iconIndex_;
    return S_OK;
}

STDMETHODIMP TabObject::put_Iconindex(LONG value) {
    iconIndex_ = value;
    return S_OK;
}
