// The table of the control library the page tests are linked as: no controls, one
// property page.
#include "ControlClass.h"
#include "PageTestLibrary.h"
#include "PropertyPageBase.h"

// {6F1D6A52-3A4B-4F0B-9C51-2B4E1D7A9E01}
const CLSID kSwitchPageClsid{0x6f1d6a52, 0x3a4b, 0x4f0b, {0x9c, 0x51, 0x2b, 0x4e, 0x1d, 0x7a, 0x9e, 0x01}};
// {6F1D6A52-3A4B-4F0B-9C51-2B4E1D7A9E02}
static const GUID kPageTestLibId{0x6f1d6a52, 0x3a4b, 0x4f0b, {0x9c, 0x51, 0x2b, 0x4e, 0x1d, 0x7a, 0x9e, 0x02}};

static const PropertyPageClassInfo kPages[] = {{&kSwitchPageClsid, L"SwitchPage", &CreatePropertyPage<SwitchPage>}};

const ControlLibraryInfo& ThisControlLibrary() {
    static const ControlLibraryInfo library{&kPageTestLibId, 1, 0, {}, kPages};
    return library;
}
