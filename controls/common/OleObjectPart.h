/*
 * Declares the control's IOleObject as a ControlPart, taking ControlPart's constructors. Several
 * calls are answered inline: SetHostNames, Update, IsUpToDate, and EnumAdvise's neighbours aside,
 * succeed without doing anything, while SetMoniker, InitFromData and SetColorScheme return
 * E_NOTIMPL. The rest are defined elsewhere in the part. Its only state of its own is
 * adviseHolder_.
 */
#pragma once
// IOleObject: the container's link to the control (client site, verbs, extent, advise).
#include "ComPtr.h"
#include "ControlPart.h"

#include <oleidl.h>

class OleObjectPart : public ControlPart<IOleObject> {
public:
    using ControlPart::ControlPart;

    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override;
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND, LPCRECT) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override;
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* userType) override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

private:
    // Tells the container's advise sinks that the control was closed.
    void SendOnClose();

    // An IOleAdviseHolder, the standard OLE helper that keeps registered advise sinks under
    // cookies and can send them notifications.
    ComPtr<IOleAdviseHolder> adviseHolder_;
};
