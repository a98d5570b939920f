/*
 * Reads an object's type information and turns each function and each dispatch property into an
 * AutomationMember with its id, name, invoke kind, parameter and result VARTYPEs and optional
 * count. MembersOf walks the functions and then the variables of type info 0. MemberOfFunction and
 * the two TypeOf helpers reduce each declared type to the VARIANT type a caller would pass,
 * following aliases, user-defined types and pointers recursively. InvokeFlags and Title give each
 * member's IDispatch::Invoke flag and a printable name.
 */
#include "AutomationMembers.h"

#include "ComPtr.h"

#include <oleauto.h>

#include <algorithm>

namespace {

// IUnknown's and IDispatch's own members, which a dual interface lists as restricted.
constexpr MEMBERID kFirstInheritedId = 0x60000000;

// Declared ahead because an alias makes TypeOfUserDefined call back into this function.
VARTYPE TypeOfDescription(ITypeInfo* info, const TYPEDESC& description);

VARTYPE TypeOfUserDefined(ITypeInfo* info, HREFTYPE reference) {
    ComPtr<ITypeInfo> referenced;
    // A reference that cannot be resolved counts as VT_VARIANT, so the member is still listed.
    if (FAILED(info->GetRefTypeInfo(reference, &referenced))) return VT_VARIANT;
    TYPEATTR* attributes = nullptr;
    if (FAILED(referenced->GetTypeAttr(&attributes))) return VT_VARIANT;
    VARTYPE type = VT_I4;  // an enumeration
    if (attributes->typekind == TKIND_ALIAS)
        type = TypeOfDescription(referenced.Get(), attributes->tdescAlias);
    else if (attributes->typekind == TKIND_DISPATCH || attributes->typekind == TKIND_INTERFACE ||
             attributes->typekind == TKIND_COCLASS)
        type = VT_DISPATCH;
    referenced->ReleaseTypeAttr(attributes);
    return type;
}

VARTYPE TypeOfDescription(ITypeInfo* info, const TYPEDESC& description) {
    switch (description.vt) {
    case VT_USERDEFINED:
        return TypeOfUserDefined(info, description.hreftype);
    case VT_PTR: {
        // Examples: long* gives VT_I4 | VT_BYREF, and IFoo* gives VT_DISPATCH. IFoo** gives
        // VT_DISPATCH | VT_BYREF, because the outer pointer's target is VT_PTR, not user-defined.
        const VARTYPE target = TypeOfDescription(info, *description.lptdesc);
        // An interface pointer is passed as an object, not by reference.
        if (description.lptdesc->vt == VT_USERDEFINED && target == VT_DISPATCH) return VT_DISPATCH;
        return static_cast<VARTYPE>(target | VT_BYREF);
    }
    // The platform-sized integer types are listed as their 4-byte forms.
    case VT_INT:
        return VT_I4;
    case VT_UINT:
        return VT_UI4;
    // A declared HRESULT is carried in a VARIANT as an SCODE.
    case VT_HRESULT:
        return VT_ERROR;
    default:
        return description.vt;
    }
}

AutomationMember MemberOfFunction(ITypeInfo* info, const FUNCDESC& function) {
    AutomationMember member;
    member.id = function.memid;
    member.kind = function.invkind;
    BSTR name = nullptr;
    UINT names = 0;
    if (SUCCEEDED(info->GetNames(function.memid, &name, 1, &names)) && name) {
        member.name.assign(name, SysStringLen(name));
        SysFreeString(name);
    }
    for (SHORT i = 0; i < function.cParams; ++i) {
        const ELEMDESC& parameter = function.lprgelemdescParam[i];
        const VARTYPE type = TypeOfDescription(info, parameter.tdesc);
        // The retval parameter becomes the result without its by-reference bit. An LCID parameter
        // is supplied by the dispatch runtime, so it is not an argument either. For example,
        // HRESULT Count([out, retval] long*) gives result VT_I4 and no parameters.
        if (parameter.paramdesc.wParamFlags & PARAMFLAG_FRETVAL)
            member.result = static_cast<VARTYPE>(type & ~VT_BYREF);
        else if (!(parameter.paramdesc.wParamFlags & PARAMFLAG_FLCID))
            member.parameters.push_back(type);
    }
    int optional = 0;
    for (SHORT i = 0; i < function.cParams; ++i)
        if (function.lprgelemdescParam[i].paramdesc.wParamFlags & PARAMFLAG_FOPT) ++optional;
    // The larger of the flagged count and cParamsOpt is kept. cParamsOpt is -1 for a vararg
    // member, so there only the flagged parameters count. Example: two [optional] parameters with
    // cParamsOpt 0 give 2.
    member.optional = function.cParamsOpt == -1 ? optional : std::max<int>(optional, function.cParamsOpt);
    // A function of a dispinterface declares its result as its own type.
    if (function.elemdescFunc.tdesc.vt != VT_HRESULT && function.elemdescFunc.tdesc.vt != VT_VOID &&
        member.result == VT_EMPTY)
        member.result = TypeOfDescription(info, function.elemdescFunc.tdesc);
    return member;
}

}  // namespace

// INVOKE_FUNC, and any other kind, is invoked as a method.
WORD AutomationMember::InvokeFlags() const {
    switch (kind) {
    case INVOKE_PROPERTYGET:
        return DISPATCH_PROPERTYGET;
    case INVOKE_PROPERTYPUT:
        return DISPATCH_PROPERTYPUT;
    case INVOKE_PROPERTYPUTREF:
        return DISPATCH_PROPERTYPUTREF;
    default:
        return DISPATCH_METHOD;
    }
}

std::wstring AutomationMember::Title() const {
    const wchar_t* kindName = kind == INVOKE_PROPERTYGET   ? L"get"
                              : kind == INVOKE_PROPERTYPUT ? L"put"
                              : kind == INVOKE_PROPERTYPUTREF ? L"put by reference"
                                                              : L"method";
    return name + L" (" + kindName + L")";
}

std::vector<AutomationMember> MembersOf(IDispatch* object) {
    std::vector<AutomationMember> members;
    ComPtr<ITypeInfo> info;
    // An object with no type information yields an empty list.
    if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) || !info) return members;
    TYPEATTR* attributes = nullptr;
    if (FAILED(info->GetTypeAttr(&attributes))) return members;
    for (WORD i = 0; i < attributes->cFuncs; ++i) {
        FUNCDESC* function = nullptr;
        if (FAILED(info->GetFuncDesc(i, &function))) continue;
        // Only restricted members at or above kFirstInheritedId are dropped; other restricted
        // members stay listed.
        const bool inherited = (function->wFuncFlags & FUNCFLAG_FRESTRICTED) && function->memid >= kFirstInheritedId;
        if (!inherited) members.push_back(MemberOfFunction(info.Get(), *function));
        info->ReleaseFuncDesc(function);
    }
    for (WORD i = 0; i < attributes->cVars; ++i) {
        VARDESC* variable = nullptr;
        if (FAILED(info->GetVarDesc(i, &variable))) continue;
        // Each dispatch property gives a get and, unless read-only, a put taking one value of the
        // same type.
        if (variable->varkind == VAR_DISPATCH) {
            AutomationMember get;
            get.id = variable->memid;
            get.kind = INVOKE_PROPERTYGET;
            BSTR name = nullptr;
            UINT names = 0;
            if (SUCCEEDED(info->GetNames(variable->memid, &name, 1, &names)) && name) {
                get.name.assign(name, SysStringLen(name));
                SysFreeString(name);
            }
            get.result = TypeOfDescription(info.Get(), variable->elemdescVar.tdesc);
            members.push_back(get);
            if (!(variable->wVarFlags & VARFLAG_FREADONLY)) {
                AutomationMember put = get;
                put.kind = INVOKE_PROPERTYPUT;
                put.parameters = {get.result};
                put.result = VT_EMPTY;
                members.push_back(put);
            }
        }
        info->ReleaseVarDesc(variable);
    }
    info->ReleaseTypeAttr(attributes);
    return members;
}
