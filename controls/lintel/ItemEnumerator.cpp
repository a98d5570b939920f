/*
 * Walks a copied list of IDispatch items by position. Each item that Next hands out carries its
 * own added reference. Next and Skip stop at the end of the list, and Clone copies both the list
 * and the current position.
 */
#include "ItemEnumerator.h"

void* ItemEnumerator::InterfaceFor(REFIID riid) {
    return IsEqualIID(riid, IID_IEnumVARIANT) ? static_cast<IEnumVARIANT*>(this) : nullptr;
}

STDMETHODIMP ItemEnumerator::Next(ULONG count, VARIANT* items, ULONG* fetched) {
    // A single item may be fetched without a count pointer; asking for more than one requires it.
    if (!items || (count > 1 && !fetched)) return E_POINTER;
    ULONG given = 0;
    for (; given < count && position_ < items_.size(); ++given, ++position_) {
        VariantInit(&items[given]);
        items[given].vt = VT_DISPATCH;
        items[given].pdispVal = items_[position_].Get();
        items[given].pdispVal->AddRef();
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

STDMETHODIMP ItemEnumerator::Skip(ULONG count) {
    const size_t left = items_.size() - position_;
    position_ += count < left ? count : left;
    // For example, with 3 items left, Skip(5) moves to the end and returns S_FALSE.
    return count <= left ? S_OK : S_FALSE;
}

STDMETHODIMP ItemEnumerator::Reset() {
    position_ = 0;
    return S_OK;
}

STDMETHODIMP ItemEnumerator::Clone(IEnumVARIANT** copy) {
    if (!copy) return E_POINTER;
    ComPtr<ItemEnumerator> clone = Create(items_, position_);
    *copy = clone.Detach();
    return *copy ? S_OK : E_OUTOFMEMORY;
}
