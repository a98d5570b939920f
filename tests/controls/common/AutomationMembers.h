#pragma once
// The automation members of an object as its type information lists them, so that a
// member added to a type library is tried without anyone listing it: each method,
// property get, put and put-by-reference, with the types of the arguments a caller
// passes and of the result it gets back.
#include <oaidl.h>

#include <string>
#include <vector>

struct AutomationMember {
    std::wstring name;
    MEMBERID id = 0;
    INVOKEKIND kind = INVOKE_FUNC;
    // The arguments a caller passes (without the result), in declaration order:
    // VT_BYREF | type for an in/out argument, VT_DISPATCH for an object.
    std::vector<VARTYPE> parameters;
    // How many of the last parameters may be left out.
    int optional = 0;
    // The type of the result: VT_EMPTY for none, VT_VARIANT for any.
    VARTYPE result = VT_EMPTY;

    WORD InvokeFlags() const;
    // "AddTab (method)", "TabAlign (put)".
    std::wstring Title() const;
};

// Every member of object's type information, in its order; empty when it has none.
std::vector<AutomationMember> MembersOf(IDispatch* object);
