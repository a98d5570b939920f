/*
 * Serves one class through the create function given at construction and keeps the library loaded:
 * each factory holds one module lock for its whole life, and LockServer adds or removes one more.
 */
#include "ClassFactory.h"

#include "ControlModule.h"

ClassFactory::ClassFactory(CreateInstanceFunction create) : create_(create) { ControlModuleLock(); }
ClassFactory::~ClassFactory() { ControlModuleUnlock(); }

void* ClassFactory::InterfaceFor(REFIID riid) {
    return IsEqualIID(riid, IID_IClassFactory) ? static_cast<IClassFactory*>(this) : nullptr;
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(riid, object);
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
    if (lock)
        ControlModuleLock();
    else
        ControlModuleUnlock();
    return S_OK;
}
