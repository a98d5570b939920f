#include "DispatchArguments.h"

#include "ComPtr.h"

#include <oleauto.h>

#include <cstring>

namespace {

// The plain automation types a by-reference argument is converted to and from.
bool IsConvertible(VARTYPE type) {
    switch (type) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
    case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BOOL: case VT_BSTR:
        return true;
    default:
        return false;
    }
}

size_t SizeOf(VARTYPE type) {
    switch (type) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    default: return 0;
    }
}

bool IsMissing(const VARIANT& argument) { return argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND; }

// The value a by-reference argument points at (twice for a reference to a variant that
// holds a reference); a plain value is copied as it is.
HRESULT Dereferenced(const VARIANT& argument, VARIANT& value) {
    VariantInit(&value);
    HRESULT hr = VariantCopyInd(&value, const_cast<VARIANT*>(&argument));
    if (SUCCEEDED(hr) && (value.vt & VT_BYREF)) {
        VARIANT inner;
        VariantInit(&inner);
        hr = VariantCopyInd(&inner, &value);
        VariantClear(&value);
        value = inner;
    }
    return hr;
}

INVOKEKIND KindsOf(WORD flags, int which) {
    static const WORD kFlags[] = {DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF};
    static const INVOKEKIND kKinds[] = {INVOKE_FUNC, INVOKE_PROPERTYGET, INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUTREF};
    return (flags & kFlags[which]) ? kKinds[which] : static_cast<INVOKEKIND>(0);
}

// The member's description for dispid under one of the kinds flags allows; the caller
// releases it with ReleaseFuncDesc.
FUNCDESC* FindFunction(ITypeInfo* typeInfo, DISPID dispid, WORD flags) {
    TYPEATTR* attributes = nullptr;
    if (FAILED(typeInfo->GetTypeAttr(&attributes))) return nullptr;
    const WORD count = attributes->cFuncs;
    typeInfo->ReleaseTypeAttr(attributes);
    for (int which = 0; which < 4; ++which) {
        const INVOKEKIND kind = KindsOf(flags, which);
        if (!kind) continue;
        for (UINT i = 0; i < count; ++i) {
            FUNCDESC* function = nullptr;
            if (FAILED(typeInfo->GetFuncDesc(i, &function))) continue;
            if (function->memid == dispid && function->invkind == kind) return function;
            typeInfo->ReleaseFuncDesc(function);
        }
    }
    return nullptr;
}

// The automation type of a parameter's declared type: enumerations are 32-bit numbers,
// aliases their own type; VT_EMPTY for anything else that is user-defined.
VARTYPE PlainTypeOf(const TYPEDESC& type, ITypeInfo* typeInfo) {
    if (type.vt != VT_USERDEFINED) return type.vt;
    ComPtr<ITypeInfo> referenced;
    if (FAILED(typeInfo->GetRefTypeInfo(type.hreftype, &referenced)) || !referenced) return VT_EMPTY;
    TYPEATTR* attributes = nullptr;
    if (FAILED(referenced->GetTypeAttr(&attributes))) return VT_EMPTY;
    VARTYPE plain = VT_EMPTY;
    if (attributes->typekind == TKIND_ENUM) plain = VT_I4;
    else if (attributes->typekind == TKIND_ALIAS && attributes->tdescAlias.vt != VT_USERDEFINED)
        plain = attributes->tdescAlias.vt;
    referenced->ReleaseTypeAttr(attributes);
    return plain;
}

// Whether parameter is declared as a pointer to an interface of the library or another
// one (_Tabs_col*, IFontDisp*); wanted is its IID.
bool InterfaceOf(const TYPEDESC& parameter, ITypeInfo* typeInfo, IID& wanted) {
    if (parameter.vt != VT_PTR || !parameter.lptdesc || parameter.lptdesc->vt != VT_USERDEFINED) return false;
    ComPtr<ITypeInfo> referenced;
    if (FAILED(typeInfo->GetRefTypeInfo(parameter.lptdesc->hreftype, &referenced)) || !referenced) return false;
    TYPEATTR* attributes = nullptr;
    if (FAILED(referenced->GetTypeAttr(&attributes))) return false;
    const bool isInterface = attributes->typekind == TKIND_INTERFACE || attributes->typekind == TKIND_DISPATCH;
    wanted = attributes->guid;
    referenced->ReleaseTypeAttr(attributes);
    return isInterface;
}

// Whether an object the caller passes (by value, by reference, or in a variant passed by
// reference) offers interface wanted. An object of another kind is the caller's type
// mismatch (Wine's type information would answer E_NOINTERFACE); Nothing and values that
// are no object are left to the type information and the member.
bool OffersInterface(const VARIANT& given, REFIID wanted) {
    const VARIANT* value = &given;
    if (value->vt == (VT_BYREF | VT_VARIANT)) {
        if (!value->pvarVal) return true;
        value = value->pvarVal;
    }
    IUnknown* object = nullptr;
    switch (value->vt) {
    case VT_DISPATCH: object = value->pdispVal; break;
    case VT_UNKNOWN: object = value->punkVal; break;
    case VT_BYREF | VT_DISPATCH: object = value->ppdispVal ? *value->ppdispVal : nullptr; break;
    case VT_BYREF | VT_UNKNOWN: object = value->ppunkVal ? *value->ppunkVal : nullptr; break;
    default: return true;
    }
    if (!object) return true;
    ComPtr<IUnknown> offered;
    return SUCCEEDED(object->QueryInterface(wanted, reinterpret_cast<void**>(offered.GetAddressOf()))) && offered;
}

}  // namespace

DispatchArguments::~DispatchArguments() {
    for (Replacement& replacement : replacements_) VariantClear(&replacement.storage);
}

HRESULT DispatchArguments::Prepare(ITypeInfo* typeInfo, DISPID dispid, WORD flags, DISPPARAMS* params,
                                   UINT* argError) {
    original_ = params;
    if (!params) return S_OK;
    adjusted_ = *params;
    if (params->cArgs == 0 || !params->rgvarg) return S_OK;
    arguments_.assign(params->rgvarg, params->rgvarg + params->cArgs);
    adjusted_.rgvarg = arguments_.data();
    replacements_.reserve(params->cArgs);  // the arguments point into it: it never grows past this

    FUNCDESC* function = FindFunction(typeInfo, dispid, flags);
    if (!function) return S_OK;
    // The parameters a caller passes: all but the return value and the locale.
    std::vector<const TYPEDESC*> visible;
    for (SHORT i = 0; i < function->cParams; ++i) {
        const ELEMDESC& parameter = function->lprgelemdescParam[i];
        if (parameter.paramdesc.wParamFlags & (PARAMFLAG_FRETVAL | PARAMFLAG_FLCID)) continue;
        visible.push_back(&parameter.tdesc);
    }
    // More arguments than the member takes are the caller's error, as on Windows (Wine's
    // type information would call the member and drop the rest, or put the wrong one).
    if (function->cParamsOpt >= 0 && params->cArgs > visible.size()) {
        typeInfo->ReleaseFuncDesc(function);
        return DISP_E_BADPARAMCOUNT;
    }
    HRESULT hr = S_OK;
    const UINT named = params->cNamedArgs;
    for (UINT position = 0; position < params->cArgs && SUCCEEDED(hr); ++position) {
        size_t parameter = visible.size();
        if (position < named) {
            const DISPID id = params->rgdispidNamedArgs ? params->rgdispidNamedArgs[position] : DISPID_UNKNOWN;
            if (id == DISPID_PROPERTYPUT) parameter = visible.empty() ? 0 : visible.size() - 1;
            else if (id >= 0) parameter = static_cast<size_t>(id);
        } else {
            parameter = params->cArgs - 1 - position;  // positional arguments come in reverse order
        }
        if (parameter >= visible.size()) continue;  // a named argument the type information refuses
        hr = Fit(position, *visible[parameter], typeInfo);
        if (FAILED(hr) && argError) *argError = position;
    }
    typeInfo->ReleaseFuncDesc(function);
    return hr;
}

HRESULT DispatchArguments::Fit(UINT position, const TYPEDESC& parameter, ITypeInfo* typeInfo) {
    const VARIANT& given = original_->rgvarg[position];
    if (IsMissing(given)) return S_OK;
    IID wanted{};
    if (InterfaceOf(parameter, typeInfo, wanted))
        return OffersInterface(given, wanted) ? S_OK : DISP_E_TYPEMISMATCH;
    const bool byReference = parameter.vt == VT_PTR && parameter.lptdesc;
    const VARTYPE target = PlainTypeOf(byReference ? *parameter.lptdesc : parameter, typeInfo);
    if (!byReference) {
        // A value parameter: the value the caller's reference points at.
        if (!(given.vt & VT_BYREF) || (target != VT_VARIANT && !IsConvertible(target))) return S_OK;
        Replacement& replacement = replacements_.emplace_back();
        replacement.position = position;
        if (FAILED(Dereferenced(given, replacement.storage))) return DISP_E_TYPEMISMATCH;
        arguments_[position] = replacement.storage;
        return S_OK;
    }
    if (target != VT_VARIANT && !IsConvertible(target)) return S_OK;
    if (given.vt == (VT_BYREF | target)) return S_OK;  // already what the member takes
    VARIANT value;
    if (FAILED(Dereferenced(given, value))) return DISP_E_TYPEMISMATCH;
    Replacement& replacement = replacements_.emplace_back();
    replacement.position = position;
    replacement.writeBack = (given.vt & VT_BYREF) != 0;
    HRESULT hr = S_OK;
    if (target == VT_VARIANT) {
        replacement.storage = value;
    } else {
        hr = VariantChangeType(&replacement.storage, &value, 0, target);
        VariantClear(&value);
        if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
    }
    VARIANTARG& argument = arguments_[position];
    VariantInit(&argument);
    argument.vt = VT_BYREF | target;
    if (target == VT_VARIANT) argument.pvarVal = &replacement.storage;
    else argument.byref = &replacement.storage.llVal;  // every plain member of the union starts there
    return S_OK;
}

void DispatchArguments::WriteBack() {
    for (Replacement& replacement : replacements_) {
        if (!replacement.writeBack) continue;
        VARIANT& caller = original_->rgvarg[replacement.position];
        const VARTYPE callerType = static_cast<VARTYPE>(caller.vt & ~VT_BYREF);
        if (callerType == VT_VARIANT) {
            if (caller.pvarVal) VariantCopy(caller.pvarVal, &replacement.storage);
            continue;
        }
        if (!caller.byref) continue;
        VARIANT converted;
        VariantInit(&converted);
        if (FAILED(VariantChangeType(&converted, &replacement.storage, 0, callerType))) continue;
        if (callerType == VT_BSTR) {
            SysFreeString(*caller.pbstrVal);
            *caller.pbstrVal = converted.bstrVal;  // the caller's variable owns it now
            continue;
        }
        if (const size_t size = SizeOf(callerType)) std::memcpy(caller.byref, &converted.llVal, size);
        VariantClear(&converted);
    }
}

HRESULT InvokeThroughTypeInfo(ITypeInfo* typeInfo, void* object, DISPID dispid, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    DispatchArguments arguments;
    HRESULT hr = arguments.Prepare(typeInfo, dispid, flags, params, argError);
    if (FAILED(hr)) return hr;
    SetErrorInfo(0, nullptr);  // what follows is this call's own error information
    hr = typeInfo->Invoke(object, dispid, flags, params ? arguments.Params() : nullptr, result, exception, argError);
    arguments.WriteBack();
    if (SUCCEEDED(hr) || hr == DISP_E_EXCEPTION) return hr;
    // A member that failed with its error information set: the caller learns number,
    // source and description through EXCEPINFO, as a script host reads them.
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, &info) != S_OK || !info) return hr;
    if (!exception) {
        SetErrorInfo(0, info.Get());  // still there for a caller that asks for it
        return hr;
    }
    *exception = EXCEPINFO{};
    exception->scode = hr;
    info->GetSource(&exception->bstrSource);
    info->GetDescription(&exception->bstrDescription);
    info->GetHelpFile(&exception->bstrHelpFile);
    info->GetHelpContext(&exception->dwHelpContext);
    return DISP_E_EXCEPTION;
}
