#pragma once
// Tabs_col: the ordered, keyed collection of Tabobj the tab strip fills as tabs are
// added. Positions count from 1; keys are unique and compared without regard to case;
// an item may have no key. A member that fails (a position or key that names no item, a
// key already used) returns the collection's error to its caller.
#include "AutomationDispatch.h"
#include "ComObject.h"
#include "ControlModule.h"
#include "LintelInterfaces.h"
#include "SupportsErrorInfo.h"

#include <optional>
#include <string>
#include <vector>

class TabsCollection final : public ComObject<TabsCollection, AutomationDispatch<_Tabs_col>, SupportsErrorInfo> {
public:
    void* InterfaceFor(REFIID riid);

    STDMETHODIMP Add(BSTR Key, LONG Index, BSTR sText, BSTR Tag, BSTR Tooltip, BSTR sKey, LONG Iconindex,
                     _Tabobj** result) override;
    STDMETHODIMP get_Item(VARIANT vntIndexKey, _Tabobj** result) override;
    STDMETHODIMP get_Count(LONG* result) override;
    STDMETHODIMP Remove(VARIANT vntIndexKey) override;
    STDMETHODIMP get_NewEnum(IUnknown** result) override;

protected:
    ITypeInfo* DispatchTypeInfo() override;

private:
    friend class ComObject<TabsCollection, AutomationDispatch<_Tabs_col>, SupportsErrorInfo>;
    TabsCollection() = default;
    ~TabsCollection() override = default;

    struct Entry {
        std::optional<std::wstring> key;
        ComPtr<_Tabobj> item;
    };
    // The position (0-based) an index or key names; raises the collection's error when
    // it names no item.
    size_t PositionOf(const VARIANT& indexOrKey) const;
    bool HasKey(const std::wstring& key) const;

    ControlModuleReference moduleReference_;
    ComPtr<ITypeInfo> typeInfo_;
    std::vector<Entry> entries_;
};

ComPtr<_Tabs_col> NewTabsCollection();
