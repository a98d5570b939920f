#pragma once
// Tabobj: what the tab strip keeps about one tab beside the native control: its key,
// caption, position at insertion, tooltip, free tag and image index. Plain values with
// no side effects.
#include "AutomationDispatch.h"
#include "ComObject.h"
#include "ControlModule.h"
#include "LintelInterfaces.h"
#include "SupportsErrorInfo.h"

#include <string>

class TabObject final : public ComObject<TabObject, AutomationDispatch<_Tabobj>, SupportsErrorInfo> {
public:
    void* InterfaceFor(REFIID riid);

    STDMETHODIMP get_Key(BSTR* value) override;
    STDMETHODIMP put_Key(BSTR value) override;
    STDMETHODIMP get_sText(BSTR* value) override;
    STDMETHODIMP put_sText(BSTR value) override;
    STDMETHODIMP get_Index(LONG* value) override;
    STDMETHODIMP put_Index(LONG value) override;
    STDMETHODIMP get_Tooltip(BSTR* value) override;
    STDMETHODIMP put_Tooltip(BSTR value) override;
    STDMETHODIMP get_Tag(BSTR* value) override;
    STDMETHODIMP put_Tag(BSTR value) override;
    STDMETHODIMP get_Iconindex(LONG* value) override;
    STDMETHODIMP put_Iconindex(LONG value) override;

protected:
    ITypeInfo* DispatchTypeInfo() override;

private:
    friend class ComObject<TabObject, AutomationDispatch<_Tabobj>, SupportsErrorInfo>;
    TabObject() = default;
    ~TabObject() override = default;

    HRESULT GetText(const std::wstring& field, BSTR* value);
    HRESULT SetText(std::wstring& field, BSTR value);

    ControlModuleReference moduleReference_;
    ComPtr<ITypeInfo> typeInfo_;
    std::wstring key_;
    std::wstring text_;
    LONG index_ = 0;
    std::wstring tooltip_;
    std::wstring tag_;
    LONG iconIndex_ = 0;
};
