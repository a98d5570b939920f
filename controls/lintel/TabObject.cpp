/*
 * Holds the fields of one tab and exposes them through the _Tabobj dispatch interface, also
 * answering ISupportErrorInfo. The text properties all go through GetText and SetText, which run
 * inside ReturnFailureToCaller, so a failure becomes error information with this class as its
 * source. The numeric properties are plain copies with no range check. The type info used for
 * IDispatch is looked up once and then cached.
 */
#include "TabObject.h"

#include "CallerErrors.h"
#include "LibraryTypeInfo.h"

namespace {

// The source of the tab object's errors: its class in the library.
constexpr wchar_t kSource[] = L"Lintel.Tabobj";

// A BSTR carries its own length, so the copy takes SysStringLen characters, embedded nulls
// included; a null BSTR reads as the empty string.
std::wstring TextOf(BSTR value) { return value ? std::wstring(value, SysStringLen(value)) : std::wstring(); }

}  // namespace

void* TabObject::InterfaceFor(REFIID riid) {
    if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID__Tabobj)) return static_cast<_Tabobj*>(this);
    if (IsEqualIID(riid, IID_ISupportErrorInfo)) return static_cast<ISupportErrorInfo*>(this);
    return nullptr;
}

ITypeInfo* TabObject::DispatchTypeInfo() {
    // The type info is loaded on first use and kept, so later calls return the cached pointer.
    if (!typeInfo_) typeInfo_ = LibraryTypeInfo(IID__Tabobj);
    return typeInfo_.Get();
}

// A string that cannot be handed out (no memory) is the caller's error; it gets none.
HRESULT TabObject::GetText(const std::wstring& field, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    return ReturnFailureToCaller(IID__Tabobj, kSource, [&] {
        *value = SysAllocStringLen(field.data(), static_cast<UINT>(field.size()));
        if (!*value) throw RuntimeFailure(RuntimeError::OutOfMemory);
    });
}

HRESULT TabObject::SetText(std::wstring& field, BSTR value) {
    return ReturnFailureToCaller(IID__Tabobj, kSource, [&] { field = TextOf(value); });
}

STDMETHODIMP TabObject::get_Key(BSTR* value) { return GetText(key_, value); }
STDMETHODIMP TabObject::put_Key(BSTR value) { return SetText(key_, value); }
STDMETHODIMP TabObject::get_sText(BSTR* value) { return GetText(text_, value); }
STDMETHODIMP TabObject::put_sText(BSTR value) { return SetText(text_, value); }
STDMETHODIMP TabObject::get_Tooltip(BSTR* value) { return GetText(tooltip_, value); }
STDMETHODIMP TabObject::put_Tooltip(BSTR value) { return SetText(tooltip_, value); }
STDMETHODIMP TabObject::get_Tag(BSTR* value) { return GetText(tag_, value); }
STDMETHODIMP TabObject::put_Tag(BSTR value) { return SetText(tag_, value); }

STDMETHODIMP TabObject::get_Index(LONG* value) {
    if (!value) return E_POINTER;
    *value = index_;
    return S_OK;
}

STDMETHODIMP TabObject::put_Index(LONG value) {
    // Any value is stored as given, including zero and negatives.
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
