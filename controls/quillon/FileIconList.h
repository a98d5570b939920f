#pragma once
// Quillon: the file-icon image list control. It keeps the shell's icons of files, file
// types, folders and drives in three image lists of equal length and answers the index
// of a path's icon, valid in all three; the host hands the lists' native handles to its
// list views. On a form it is a fixed square of 495 twips showing its generic icon.
#include "ActiveXControl.h"
#include "AutomationDispatch.h"
#include "FileIconCache.h"
#include "QuillonInterfaces.h"
#include "ScopedHandle.h"

class FileIconList final : public ActiveXControl, public AutomationDispatch<_Quillon> {
public:
    FileIconList();
    ~FileIconList() override;

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        return ActiveXControl::QueryInterface(riid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ActiveXControl::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ActiveXControl::Release(); }

    STDMETHODIMP get_Icons(VARIANT* value) override;
    STDMETHODIMP get_Tiles(VARIANT* value) override;
    STDMETHODIMP get_SmallIcons(VARIANT* value) override;
    STDMETHODIMP FileOpenIconNumGet(BSTR* PathName_sin, VARIANT_BOOL* new_bou, SHORT* result) override;
    STDMETHODIMP FileIconNumGet(BSTR* PathName_sin, VARIANT_BOOL* new_bou, SHORT* result) override;
    STDMETHODIMP FileIconNumGetEx(BSTR* PathName_sin, VARIANT_BOOL* new_bou, SHORT* result) override;
    STDMETHODIMP AboutboxShow() override;
    STDMETHODIMP get_himl(VARIANT* value) override;
    STDMETHODIMP get_hsiml(VARIANT* value) override;
    STDMETHODIMP get_htiml(VARIANT* value) override;

protected:
    IDispatch* Automation() override { return static_cast<_Quillon*>(this); }
    ITypeInfo* DispatchTypeInfo() override { return AutomationTypeInfo(); }

    void OnResize() override;
    void OnDraw(HDC dc, const RECT& bounds) override;

private:
    HRESULT LookUp(IconMethod method, BSTR* path, VARIANT_BOOL* added, SHORT* result);
    HRESULT HandOutList(const std::shared_ptr<KeyedImageList>& list, VARIANT* value);
    HRESULT HandOutHandle(HIMAGELIST handle, VARIANT* value);

    ScopedIcon genericIcon_;
    FileIconCache icons_;
    // The handles as read when the control was made.
    HIMAGELIST largeHandle_;
    HIMAGELIST smallHandle_;
    HIMAGELIST tileHandle_;
    bool resizing_ = false;
};

HRESULT CreateFileIconList(REFIID riid, void** object);
