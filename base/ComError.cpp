/*
 * Converts between AppError and COM failures. Outgoing errors set the thread's IErrorInfo and
 * return an HRESULT. Incoming failures are rebuilt from the HRESULT and any IErrorInfo the callee
 * left behind.
 */
#include "ComError.h"

#include "ComPtr.h"

#include <oleauto.h>

HRESULT HResultOf(const AppError& error) {
    long number = error.Number();
    if (number < 0) return static_cast<HRESULT>(number);
    // Zero is no error number, so it becomes the generic E_FAIL rather than a success code.
    if (number == 0) return E_FAIL;
    // Only the low 16 bits survive: 70000 comes back as 4464.
    return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number & 0xFFFF);
}

HRESULT ReturnComError(const AppError& error, REFIID iid) {
    ComPtr<ICreateErrorInfo> create;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetGUID(iid);
        create->SetSource(const_cast<LPOLESTR>(error.Source().c_str()));
        create->SetDescription(const_cast<LPOLESTR>(error.Description().c_str()));
        ComPtr<IErrorInfo> info;
        if (SUCCEEDED(create.As(&info))) SetErrorInfo(0, info.Get());
    }
    return HResultOf(error);
}

AppError ErrorOfFailedCall(HRESULT hr) {
    const long number = HRESULT_FACILITY(hr) == FACILITY_CONTROL ? static_cast<long>(HRESULT_CODE(hr))
                                                                   : static_cast<long>(hr);
    ComPtr<IErrorInfo> info;
    // Without error information only the number is known, so the runtime's own description is
    // used.
    if (GetErrorInfo(0, &info) != S_OK || !info) return RuntimeFailure(number);
    BSTR source = nullptr, description = nullptr;
    info->GetSource(&source);
    info->GetDescription(&description);
    AppError error(number, source ? std::wstring(source, SysStringLen(source)) : std::wstring(),
                   description ? std::wstring(description, SysStringLen(description)) : std::wstring());
    SysFreeString(source);
    SysFreeString(description);
    return error;
}
