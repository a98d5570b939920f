/*
 * Answers ISpecifyPropertyPages by copying the page CLSIDs from the control's class table entry
 * into a block the caller owns.
 */
#include "SpecifyPropertyPagesPart.h"

#include "ActiveXControl.h"

#include <objbase.h>

STDMETHODIMP SpecifyPropertyPagesPart::GetPages(CAUUID* pages) {
    if (!pages) return E_POINTER;
    pages->cElems = 0;
    pages->pElems = nullptr;
    const auto& offered = owner_.ClassInfo().propertyPages;
    // With no pages, the reply stays empty and its array pointer stays null.
    if (offered.empty()) return S_OK;
    auto* clsids = static_cast<GUID*>(CoTaskMemAlloc(offered.size() * sizeof(GUID)));
    if (!clsids) return E_OUTOFMEMORY;
    for (size_t i = 0; i < offered.size(); ++i) clsids[i] = *offered[i];
    pages->cElems = static_cast<ULONG>(offered.size());
    pages->pElems = clsids;
    return S_OK;
}
