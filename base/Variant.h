#pragma once
// Variant: a VARIANT that owns its contents (strings, interfaces, arrays) and clears them
// when it goes out of scope. Used for automation arguments and results, stored
// properties and ambient properties, on both sides of a control.
#include <oaidl.h>
#include <oleauto.h>

#include <optional>
#include <string>

class Variant {
public:
    Variant() { VariantInit(&value_); }
    Variant(long value);
    Variant(int value) : Variant(static_cast<long>(value)) {}
    Variant(bool value);
    // Strings become a BSTR; std::bad_alloc when there is no memory for it.
    Variant(const wchar_t* text);
    Variant(const std::wstring& text);
    // A copy of value with its own references and strings (VariantCopy); a value that
    // cannot be copied leaves the copy empty, std::bad_alloc when memory runs out.
    Variant(const VARIANT& value);
    Variant(const Variant& other) : Variant(other.value_) {}
    Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
    Variant& operator=(Variant other) noexcept;
    ~Variant() { VariantClear(&value_); }

    // A by-reference argument (VT_BYREF | VT_DISPATCH) pointing at target; the
    // variant does not own what target holds.
    static Variant DispatchReference(IDispatch** target);
    // A handle (image list, window, icon, device context) as automation carries it, at
    // full width: VT_I8 in a 64-bit process, where handles lie above 2^32, VT_I4 in a
    // 32-bit one.
    static Variant OfHandle(const void* handle);

    VARIANT& Get() { return value_; }
    const VARIANT& Get() const { return value_; }
    // Cleared, for an out-parameter that fills it.
    VARIANT* Receive();
    // Hands the contents to the caller (an out-parameter of a COM method); this
    // variant is empty afterwards.
    VARIANT Detach();

    VARTYPE Type() const { return value_.vt; }
    // Empty, or an object reference to nothing.
    bool IsNothing() const;

    // Converts the value in place (VariantChangeTypeEx); on failure it stays as it was.
    HRESULT ChangeType(VARTYPE type, LCID locale = LOCALE_USER_DEFAULT);
    // The value as a 32-bit number; 0 when it is not one.
    long AsLong() const;
    // The value as a handle number of this process's width (LONG_PTR); nothing when it is
    // no number or does not fit, so no handle is ever cut to its lower half.
    std::optional<LONG_PTR> AsHandle() const;
    template <typename Handle>
    Handle AsHandleOf() const {
        return reinterpret_cast<Handle>(AsHandle().value_or(0));
    }
    // The value as text; empty when it has none.
    std::wstring AsText() const;

private:
    VARIANT value_;
};
