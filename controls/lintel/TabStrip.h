/*
 * Declares TabStrip, which joins ActiveXControl's container support, the _q_lintel6_ctl dispatch
 * interface and a MessageHandler that receives hooked window messages. Its members are split by
 * role: properties and tab methods, the native window, events, and the message layer. All of them
 * work through tabWindow_, which the shown members check before using the native window.
 * QueryInterface, AddRef and Release forward to ActiveXControl, so both bases share one identity
 * and one reference count.
 */
#pragma once
// q_lintel6_ctl: the tab strip control. It shows the platform's native tab control
// ("SysTabControl32") as a child of its own window, keeps it the size of its client
// area and translates between the native control's messages and its own properties,
// methods and events. Every tab added is mirrored as a Tabobj in TabsCollection.
#include "ActiveXControl.h"
#include "AutomationDispatch.h"
#include "LintelInterfaces.h"
#include "MessageHandler.h"
#include "ScopedHandle.h"
#include "TabStripStyle.h"

#include <string>

class TabStrip final : public ActiveXControl, public AutomationDispatch<_q_lintel6_ctl>, private MessageHandler {
public:
    TabStrip();
    ~TabStrip() override;

    // This override settles the ambiguity between the two COM bases by routing through
    // ActiveXControl.
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        return ActiveXControl::QueryInterface(riid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ActiveXControl::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ActiveXControl::Release(); }

    STDMETHODIMP get_TabsCollection(_Tabs_col** value) override;
    STDMETHODIMP putref_TabsCollection(_Tabs_col* value) override;
    STDMETHODIMP put_ImageList(VARIANT value) override;
    STDMETHODIMP putref_ImageList(VARIANT value) override;
    STDMETHODIMP get_TabAlign(ETabAlignConstants* value) override;
    STDMETHODIMP put_TabAlign(ETabAlignConstants value) override;
    STDMETHODIMP get_FlatSeparators(VARIANT_BOOL* value) override;
    STDMETHODIMP put_FlatSeparators(VARIANT_BOOL value) override;
    STDMETHODIMP Info() override;
    STDMETHODIMP get_ClientLeft(LONG* value) override;
    STDMETHODIMP get_ClientTop(LONG* value) override;
    STDMETHODIMP get_ClientWidth(LONG* value) override;
    STDMETHODIMP get_ClientHeight(LONG* value) override;
    STDMETHODIMP SetTabText(VARIANT vKey, BSTR text_sin) override;
    STDMETHODIMP get_TabText(VARIANT vKey, BSTR* value) override;
    STDMETHODIMP Refresh() override;
    STDMETHODIMP SelectTab(VARIANT vKey, VARIANT_BOOL bNoEvents) override;
    STDMETHODIMP get_SelectedTab(LONG* value) override;
    STDMETHODIMP get_TabCount(LONG* value) override;
    STDMETHODIMP get_TabImage(VARIANT vKey, LONG* value) override;
    STDMETHODIMP get_TabHot(VARIANT vKey, VARIANT_BOOL* value) override;
    STDMETHODIMP AddTab(BSTR Text, LONG IconIndex_iin, BSTR Tag, BSTR Tooltip_sin, LONG Index) override;
    STDMETHODIMP get_Enabled(VARIANT_BOOL* value) override;
    STDMETHODIMP put_Enabled(VARIANT_BOOL value) override;
    STDMETHODIMP get_HotTracking(VARIANT_BOOL* value) override;
    STDMETHODIMP put_HotTracking(VARIANT_BOOL value) override;
    STDMETHODIMP get_Buttons(VARIANT_BOOL* value) override;
    STDMETHODIMP put_Buttons(VARIANT_BOOL value) override;
    STDMETHODIMP get_FlatButtons(VARIANT_BOOL* value) override;
    STDMETHODIMP put_FlatButtons(VARIANT_BOOL value) override;
    STDMETHODIMP get_MultiLine(VARIANT_BOOL* value) override;
    STDMETHODIMP put_MultiLine(VARIANT_BOOL value) override;
    STDMETHODIMP get_RightJustify(VARIANT_BOOL* value) override;
    STDMETHODIMP put_RightJustify(VARIANT_BOOL value) override;
    STDMETHODIMP get_ShowFocus(VARIANT_BOOL* value) override;
    STDMETHODIMP put_ShowFocus(VARIANT_BOOL value) override;
    STDMETHODIMP get_ShowTooltips(VARIANT_BOOL* value) override;
    STDMETHODIMP put_ShowTooltips(VARIANT_BOOL value) override;
    STDMETHODIMP get_Font(IFontDisp** value) override;
    STDMETHODIMP putref_Font(IFontDisp* value) override;
    STDMETHODIMP put_Font(IFontDisp* value) override;
    STDMETHODIMP get_hWnd(LONG_PTR* value) override;

protected:
    // The cast selects the _q_lintel6_ctl base as the control's IDispatch.
    IDispatch* Automation() override { return static_cast<_q_lintel6_ctl*>(this); }
    ITypeInfo* DispatchTypeInfo() override { return AutomationTypeInfo(); }

    void OnInitProperties() override;
    void OnReadProperties(PropertyReader& reader) override;
    void OnWriteProperties(PropertyWriter& writer) override;
    void OnResize() override;
    void OnWindowCreated(HWND window) override;
    void OnWindowDestroying(HWND window) override;
    void OnShow() override;
    bool OnTranslateAccelerator(const MSG& message) override;

private:
    // The native tab window (TabStripWindow.cpp).
    void CreateTabWindow();
    void DestroyTabWindow();
    void Rebuild();
    LRESULT SendToTabs(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // This is the count of native tabs, which can differ from the number of records in tabs_.
    long TabCount() const;
    // The result is 1-based, with 0 for no selection or no tab window.
    long SelectedTab() const;
    // The native 0-based index of key, -1 when it names no tab.
    int NativeIndexOf(const VARIANT& key) const;
    // data is stored as the tab's lParam.
    void InsertNativeTab(int index, const std::wstring& text, int image, LPARAM data);
    std::wstring NativeText(int index) const;
    void Select(int nativeIndex, bool raiseEvents);
    void SetFlatSeparators(bool flat);
    void ApplyEnabled();
    void ApplyFont();       // reported: for the control's own rebuilds
    void SetFontOnTabs();   // raises: for the Font member
    void ApplyImageList();
    void TakeImageList(HIMAGELIST list);
    void TakeImageListObject(IDispatch* imageList);
    RECT ClientRectInContainer() const;
    HRESULT SetSwitch(bool& field, VARIANT_BOOL value, DISPID dispid);

    // Events (TabStripEvents.cpp).
    bool RaiseBeforeClick(long leftTab);
    void RaiseTabClick(long tab);
    void RaiseTabRightClick(POINT point);
    bool RaiseMeasureItem(long nativeIndex, long& width, long& height);
    bool RaiseDrawItem(long nativeIndex, HDC dc, bool selected, bool hot, RECT& rect);

    // The message layer (TabStripMessages.cpp).
    MessageResponse ResponseFor(UINT message) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void AttachMessages();
    void DetachMessages();
    void OnNotify(const NMHDR& header, LPARAM lParam);
    void SupplyTooltip(LPARAM lParam, bool unicode);
    std::wstring TooltipOfTab(int nativeIndex) const;
    void OnFocusToTabs();
    LRESULT OnTabsMouseActivate(HWND window, WPARAM wParam, LPARAM lParam);
    LRESULT MeasureItem(LPARAM lParam);
    LRESULT DrawItem(LPARAM lParam);
    void DefaultDrawItem(long nativeIndex, HDC dc, bool selected, const RECT& rect);
    bool MoveSelectionByKey(const MSG& message);

    // The control's own window; the native tab window is its child.
    HWND ownWindow_ = nullptr;
    HWND tabWindow_ = nullptr;
    // Notifications whose sender is this window are answered as tooltip requests.
    HWND tooltipWindow_ = nullptr;
    bool userMode_ = true;
    // This flag keeps DetachMessages from detaching twice.
    bool hooksAttached_ = false;
    // 4.0 is used until the constructor reads the library's own version.
    DWORD libraryMajor_ = 4;
    DWORD libraryMinor_ = 0;
    // Holds one Tabobj per added tab. SetTabText matches records by position and TooltipOfTab by
    // decimal key.
    ComPtr<_Tabs_col> tabs_;
    ComPtr<IFontDisp> font_;
    // Owns the GDI font that the tab window draws with, so the font must live as long as the
    // window uses it.
    GdiObject fontHandle_;
    // The control's own duplicate of the host's list, also used for drawing owner-drawn tabs.
    ScopedImageList imageList_;
    TabStripSwitches switches_;
    bool enabled_ = true;
    bool rightJustify_ = false;
    bool flatSeparators_ = false;
    // Text last handed to a tooltip window; valid until the next request.
    std::wstring tooltipText_;
    // The ANSI copy answered to TTN_GETDISPINFOA requests.
    std::string tooltipTextAnsi_;
};

HRESULT CreateTabStrip(REFIID riid, void** object);
