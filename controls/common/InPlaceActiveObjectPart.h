#pragma once
// IOleInPlaceActiveObject: what the container's frame holds as its active object. The
// frame's message loop offers it keyboard messages before dispatching them, so the
// control can act on keys the container would otherwise use for navigation.
#include "ControlPart.h"

#include <oleidl.h>

class InPlaceActiveObjectPart : public ControlPart<IOleInPlaceActiveObject> {
public:
    using ControlPart::ControlPart;

    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // S_OK when the control handled the message, S_FALSE when the container goes on with it.
    STDMETHODIMP TranslateAccelerator(LPMSG message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
};
