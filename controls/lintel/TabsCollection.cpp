/*
 * Holds tab records in order, each with an optional case-insensitive key, behind an automation
 * interface. Add appends a record and checks its key; Item and Remove resolve a position or key
 * through PositionOf; every member that can fail returns its error to the caller through
 * ReturnFailureToCaller.
 */
#include "TabsCollection.h"

#include "CallerErrors.h"
#include "ItemEnumerator.h"
#include "LibraryTypeInfo.h"
#include "TabObject.h"
#include "Variant.h"

namespace {

// The source of the collection's errors: its class in the library.
constexpr wchar_t kSource[] = L"Lintel.Tabs_col";

// A null BSTR reads as an empty string; using the stored length keeps embedded nulls.
std::wstring TextOf(BSTR value) { return value ? std::wstring(value, SysStringLen(value)) : std::wstring(); }

// Ordinal comparison with case ignored: "Tab" and "TAB" are the same key.
bool SameKey(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// These types are taken as a position before conversion to VT_I4; VT_BOOL is among them, so True
// becomes -1 and is out of range.
bool IsNumber(VARTYPE type) {
    switch (type) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
    case VT_R4: case VT_R8: case VT_CY: case VT_DECIMAL: case VT_BOOL:
        return true;
    default:
        return false;
    }
}

}  // namespace

ComPtr<_Tabs_col> NewTabsCollection() {
    ComPtr<TabsCollection> collection = TabsCollection::Create();
    if (!collection) throw RuntimeFailure(RuntimeError::OutOfMemory);
    return ComPtr<_Tabs_col>(collection.Get());
}

void* TabsCollection::InterfaceFor(REFIID riid) {
    if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID__Tabs_col)) return static_cast<_Tabs_col*>(this);
    if (IsEqualIID(riid, IID_ISupportErrorInfo)) return static_cast<ISupportErrorInfo*>(this);
    return nullptr;
}

ITypeInfo* TabsCollection::DispatchTypeInfo() {
    if (!typeInfo_) typeInfo_ = LibraryTypeInfo(IID__Tabs_col);
    return typeInfo_.Get();
}

bool TabsCollection::HasKey(const std::wstring& key) const {
    for (const Entry& entry : entries_)
        if (entry.key && SameKey(*entry.key, key)) return true;
    return false;
}

// By-reference values are dereferenced first, so a caller's variable works like its value; a
// string is looked up as a key, anything else as a 1-based position.
size_t TabsCollection::PositionOf(const VARIANT& indexOrKey) const {
    Variant value(indexOrKey);
    if (value.Type() & VT_BYREF) {
        Variant dereferenced;
        if (FAILED(VariantCopyInd(dereferenced.Receive(), &value.Get())))
            throw RuntimeFailure(RuntimeError::TypeMismatch);
        value = std::move(dereferenced);
    }
    if (value.Type() == VT_BSTR) {
        const std::wstring key = value.AsText();
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key && SameKey(*entries_[i].key, key)) return i;
        throw RuntimeFailure(RuntimeError::InvalidCall);
    }
    if (!IsNumber(value.Type()) || FAILED(value.ChangeType(VT_I4))) throw RuntimeFailure(RuntimeError::TypeMismatch);
    const long position = value.Get().lVal;
    // With 4 items, positions 1 to 4 map to 0 to 3; 0 or 5 raise SubscriptOutOfRange.
    if (position < 1 || static_cast<size_t>(position) > entries_.size())
        throw RuntimeFailure(RuntimeError::SubscriptOutOfRange);
    return static_cast<size_t>(position - 1);
}

// The record always goes to the end; its Key and Index properties are only stored on the item,
// while sKey is the collection's lookup key.
STDMETHODIMP TabsCollection::Add(BSTR Key, LONG Index, BSTR sText, BSTR Tag, BSTR Tooltip, BSTR sKey, LONG Iconindex,
                                 _Tabobj** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    return ReturnFailureToCaller(IID__Tabs_col, kSource, [&] {
        ComPtr<TabObject> item = TabObject::Create();
        if (!item) throw RuntimeFailure(RuntimeError::OutOfMemory);
        item->put_Key(Key);
        item->put_Tooltip(Tooltip);
        item->put_Index(Index);
        item->put_sText(sText);
        item->put_Tag(Tag);
        item->put_Iconindex(Iconindex);
        Entry entry{std::nullopt, ComPtr<_Tabobj>(item.Get())};
        const std::wstring key = TextOf(sKey);
        // An empty sKey leaves the entry unkeyed, so any number of unkeyed items may coexist; a
        // duplicate raises before anything is appended.
        if (!key.empty()) {
            if (HasKey(key)) throw RuntimeFailure(RuntimeError::KeyAlreadyAssociated);
            entry.key = key;
        }
        // The vector's copy keeps one reference; detaching the local entry hands its other
        // reference to the caller.
        entries_.push_back(entry);
        *result = entry.item.Detach();
    });
}

STDMETHODIMP TabsCollection::get_Item(VARIANT vntIndexKey, _Tabobj** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    return ReturnFailureToCaller(IID__Tabs_col, kSource, [&] {
        ComPtr<_Tabobj> item = entries_[PositionOf(vntIndexKey)].item;
        *result = item.Detach();
    });
}

STDMETHODIMP TabsCollection::get_Count(LONG* result) {
    if (!result) return E_POINTER;
    *result = static_cast<LONG>(entries_.size());
    return S_OK;
}

// Later items move down a position: removing 2 of 4 makes the old third item the second.
STDMETHODIMP TabsCollection::Remove(VARIANT vntIndexKey) {
    return ReturnFailureToCaller(IID__Tabs_col, kSource, [&] {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(PositionOf(vntIndexKey)));
    });
}

STDMETHODIMP TabsCollection::get_NewEnum(IUnknown** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    return ReturnFailureToCaller(IID__Tabs_col, kSource, [&] {
        // A snapshot: adding or removing items later does not change what this enumerator yields.
        std::vector<ComPtr<IDispatch>> items;
        items.reserve(entries_.size());
        for (const Entry& entry : entries_) items.emplace_back(entry.item.Get());
        ComPtr<ItemEnumerator> enumerator = ItemEnumerator::Create(std::move(items), size_t{0});
        if (!enumerator) throw RuntimeFailure(RuntimeError::OutOfMemory);
        *result = static_cast<IEnumVARIANT*>(enumerator.Detach());
    });
}
