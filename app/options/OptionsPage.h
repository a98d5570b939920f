#pragma once
// One page of the options dialog (fmeInfo(0) … fmeInfo(3)): a child dialog placed on
// the tab strip's display area. The commands and notifications of its controls go to the
// options dialog, which handles them all.
#include "DialogBase.h"

#include <functional>

class OptionsPage final : private DialogBase {
public:
    // What the page hands on: the message and its result, as a dialog procedure answers.
    using MessageSink = std::function<INT_PTR(HWND page, UINT message, WPARAM wParam, LPARAM lParam)>;

    OptionsPage(int templateId, MessageSink sink);
    ~OptionsPage() override;

    // Creates the page as a hidden child of the options dialog.
    bool Create(HWND dialog);
    void Destroy();
    using DialogBase::Dialog;
    HWND Item(int id) const { return GetDlgItem(Dialog(), id); }

private:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override { return false; }

    int templateId_;
    MessageSink sink_;
};
