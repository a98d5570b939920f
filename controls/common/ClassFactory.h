#pragma once
// The one class factory of a control library: it creates the class of one table entry
// (a control or a property page).
#include "ComObject.h"
#include "ControlClass.h"

class ClassFactory final : public ComObject<ClassFactory, IClassFactory> {
public:
    void* InterfaceFor(REFIID riid);

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    friend class ComObject<ClassFactory, IClassFactory>;
    explicit ClassFactory(CreateInstanceFunction create);
    ~ClassFactory() override;

    const CreateInstanceFunction create_;
};
