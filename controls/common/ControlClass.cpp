/*
 * Looks up a CLSID in this library's table by linear search and returns the first matching control
 * or property page entry, or nullptr.
 */
#include "ControlClass.h"

const ControlClassInfo* FindControlClass(REFCLSID clsid) {
    for (const ControlClassInfo& info : ThisControlLibrary().classes)
        if (IsEqualCLSID(*info.clsid, clsid)) return &info;
    return nullptr;
}

const PropertyPageClassInfo* FindPropertyPageClass(REFCLSID clsid) {
    for (const PropertyPageClassInfo& info : ThisControlLibrary().propertyPages)
        if (IsEqualCLSID(*info.clsid, clsid)) return &info;
    return nullptr;
}
