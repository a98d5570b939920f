#pragma once
// A dialog owned by a C++ object: the object is kept at WM_INITDIALOG (DWLP_USER), its
// virtual OnInitDialog and OnMessage get the messages, and the one static procedure
// catches everything at its boundary, so no exception reaches user32. After a failure
// the message counts as not handled (FALSE), and WM_INITDIALOG as done (TRUE).
// Every dialog follows a change of its monitor's scale (WM_DPICHANGED) unless its
// OnMessage handles the message itself: its controls and their fonts are rescaled, it
// takes the suggested rectangle, and then OnDpiChanged redraws what it draws itself.
#include "CallbackBoundary.h"
#include "DialogDpiFollower.h"

#include <windows.h>

class DialogBase {
public:
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    HWND Dialog() const { return dialog_; }

protected:
    // site names this dialog in the failure report of an exception its messages throw.
    explicit DialogBase(FailureSite site) : site_(site) {}
    virtual ~DialogBase() = default;

    // Modeless: creates the dialog of template id; nullptr when it cannot be created.
    HWND CreateModeless(int templateId, HWND owner, HINSTANCE module = nullptr);
    // Modal: runs the dialog of template id until EndDialog; -1 when it cannot be shown.
    INT_PTR RunModal(int templateId, HWND owner, HINSTANCE module = nullptr);
    // Modal from an in-memory template.
    INT_PTR RunModal(const DLGTEMPLATE* dialogTemplate, HWND owner, HINSTANCE module = nullptr);

    // WM_INITDIALOG: Dialog() is set. Returns whether the system sets the focus.
    virtual bool OnInitDialog() { return true; }
    // Every later message: returns TRUE when handled (with DWLP_MSGRESULT set where the
    // message needs a result).
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) { return FALSE; }
    // After WM_NCDESTROY: the dialog is gone, Dialog() is nullptr.
    virtual void OnDialogGone() {}
    // After the dialog has followed a change of scale: its own pictures and drawings for
    // dpi.
    virtual void OnDpiChanged(UINT dpi) {}
    // The scale the dialog is laid out for.
    UINT Dpi() const { return dpiFollower_.Dpi(); }
    // Dialog units in pixels at that scale: MapDialogRect for a dialog that follows the scale.
    RECT MapDialogUnits(RECT units) const { return dpiFollower_.DialogUnitsToPixels(dialog_, units); }

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    FailureSite site_;
    HWND dialog_ = nullptr;
    DialogDpiFollower dpiFollower_;
};
