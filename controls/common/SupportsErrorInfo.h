#pragma once
// ISupportErrorInfo of an automation object of a control library that is not a control
// itself (a collection, its items, an image list object): every interface it answers
// sets error information when a member fails, so a host asks for it.
#include <oaidl.h>

class SupportsErrorInfo : public ISupportErrorInfo {
public:
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISupportErrorInfo)) return S_FALSE;
        IUnknown* answer = nullptr;
        if (FAILED(QueryInterface(riid, reinterpret_cast<void**>(&answer))) || !answer) return S_FALSE;
        answer->Release();
        return S_OK;
    }
};
