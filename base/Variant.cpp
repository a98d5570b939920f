/*
 * Every constructor first delegates to the default one, so value_ starts as VT_EMPTY and a throw
 * leaves nothing invalid to clear. The As conversions work on a copy and leave the original
 * untouched. Receive and Detach pass ownership across COM out-parameters.
 */
#include "Variant.h"

#include <new>
#include <utility>

namespace {

BSTR AllocateText(const wchar_t* text, UINT length) {
    BSTR copy = SysAllocStringLen(text, length);
    if (!copy) throw std::bad_alloc();
    return copy;
}

}  // namespace

Variant::Variant(long value) : Variant() {
    value_.vt = VT_I4;
    value_.lVal = value;
}

Variant::Variant(bool value) : Variant() {
    value_.vt = VT_BOOL;
    value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant::Variant(const wchar_t* text) : Variant() {
    // vt is set only after the allocation succeeds, so the destructor that runs after a throw
    // clears an empty variant, not a VT_BSTR with no string.
    value_.bstrVal = AllocateText(text ? text : L"", text ? static_cast<UINT>(wcslen(text)) : 0);
    value_.vt = VT_BSTR;
}

Variant::Variant(const std::wstring& text) : Variant() {
    value_.bstrVal = AllocateText(text.data(), static_cast<UINT>(text.size()));
    value_.vt = VT_BSTR;
}

Variant::Variant(const VARIANT& value) : Variant() {
    // Only E_OUTOFMEMORY throws; any other failure leaves value_ empty.
    if (VariantCopy(&value_, const_cast<VARIANT*>(&value)) == E_OUTOFMEMORY) throw std::bad_alloc();
}

// The by-value parameter makes the copy or takes the move. After the swap, other holds the old
// contents and its destructor clears them.
Variant& Variant::operator=(Variant other) noexcept {
    std::swap(value_, other.value_);
    return *this;
}

Variant Variant::DispatchReference(IDispatch** target) {
    Variant reference;
    reference.value_.vt = VT_BYREF | VT_DISPATCH;
    // VariantClear does not free what a VT_BYREF points at, so target's interface is never
    // released here.
    reference.value_.ppdispVal = target;
    return reference;
}

Variant Variant::OfHandle(const void* handle) {
    Variant value;
    const LONG_PTR number = reinterpret_cast<LONG_PTR>(handle);
    if constexpr (sizeof(LONG_PTR) == sizeof(LONGLONG)) {
        value.value_.vt = VT_I8;
        value.value_.llVal = static_cast<LONGLONG>(number);
    } else {
        value.value_.vt = VT_I4;
        value.value_.lVal = static_cast<LONG>(number);
    }
    return value;
}

VARIANT* Variant::Receive() {
    // Clearing first frees any held contents, so the callee's fill does not leak them.
    VariantClear(&value_);
    return &value_;
}

VARIANT Variant::Detach() {
    // The bitwise copy moves ownership; VariantInit then resets value_ without freeing what the
    // caller now holds.
    VARIANT contents = value_;
    VariantInit(&value_);
    return contents;
}

bool Variant::IsNothing() const {
    return value_.vt == VT_EMPTY || ((value_.vt == VT_DISPATCH || value_.vt == VT_UNKNOWN) && !value_.punkVal);
}

HRESULT Variant::ChangeType(VARTYPE type, LCID locale) {
    return VariantChangeTypeEx(&value_, &value_, locale, 0, type);
}

long Variant::AsLong() const {
    Variant converted(*this);
    // With a VT_BSTR "42" this returns 42, and with "abc" the conversion fails and this returns 0.
    return SUCCEEDED(converted.ChangeType(VT_I4)) ? converted.value_.lVal : 0;
}

std::optional<LONG_PTR> Variant::AsHandle() const {
    constexpr bool wide = sizeof(LONG_PTR) == sizeof(LONGLONG);
    Variant converted(*this);
    // In a 32-bit process a VT_I8 above 2^31 overflows VT_I4, so the result is nullopt and the
    // value is not cut.
    if (FAILED(converted.ChangeType(wide ? VT_I8 : VT_I4))) return std::nullopt;
    return wide ? static_cast<LONG_PTR>(converted.value_.llVal) : static_cast<LONG_PTR>(converted.value_.lVal);
}

std::wstring Variant::AsText() const {
    Variant converted(*this);
    // A VT_BSTR may hold a null string, which is taken as empty.
    if (FAILED(converted.ChangeType(VT_BSTR)) || !converted.value_.bstrVal) return {};
    return std::wstring(converted.value_.bstrVal, SysStringLen(converted.value_.bstrVal));
}
