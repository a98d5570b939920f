/*
 * Implements the IconList automation object handed out by the control's Icons, Tiles and
 * SmallIcons properties. Each object holds a shared_ptr to one KeyedImageList, so the list lives
 * as long as any object over it, even after the control is released. Simple properties read the
 * list directly. The two key members run inside ReturnFailureToCaller, so their failures reach the
 * caller as COM errors with source Quillonlib.IconList.
 */
#include "IconListObject.h"

#include "CallerErrors.h"
#include "LibraryTypeInfo.h"
#include "Variant.h"

#include <new>
#include <string>

namespace {

// The source of the list object's errors: its class in the library.
constexpr wchar_t kSource[] = L"Quillonlib.IconList";

std::wstring TextOf(BSTR value) { return value ? std::wstring(value, SysStringLen(value)) : std::wstring(); }

}  // namespace

ComPtr<IDispatch> NewIconListObject(std::shared_ptr<KeyedImageList> list) {
    ComPtr<IconListObject> object = IconListObject::Create(std::move(list));
    // A null result from Create becomes the std::bad_alloc that NewIconListObject promises.
    // HandOutList's Member wrapper then reports it.
    if (!object) throw std::bad_alloc();
    // The object is handed out through its _IconList interface, which is also what InterfaceFor
    // returns for IDispatch.
    return ComPtr<IDispatch>(static_cast<_IconList*>(object.Get()));
}

void* IconListObject::InterfaceFor(REFIID riid) {
    if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID__IconList)) return static_cast<_IconList*>(this);
    if (IsEqualIID(riid, IID_ISupportErrorInfo)) return static_cast<ISupportErrorInfo*>(this);
    return nullptr;
}

ITypeInfo* IconListObject::DispatchTypeInfo() {
    // The type information is looked up on first use and kept for the object's lifetime.
    if (!typeInfo_) typeInfo_ = LibraryTypeInfo(IID__IconList);
    return typeInfo_.Get();
}

STDMETHODIMP IconListObject::get_hImageList(VARIANT* value) {
    if (!value) return E_POINTER;
    *value = Variant::OfHandle(list_->Handle()).Detach();
    return S_OK;
}

STDMETHODIMP IconListObject::get_Count(LONG* value) {
    if (!value) return E_POINTER;
    *value = list_->Count();
    return S_OK;
}

STDMETHODIMP IconListObject::KeyExists(BSTR Key, VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    return ReturnFailureToCaller(IID__IconList, kSource, [&] {
        *result = list_->Has(TextOf(Key)) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

// 0 for a key the list does not have.
STDMETHODIMP IconListObject::KeyIndex(BSTR Key, LONG* result) {
    if (!result) return E_POINTER;
    return ReturnFailureToCaller(IID__IconList, kSource, [&] {
        const std::optional<int> index = list_->IndexOf(TextOf(Key));
        *result = index ? *index + 1 : 0;
        return S_OK;
    });
}

STDMETHODIMP IconListObject::get_ImageWidth(LONG* value) {
    if (!value) return E_POINTER;
    *value = list_->Width();
    return S_OK;
}

STDMETHODIMP IconListObject::get_ImageHeight(LONG* value) {
    if (!value) return E_POINTER;
    *value = list_->Height();
    return S_OK;
}
