#pragma once
// The frame a control in the container sees while it is in place: the form window. A
// form shares no menus, toolbars or status bar, so those requests are declined; what it
// keeps is the active object a control announces (SetActiveObject), to which the form's
// message loop offers keyboard messages first.
#include "ComObject.h"

#include <oleidl.h>

class InPlaceFrame final : public ComObject<InPlaceFrame, IOleInPlaceFrame> {
public:
    void* InterfaceFor(REFIID riid);

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceUIWindow
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR name) override;

    // IOleInPlaceFrame
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }  // the form has no accelerators

    // The object the control announced last, or nullptr.
    IOleInPlaceActiveObject* ActiveObject() const { return active_.Get(); }
    void ForgetActiveObject() { active_.Reset(); }

private:
    friend class ComObject<InPlaceFrame, IOleInPlaceFrame>;
    explicit InPlaceFrame(HWND window) : window_(window) {}
    ~InPlaceFrame() override = default;

    HWND window_;
    ComPtr<IOleInPlaceActiveObject> active_;
};
