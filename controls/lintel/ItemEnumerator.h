#pragma once
// IEnumVARIANT over a snapshot of a collection's items, so a host can walk the
// collection with For Each while the collection itself changes.
#include "ComObject.h"
#include "ControlModule.h"

#include <oaidl.h>

#include <vector>

class ItemEnumerator final : public ComObject<ItemEnumerator, IEnumVARIANT> {
public:
    void* InterfaceFor(REFIID riid);

    STDMETHODIMP Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumVARIANT** copy) override;

private:
    friend class ComObject<ItemEnumerator, IEnumVARIANT>;
    ItemEnumerator(std::vector<ComPtr<IDispatch>> items, size_t position)
        : items_(std::move(items)), position_(position) {}
    ~ItemEnumerator() override = default;

    ControlModuleReference moduleReference_;
    std::vector<ComPtr<IDispatch>> items_;
    size_t position_;
};
