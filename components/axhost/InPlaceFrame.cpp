#include "InPlaceFrame.h"

void* InPlaceFrame::InterfaceFor(REFIID riid) {
    if (IsEqualIID(riid, IID_IOleInPlaceFrame) || IsEqualIID(riid, IID_IOleInPlaceUIWindow) ||
        IsEqualIID(riid, IID_IOleWindow))
        return static_cast<IOleInPlaceFrame*>(this);
    return nullptr;
}

STDMETHODIMP InPlaceFrame::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = window_;
    return S_OK;
}

STDMETHODIMP InPlaceFrame::SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) {
    active_ = active;  // nullptr: the control gave up being active
    return S_OK;
}
