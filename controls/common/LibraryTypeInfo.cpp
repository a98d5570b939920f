/*
 * Loads the type library from the module's own file without registering it (REGKIND_NONE) and
 * looks up iid in it.
 */
#include "LibraryTypeInfo.h"

#include "ControlModule.h"

#include <oleauto.h>

ComPtr<ITypeInfo> LibraryTypeInfo(REFIID iid) {
    ComPtr<ITypeLib> library;
    ComPtr<ITypeInfo> info;
    if (SUCCEEDED(LoadTypeLibEx(ControlModulePath().c_str(), REGKIND_NONE, &library)))
        library->GetTypeInfoOfGuid(iid, &info);
    return info;
}
