#pragma once
// ISpecifyPropertyPages: the property pages a designer shows for the control, from the
// control's class table entry.
#include "ControlPart.h"

#include <ocidl.h>

class SpecifyPropertyPagesPart : public ControlPart<ISpecifyPropertyPages> {
public:
    using ControlPart::ControlPart;

    // pages->pElems is allocated with CoTaskMemAlloc and belongs to the caller.
    STDMETHODIMP GetPages(CAUUID* pages) override;
};
