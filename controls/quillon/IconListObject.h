#pragma once
// IconList: one of the control's three image lists as its host sees it (Icons, Tiles,
// SmallIcons): the image count, whether a key is there and its 1-based index, the image
// size, and as its default member the native list handle, which stays owned by the list.
#include "AutomationDispatch.h"
#include "ComObject.h"
#include "ControlModule.h"
#include "KeyedImageList.h"
#include "QuillonInterfaces.h"
#include "SupportsErrorInfo.h"

#include <memory>

class IconListObject final : public ComObject<IconListObject, AutomationDispatch<_IconList>, SupportsErrorInfo> {
public:
    void* InterfaceFor(REFIID riid);

    STDMETHODIMP get_hImageList(VARIANT* value) override;
    STDMETHODIMP get_Count(LONG* value) override;
    STDMETHODIMP KeyExists(BSTR Key, VARIANT_BOOL* result) override;
    STDMETHODIMP KeyIndex(BSTR Key, LONG* result) override;
    STDMETHODIMP get_ImageWidth(LONG* value) override;
    STDMETHODIMP get_ImageHeight(LONG* value) override;

protected:
    ITypeInfo* DispatchTypeInfo() override;

private:
    friend class ComObject<IconListObject, AutomationDispatch<_IconList>, SupportsErrorInfo>;
    explicit IconListObject(std::shared_ptr<KeyedImageList> list) : list_(std::move(list)) {}
    ~IconListObject() override = default;

    ControlModuleReference moduleReference_;
    ComPtr<ITypeInfo> typeInfo_;
    std::shared_ptr<KeyedImageList> list_;
};

// A new list object over list; raises std::bad_alloc when there is no memory.
ComPtr<IDispatch> NewIconListObject(std::shared_ptr<KeyedImageList> list);

