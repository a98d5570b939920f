#pragma once
// IQuickActivate: a container sets up the control in one call instead of a dozen: the
// client site, its view sink, its event sink and its property-change sink; it gets back
// the control's status flags and the connection cookies.
#include "ControlPart.h"

#include <ocidl.h>

class QuickActivatePart : public ControlPart<IQuickActivate> {
public:
    using ControlPart::ControlPart;

    STDMETHODIMP QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    STDMETHODIMP SetContentExtent(LPSIZEL size) override;
    STDMETHODIMP GetContentExtent(LPSIZEL size) override;

private:
    // Connects sink to the connection point iid; the cookie, or 0 when it cannot connect.
    DWORD Connect(REFIID iid, IUnknown* sink);
};
