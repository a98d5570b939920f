/*
 * Implements IQuickActivate for the owning control. QuickActivate checks both structure sizes and
 * fills the control's reply fields. It then gives the client site to the owner and attaches the
 * container's view sink, event sink and property-notify sink through the owner's own IViewObject
 * and connection points. Both cookies start at 0, so a sink that cannot be connected leaves 0 in
 * the reply. SetContentExtent and GetContentExtent pass the extent to and from the owner.
 */
#include "QuickActivatePart.h"

#include "ActiveXControl.h"
#include "ComError.h"

#include <cstddef>

namespace {

// Containers written against the first version of these structures pass them without
// the members added later (QACONTAINER up to pBindHost, QACONTROL without
// dwPointerActivationPolicy); those are accepted, anything smaller is not.
constexpr ULONG kOldestContainerSize = offsetof(QACONTAINER, pOleControlSite);
constexpr ULONG kOldestControlSize = offsetof(QACONTROL, dwPointerActivationPolicy);

}  // namespace

STDMETHODIMP QuickActivatePart::QuickActivate(QACONTAINER* container, QACONTROL* control) {
    if (!container || !control) return E_POINTER;
    // Fields below these offsets are written unconditionally, so any structure shorter than the
    // first version is rejected before anything is touched.
    if (container->cbSize < kOldestContainerSize || control->cbSize < kOldestControlSize) return E_INVALIDARG;
    return ComBoundary(IID_IQuickActivate, [&] {
        const ULONG controlSize = control->cbSize;
        control->dwMiscStatus = owner_.ClassInfo().miscStatus;
        control->dwViewStatus = VIEWSTATUS_OPAQUE;  // the control paints all of its rectangle
        control->dwEventCookie = 0;
        control->dwPropNotifyCookie = 0;
        // This member is written only when the caller's structure has the full current size, so an
        // old-sized QACONTROL is never written past its end.
        if (controlSize >= sizeof(QACONTROL)) control->dwPointerActivationPolicy = 0;

        owner_.SetClientSite(container->pClientSite);
        if (container->pAdviseSink) {
            ComPtr<IViewObject> view;
            if (SUCCEEDED(owner_.QueryInterface(IID_PPV_ARGS(&view))))
                view->SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
        }
        // A sink that Connect cannot attach leaves its cookie at 0 instead of failing the whole
        // call.
        if (container->pUnkEventSink) control->dwEventCookie = Connect(owner_.EventsIid(), container->pUnkEventSink);
        if (container->pPropertyNotifySink)
            control->dwPropNotifyCookie = Connect(IID_IPropertyNotifySink, container->pPropertyNotifySink);
        return S_OK;
    });
}

DWORD QuickActivatePart::Connect(REFIID iid, IUnknown* sink) {
    ComPtr<IConnectionPointContainer> points;
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    if (SUCCEEDED(owner_.QueryInterface(IID_PPV_ARGS(&points))) && SUCCEEDED(points->FindConnectionPoint(iid, &point)) &&
        FAILED(point->Advise(sink, &cookie)))
        cookie = 0;
    return cookie;
}

STDMETHODIMP QuickActivatePart::SetContentExtent(LPSIZEL size) {
    if (!size) return E_POINTER;
    return ComBoundary(IID_IQuickActivate, [&] {
        owner_.SetExtent(*size);
        return S_OK;
    });
}

STDMETHODIMP QuickActivatePart::GetContentExtent(LPSIZEL size) {
    if (!size) return E_POINTER;
    *size = owner_.Extent();
    return S_OK;
}
