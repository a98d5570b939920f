#pragma once
// The error rule of the icon members: any failure reaches the caller as a COM error with
// its own number and description and the source "Quillonset", never as a message box.
#include "ComError.h"

#include <string>

inline constexpr wchar_t kIconMethodSource[] = L"Quillonset";

// Runs body (returning an HRESULT); a failure is raised again under kIconMethodSource
// through interface iid.
template <typename Body>
HRESULT IconMethodBoundary(REFIID iid, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        try {
            const AppError error = CurrentExceptionAsError();
            return ReturnComError(AppError(error.Number(), kIconMethodSource, error.Description()), iid);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
}
