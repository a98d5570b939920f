#pragma once
// A property page with one check box, "Enabled", that shows and applies the Enabled
// property of the first selected object. An object whose Enabled cannot be read or
// written makes the page's filling or applying fail.
#include "PropertyPageBase.h"

extern const CLSID kSwitchPageClsid;

class SwitchPage final : public PropertyPageBase {
public:
    SwitchPage();

protected:
    void OnObjectsChanged() override;
    void OnApply() override;
    void OnCommand(WORD controlId, WORD notifyCode) override;
};
