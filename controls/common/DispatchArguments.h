#pragma once
// The arguments of one IDispatch::Invoke made fit for the member's declared parameters,
// before the type information's Invoke sees them. A script passes its variables by
// reference as VARIANT (VT_BYREF | VT_VARIANT), other hosts by reference as the
// variable's own type (VT_BYREF | VT_I2, VT_BYREF | VT_BSTR ...):
// - a parameter taken by value gets the value such a reference points at;
// - a parameter taken by reference (BSTR*, short*, VARIANT_BOOL*, VARIANT* ...) gets a
//   value of its own type converted from whatever the caller passed, and what the member
//   leaves there goes back into the caller's variable after the call.
// A value that cannot be converted, or an object that does not offer the interface a
// parameter declares, is the caller's type mismatch (DISP_E_TYPEMISMATCH, with the
// argument's position); more arguments than the member takes are DISP_E_BADPARAMCOUNT.
#include <oaidl.h>

#include <vector>

class DispatchArguments {
public:
    DispatchArguments() = default;
    DispatchArguments(const DispatchArguments&) = delete;
    DispatchArguments& operator=(const DispatchArguments&) = delete;
    ~DispatchArguments();

    // Looks up member dispid for flags in typeInfo, checks the count of params and prepares
    // them for it. A member the type information does not know is left to its Invoke to
    // refuse.
    HRESULT Prepare(ITypeInfo* typeInfo, DISPID dispid, WORD flags, DISPPARAMS* params, UINT* argError);
    // What to hand on to ITypeInfo::Invoke.
    DISPPARAMS* Params() { return &adjusted_; }
    // After the call: by-reference results go back into the caller's variables.
    void WriteBack();

private:
    struct Replacement {
        UINT position = 0;          // index in the caller's rgvarg
        VARIANT storage{};          // the value the member sees (owned)
        bool writeBack = false;     // the member takes it by reference and the caller passed a variable
    };

    HRESULT Fit(UINT position, const TYPEDESC& parameter, ITypeInfo* typeInfo);

    DISPPARAMS* original_ = nullptr;
    DISPPARAMS adjusted_{};
    std::vector<VARIANTARG> arguments_;
    std::vector<Replacement> replacements_;
};
