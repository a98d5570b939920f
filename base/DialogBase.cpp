/*
 * Runs modal and modeless dialogs whose messages go to a DialogBase object. The object pointer
 * travels in the create parameter and is stored in DWLP_USER at WM_INITDIALOG. It is looked up for
 * every later message until WM_NCDESTROY clears it. Each handler runs inside a CallbackBoundary
 * with the object's failure site.
 */
#include "DialogBase.h"

namespace {

HINSTANCE ModuleOr(HINSTANCE module) { return module ? module : GetModuleHandleW(nullptr); }

}  // namespace

HWND DialogBase::CreateModeless(int templateId, HWND owner, HINSTANCE module) {
    return CreateDialogParamW(ModuleOr(module), MAKEINTRESOURCEW(templateId), owner, Procedure,
                              reinterpret_cast<LPARAM>(this));
}

INT_PTR DialogBase::RunModal(int templateId, HWND owner, HINSTANCE module) {
    return DialogBoxParamW(ModuleOr(module), MAKEINTRESOURCEW(templateId), owner, Procedure,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR DialogBase::RunModal(const DLGTEMPLATE* dialogTemplate, HWND owner, HINSTANCE module) {
    return DialogBoxIndirectParamW(ModuleOr(module), dialogTemplate, owner, Procedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK DialogBase::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto self = reinterpret_cast<DialogBase*>(lParam);
        // With no object, TRUE lets the system give focus to the default control.
        if (!self) return TRUE;
        self->dialog_ = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        self->dpiFollower_.Start(dialog);
        return CallbackBoundary(self->site_, INT_PTR{TRUE}, [&] { return INT_PTR{self->OnInitDialog()}; });
    }
    auto self = reinterpret_cast<DialogBase*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no object and get
    // default handling.
    if (!self || self->dialog_ != dialog) return FALSE;
    INT_PTR result =
        CallbackBoundary(self->site_, INT_PTR{FALSE}, [&] { return self->OnMessage(message, wParam, lParam); });
    // A WM_DPICHANGED that OnMessage left unhandled goes through the DPI follower to OnDpiChanged.
    if (message == WM_DPICHANGED && !result) {
        result = CallbackBoundary(self->site_, INT_PTR{FALSE}, [&] {
            self->OnDpiChanged(self->dpiFollower_.Follow(dialog, ReadDpiChange(wParam, lParam)));
            return INT_PTR{TRUE};
        });
    }
    // The pointer is cleared before OnDialogGone runs, and self is not used after it, so the
    // object may be destroyed there.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        self->dialog_ = nullptr;
        CallbackBoundary(self->site_, [&] { self->OnDialogGone(); });
    }
    return result;
}
