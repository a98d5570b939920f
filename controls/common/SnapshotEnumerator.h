#pragma once
// A COM enumerator (IEnumConnectionPoints, IEnumConnections, ...) over a snapshot taken
// when it was made: later connections and disconnections do not change what it hands
// out. Clones share the snapshot and copy the position. HandOut turns one held entry
// into the item the caller owns (an added reference).
#include "ComObject.h"
#include "ControlModule.h"

#include <memory>
#include <vector>

template <typename Interface, typename Item, typename Held, Item (*HandOut)(const Held&)>
class SnapshotEnumerator final : public ComObject<SnapshotEnumerator<Interface, Item, Held, HandOut>, Interface> {
public:
    using Snapshot = std::shared_ptr<const std::vector<Held>>;

    void* InterfaceFor(REFIID riid) {
        return IsEqualIID(riid, __uuidof(Interface)) ? static_cast<Interface*>(this) : nullptr;
    }

    STDMETHODIMP Next(ULONG count, Item* items, ULONG* fetched) override {
        if (!items || (count != 1 && !fetched)) return E_POINTER;
        ULONG given = 0;
        while (given < count && position_ < snapshot_->size()) items[given++] = HandOut((*snapshot_)[position_++]);
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override {
        size_t left = snapshot_->size() - position_;
        position_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override {
        position_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(Interface** copy) override {
        if (!copy) return E_POINTER;
        ComPtr<SnapshotEnumerator> clone = SnapshotEnumerator::Create(snapshot_, position_);
        *copy = clone.Detach();
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

private:
    friend class ComObject<SnapshotEnumerator, Interface>;
    SnapshotEnumerator(Snapshot snapshot, size_t position) : snapshot_(std::move(snapshot)), position_(position) {
        ControlModuleLock();
    }
    ~SnapshotEnumerator() override { ControlModuleUnlock(); }

    const Snapshot snapshot_;
    size_t position_;
};
