/*
 * Calls automation members by name. Invoke looks up the DISPID, builds DISPPARAMS and turns each
 * failure into a thrown AppError. The three public functions differ only in their dispatch flags,
 * and PutProperty passes its value as the single argument.
 */
#include "LateBound.h"

#include "AppError.h"
#include "SystemText.h"

namespace {

void Check(HRESULT hr, const std::wstring& source) {
    // The HRESULT itself becomes the error number, and the system's text for it the description.
    if (FAILED(hr)) throw AppError(hr, source, SystemErrorText(static_cast<DWORD>(hr)));
}

Variant Invoke(IDispatch* object, const std::wstring& name, WORD flags, const std::vector<Variant>& arguments) {
    // A null object raises E_POINTER before any call is made.
    if (!object) Check(E_POINTER, name);
    DISPID dispid = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    Check(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid), name);
    // DISPPARAMS holds the arguments last first; Invoke may change by-value ones.
    std::vector<Variant> copies(arguments.rbegin(), arguments.rend());
    std::vector<VARIANTARG> reversed;
    for (Variant& argument : copies) reversed.push_back(argument.Get());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property put needs its value marked as the named argument DISPID_PROPERTYPUT.
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    Variant result;
    EXCEPINFO exception{};
    UINT argError = 0;
    HRESULT hr = object->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                flags == DISPATCH_PROPERTYPUT ? nullptr : result.Receive(), &exception, &argError);
    if (hr == DISP_E_EXCEPTION) {
        // A server may defer filling EXCEPINFO; the callback fills it before any field is read.
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        // scode is preferred; wCode is used only when scode is 0.
        AppError error(exception.scode ? exception.scode : exception.wCode,
                       exception.bstrSource ? exception.bstrSource : name,
                       exception.bstrDescription ? exception.bstrDescription : L"");
        // The BSTRs are freed after the AppError has been built from them and before the throw.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        throw error;
    }
    Check(hr, name);
    return result;
}

}  // namespace

Variant GetProperty(IDispatch* object, const std::wstring& name, const std::vector<Variant>& arguments) {
    return Invoke(object, name, DISPATCH_PROPERTYGET, arguments);
}

void PutProperty(IDispatch* object, const std::wstring& name, const Variant& value) {
    Invoke(object, name, DISPATCH_PROPERTYPUT, {value});
}

Variant CallMember(IDispatch* object, const std::wstring& name, const std::vector<Variant>& arguments) {
    // With both flags, a name that is a property rather than a method is read the same way.
    return Invoke(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments);
}
