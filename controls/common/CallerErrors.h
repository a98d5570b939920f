#pragma once
// How a member of a control library's automation object ends when it fails: the error
// goes back to whoever called it (a script host, a form, a container), as the HRESULT
// with the thread's IErrorInfo (number, source, description), and never into a message
// box. A library shows its failure report only for faults of its own that no caller
// can be told of (window messages, drawing, stored properties read by a container).
#include "ComError.h"

#include <string>
#include <string_view>
#include <type_traits>

// Runs body (returning void or an HRESULT). A failure returns its HRESULT, with the error
// information set for interface iid; its source is the error's own, or defaultSource
// (the object's class name, "Lintel.Tabs_col") when it has none.
template <typename Body>
HRESULT ReturnFailureToCaller(REFIID iid, std::wstring_view defaultSource, Body&& body) noexcept {
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            return S_OK;
        } else {
            return body();
        }
    } catch (...) {
        try {
            AppError error = CurrentExceptionAsError();
            if (error.Source().empty())
                error = AppError(error.Number(), std::wstring(defaultSource), error.Description());
            return ReturnComError(error, iid);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
}

// Raises the failure of a call into another object of the library (the collection
// behind the tab strip) as the caller's own error; does nothing when hr succeeded.
inline void RaiseIfFailed(HRESULT hr) {
    if (FAILED(hr)) throw ErrorOfFailedCall(hr);
}
