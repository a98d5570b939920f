#include "MemoryPropertyBag.h"

void* MemoryPropertyBag::InterfaceFor(REFIID riid) {
    return IsEqualIID(riid, IID_IPropertyBag) ? static_cast<IPropertyBag*>(this) : nullptr;
}

STDMETHODIMP MemoryPropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (!name || !value) return E_POINTER;
    const VARTYPE wanted = value->vt;
    VariantInit(value);
    const Variant* stored = Find(name);
    if (!stored) return E_INVALIDARG;
    try {
        Variant answer(*stored);
        if (wanted != VT_EMPTY && wanted != answer.Type()) {
            HRESULT hr = answer.ChangeType(wanted);
            if (FAILED(hr)) return hr;
        }
        *value = answer.Detach();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP MemoryPropertyBag::Write(LPCOLESTR name, VARIANT* value) {
    if (!name || !value) return E_POINTER;
    try {
        values_[name] = Variant(*value);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

const Variant* MemoryPropertyBag::Find(const std::wstring& name) const {
    auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}
