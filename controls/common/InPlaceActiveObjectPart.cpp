/*
 * Forwards the frame's calls to the owning control: GetWindow hands out the owner's window, and
 * TranslateAccelerator runs the owner's key handling inside ComBoundary.
 */
#include "InPlaceActiveObjectPart.h"

#include "ActiveXControl.h"
#include "ComError.h"

STDMETHODIMP InPlaceActiveObjectPart::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = owner_.Window();
    // A null handle from the owner becomes E_FAIL, with *window still set to null.
    return *window ? S_OK : E_FAIL;
}

STDMETHODIMP InPlaceActiveObjectPart::TranslateAccelerator(LPMSG message) {
    if (!message) return E_POINTER;
    return ComBoundary(IID_IOleInPlaceActiveObject,
                       [&] { return owner_.TranslateAccelerator(*message) ? S_OK : S_FALSE; });
}
