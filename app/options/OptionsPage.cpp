/*
 * Creates one options page as a modeless child dialog from its template, and passes its command,
 * notification, owner-draw and size messages to the sink it was given.
 */
#include "OptionsPage.h"

OptionsPage::OptionsPage(int templateId, MessageSink sink)
    : DialogBase({L"fmeInfo", ModuleKind::Form, L"frmOptions"}), templateId_(templateId), sink_(std::move(sink)) {}

OptionsPage::~OptionsPage() { Destroy(); }

bool OptionsPage::Create(HWND dialog) { return CreateModeless(templateId_, dialog) != nullptr; }

void OptionsPage::Destroy() {
    if (Dialog()) DestroyWindow(Dialog());
}

INT_PTR OptionsPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_SIZE:
        return sink_(Dialog(), message, wParam, lParam);
    default:
        // Every other message answers FALSE and is left to the default dialog handling.
        return FALSE;
    }
}
