#include "TabStrip.h"

#include "AboutBox.h"
#include "ComError.h"
#include "ControlFont.h"
#include "ControlModule.h"
#include "FailureReport.h"
#include "LintelResources.h"
#include "TabKey.h"
#include "TabsCollection.h"

#include <commctrl.h>
#include <olectl.h>
#include <shlwapi.h>

#include <cmath>

namespace {

constexpr DISPID kTabAlign = 3;
constexpr DISPID kFlatSeparators = 4;
constexpr DISPID kHotTracking = 17;
constexpr DISPID kButtons = 18;
constexpr DISPID kFlatButtons = 19;
constexpr DISPID kMultiLine = 20;
constexpr DISPID kRightJustify = 21;
constexpr DISPID kShowFocus = 22;
constexpr DISPID kShowTooltips = 23;

VARIANT_BOOL BoolOf(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

std::wstring TextOf(BSTR value) { return value ? std::wstring(value, SysStringLen(value)) : std::wstring(); }

HRESULT HandOutText(const std::wstring& text, BSTR* value) {
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
}

// The version of the common controls library in use; 4.0 when it does not say.
void ReadCommonControlsVersion(DWORD& major, DWORD& minor) {
    major = 4;
    minor = 0;
    HMODULE library = GetModuleHandleW(L"comctl32.dll");
    if (!library) return;
    auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")));
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    if (getVersion && SUCCEEDED(getVersion(&info))) {
        major = info.dwMajorVersion;
        minor = info.dwMinorVersion;
    }
}

}  // namespace

extern const ControlClassInfo kTabStripClass;

TabStrip::TabStrip() : ActiveXControl(kTabStripClass, IID__q_lintel6_ctl, DIID___q_lintel6_ctl) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    ReadCommonControlsVersion(libraryMajor_, libraryMinor_);
    tabs_ = NewTabsCollection();
}

TabStrip::~TabStrip() { DestroyTabWindow(); }

HRESULT CreateTabStrip(REFIID riid, void** object) {
    try {
        return CreateControl<TabStrip>(riid, object);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// ---- Collection, switches and simple properties -------------------------------------

STDMETHODIMP TabStrip::get_TabsCollection(_Tabs_col** value) {
    if (!value) return E_POINTER;
    *value = tabs_.Get();
    if (*value) (*value)->AddRef();
    return S_OK;
}

STDMETHODIMP TabStrip::putref_TabsCollection(_Tabs_col* value) {
    RunReported(Site(L"TabsCollection"), [&] {
        if (!value) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);  // every tab needs its record
        tabs_ = value;
    });
    return S_OK;
}

STDMETHODIMP TabStrip::get_TabAlign(ETabAlignConstants* value) {
    if (!value) return E_POINTER;
    *value = static_cast<ETabAlignConstants>(switches_.tabAlign);
    return S_OK;
}

STDMETHODIMP TabStrip::put_TabAlign(ETabAlignConstants value) {
    RunReported(Site(L"TabAlign"), [&] {
        if (value < etaTop || value > etaRight) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);
        switches_.tabAlign = value;
        PropertyChanged(kTabAlign);
    });
    return S_OK;
}

STDMETHODIMP TabStrip::get_FlatSeparators(VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = BoolOf(flatSeparators_);
    return S_OK;
}

STDMETHODIMP TabStrip::put_FlatSeparators(VARIANT_BOOL value) {
    RunReported(Site(L"FlatSeparators"), [&] {
        SetFlatSeparators(value != VARIANT_FALSE);
        PropertyChanged(kFlatSeparators);
    });
    return S_OK;
}

void TabStrip::SetFlatSeparators(bool flat) {
    flatSeparators_ = flat;
    if (tabWindow_) SendToTabs(TCM_SETEXTENDEDSTYLE, TCS_EX_FLATSEPARATORS, flat ? TCS_EX_FLATSEPARATORS : 0);
}

void TabStrip::SetSwitch(bool& field, VARIANT_BOOL value, DISPID dispid, const wchar_t* member) {
    RunReported(Site(member), [&] {
        field = value != VARIANT_FALSE;
        PropertyChanged(dispid);
    });
}

STDMETHODIMP TabStrip::get_Enabled(VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = BoolOf(enabled_);
    return S_OK;
}

STDMETHODIMP TabStrip::put_Enabled(VARIANT_BOOL value) {
    RunReported(Site(L"Enabled"), [&] {
        enabled_ = value != VARIANT_FALSE;
        ApplyEnabled();
        PropertyChanged(DISPID_ENABLED);
    });
    return S_OK;
}

void TabStrip::ApplyEnabled() {
    if (ownWindow_) EnableWindow(ownWindow_, enabled_);
    if (tabWindow_) EnableWindow(tabWindow_, enabled_);
}

STDMETHODIMP TabStrip::get_HotTracking(VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = BoolOf(switches_.hotTracking);
    return S_OK;
}

STDMETHODIMP TabStrip::put_HotTracking(VARIANT_BOOL value) {
    RunReported(Site(L"HotTracking"), [&] {
        switches_.hotTracking = value != VARIANT_FALSE;
        // Hot tracking shows at once: the running window is restyled.
        RunReported(Site(L"pChangeStyle"), [&] {
            if (tabWindow_) SetWindowLongPtrW(tabWindow_, GWL_STYLE, TabWindowStyle(switches_, false));
        });
        PropertyChanged(kHotTracking);
    });
    return S_OK;
}

#define TAB_STRIP_SWITCH(Name, field, dispid)                                       \
    STDMETHODIMP TabStrip::get_##Name(VARIANT_BOOL* value) {                        \
        if (!value) return E_POINTER;                                               \
        *value = BoolOf(field);                                                     \
        return S_OK;                                                                \
    }                                                                               \
    STDMETHODIMP TabStrip::put_##Name(VARIANT_BOOL value) {                         \
        SetSwitch(field, value, dispid, L## #Name);                                 \
        return S_OK;                                                                \
    }

// These take effect when the tab window is next rebuilt (Refresh).
TAB_STRIP_SWITCH(Buttons, switches_.buttons, kButtons)
TAB_STRIP_SWITCH(FlatButtons, switches_.flatButtons, kFlatButtons)
TAB_STRIP_SWITCH(MultiLine, switches_.multiLine, kMultiLine)
TAB_STRIP_SWITCH(RightJustify, rightJustify_, kRightJustify)
TAB_STRIP_SWITCH(ShowTooltips, switches_.showTooltips, kShowTooltips)
#undef TAB_STRIP_SWITCH

STDMETHODIMP TabStrip::get_ShowFocus(VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = BoolOf(switches_.showFocus);
    return S_OK;
}

STDMETHODIMP TabStrip::put_ShowFocus(VARIANT_BOOL value) {
    SetSwitch(switches_.showFocus, value, kShowFocus, L"ShowFocus");
    // Whether a click takes the focus follows at once.
    if (tabWindow_) {
        const LONG_PTR style = GetWindowLongPtrW(tabWindow_, GWL_STYLE) & ~static_cast<LONG_PTR>(TCS_FOCUSNEVER);
        SetWindowLongPtrW(tabWindow_, GWL_STYLE, style | (TabWindowStyle(switches_, false) & TCS_FOCUSNEVER));
    }
    return S_OK;
}

STDMETHODIMP TabStrip::get_hWnd(LONG_PTR* value) {
    if (!value) return E_POINTER;
    // At the full width of a handle: a 64-bit host gets every bit.
    *value = reinterpret_cast<LONG_PTR>(tabWindow_);
    return S_OK;
}

STDMETHODIMP TabStrip::Info() {
    RunReported(Site(L"Info"), [&] {
        // The picture of about_pbx: a small tab strip, a bitmap of this library.
        GdiObject picture(LoadImageW(ControlModuleHandle(), MAKEINTRESOURCEW(IDB_ABOUT_PICTURE), IMAGE_BITMAP, 0, 0,
                                     LR_DEFAULTCOLOR));
        AboutBoxContent content;
        content.ProduktName = L"Tab-Control";
        content.ApplicationPicture = AboutPicture::Bitmap(static_cast<HBITMAP>(picture.Get()));
        content.Comment = L"Check for new release of the control on our web site!\r\n"
                          L"In addition to this and other ActiveX,\r\n"
                          L"you can find tips & tricks, bug reports and\r\n"
                          L"other Services from our company.\r\n"
                          L"\r\n\r\n\r\n"
                          L"What are you waiting for? Visit us now!!";
        content.Language = 1;
        content.Typ = 1;
        HWND owner = Window() ? GetAncestor(Window(), GA_ROOT) : nullptr;
        ShowAboutBox(owner, content, ShellAboutActions());
    });
    return S_OK;
}

// ---- Tabs ---------------------------------------------------------------------------

long TabStrip::TabCount() const { return static_cast<long>(SendToTabs(TCM_GETITEMCOUNT)); }

long TabStrip::SelectedTab() const { return tabWindow_ ? static_cast<long>(SendToTabs(TCM_GETCURSEL)) + 1 : 0; }

int TabStrip::NativeIndexOf(const VARIANT& key) const {
    return static_cast<int>(TabPositionOf(key, TabCount())) - 1;
}

STDMETHODIMP TabStrip::get_TabCount(LONG* value) {
    if (!value) return E_POINTER;
    *value = RunReported(Site(L"TabCount"), 0L, [&] { return TabCount(); });
    return S_OK;
}

STDMETHODIMP TabStrip::get_SelectedTab(LONG* value) {
    if (!value) return E_POINTER;
    *value = RunReported(Site(L"SelectedTab"), 0L, [&] { return SelectedTab(); });
    return S_OK;
}

STDMETHODIMP TabStrip::AddTab(BSTR Text, LONG IconIndex_iin, BSTR Tag, BSTR Tooltip_sin, LONG Index) {
    RunReported(Site(L"AddTab"), [&] {
        const long countBefore = TabCount();
        const long index = Index == -1 ? countBefore : Index;
        const std::wstring key = std::to_wstring(index);
        BSTR keyText = SysAllocString(key.c_str());
        if (!keyText) throw RuntimeFailure(RuntimeError::OutOfMemory);
        ComPtr<_Tabobj> added;
        // A key already used is reported by the collection; the tab is added all the same.
        tabs_->Add(keyText, index, Text, Tag, Tooltip_sin, keyText, IconIndex_iin, &added);
        SysFreeString(keyText);
        InsertNativeTab(index, TextOf(Text), IconIndex_iin, countBefore);
    });
    return S_OK;
}

void TabStrip::InsertNativeTab(int index, const std::wstring& text, int image, LPARAM data) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    std::wstring buffer = text;
    item.pszText = buffer.data();
    item.iImage = image;
    item.lParam = data;
    SendToTabs(TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

std::wstring TabStrip::NativeText(int index) const {
    wchar_t buffer[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 255;
    if (index < 0 || !SendToTabs(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return {};
    return item.pszText ? std::wstring(item.pszText) : std::wstring();
}

STDMETHODIMP TabStrip::get_TabText(VARIANT vKey, BSTR* value) {
    if (!value) return E_POINTER;
    const std::wstring text = RunReported(Site(L"TabText"), std::wstring(), [&] { return NativeText(NativeIndexOf(vKey)); });
    return HandOutText(text, value);
}

STDMETHODIMP TabStrip::SetTabText(VARIANT vKey, BSTR text_sin) {
    RunReported(Site(L"SetTabText"), [&] {
        const int index = NativeIndexOf(vKey);
        if (index < 0) return;
        std::wstring text = TextOf(text_sin);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        if (!SendToTabs(TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item))) return;
        // The record of the same tab: the item at its position, when the host only appended.
        LONG count = 0;
        tabs_->get_Count(&count);
        if (index + 1 > count) return;
        Variant position(static_cast<long>(index + 1));
        ComPtr<_Tabobj> record;
        tabs_->get_Item(position.Get(), &record);
        if (record) record->put_sText(text_sin);
    });
    return S_OK;
}

STDMETHODIMP TabStrip::get_TabImage(VARIANT vKey, LONG* value) {
    if (!value) return E_POINTER;
    *value = RunReported(Site(L"TabImage"), 0L, [&] {
        const int index = NativeIndexOf(vKey);
        TCITEMW item{};
        item.mask = TCIF_IMAGE;
        if (index < 0 || !SendToTabs(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return 0L;
        return static_cast<long>(item.iImage);
    });
    return S_OK;
}

STDMETHODIMP TabStrip::get_TabHot(VARIANT vKey, VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = BoolOf(RunReported(Site(L"TabHot"), false, [&] {
        const int index = NativeIndexOf(vKey);
        TCITEMW item{};
        item.mask = TCIF_STATE;
        item.dwStateMask = TCIS_HIGHLIGHTED;
        if (index < 0 || !SendToTabs(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return false;
        return (item.dwState & TCIS_HIGHLIGHTED) != 0;
    }));
    return S_OK;
}

STDMETHODIMP TabStrip::SelectTab(VARIANT vKey, VARIANT_BOOL bNoEvents) {
    RunReported(Site(L"SelectTab"), [&] { Select(NativeIndexOf(vKey), bNoEvents == VARIANT_FALSE); });
    return S_OK;
}

void TabStrip::Select(int nativeIndex, bool raiseEvents) {
    if (nativeIndex < 0) return;
    const long current = SelectedTab();
    if (raiseEvents && current > 0 && RaiseBeforeClick(current)) return;
    // Selecting by message makes the native control send no notifications, so the events
    // are raised here only.
    SendToTabs(TCM_SETCURSEL, nativeIndex);
    if (raiseEvents && SelectedTab() == nativeIndex + 1) RaiseTabClick(nativeIndex + 1);
}

// ---- Client rectangle ---------------------------------------------------------------

RECT TabStrip::ClientRectInContainer() const {
    RECT rect{};
    if (!ownWindow_) return rect;
    GetWindowRect(ownWindow_, &rect);
    POINT topLeft{rect.left, rect.top};
    HWND container = GetParent(ownWindow_);
    if (container) ScreenToClient(container, &topLeft);
    OffsetRect(&rect, topLeft.x - rect.left, topLeft.y - rect.top);
    if (tabWindow_) SendToTabs(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

namespace {

// Pixels of the screen in twips (1/1440 inch), rounded to the nearest, halves to even.
LONG TwipsOf(LONG pixels, int logPixelsIndex) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, logPixelsIndex) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return static_cast<LONG>(std::nearbyint(pixels * (1440.0 / (dpi > 0 ? dpi : 96))));
}

}  // namespace

STDMETHODIMP TabStrip::get_ClientLeft(LONG* value) {
    if (!value) return E_POINTER;
    *value = RunReported(Site(L"ClientLeft"), 0L, [&] { return TwipsOf(ClientRectInContainer().left, LOGPIXELSX); });
    return S_OK;
}

STDMETHODIMP TabStrip::get_ClientTop(LONG* value) {
    if (!value) return E_POINTER;
    *value = RunReported(Site(L"ClientTop"), 0L, [&] { return TwipsOf(ClientRectInContainer().top, LOGPIXELSY); });
    return S_OK;
}

STDMETHODIMP TabStrip::get_ClientWidth(LONG* value) {
    if (!value) return E_POINTER;
    *value = RunReported(Site(L"ClientWidth"), 0L, [&] {
        const RECT rect = ClientRectInContainer();
        return TwipsOf(rect.right - rect.left, LOGPIXELSX);
    });
    return S_OK;
}

STDMETHODIMP TabStrip::get_ClientHeight(LONG* value) {
    if (!value) return E_POINTER;
    *value = RunReported(Site(L"ClientHeight"), 0L, [&] {
        const RECT rect = ClientRectInContainer();
        return TwipsOf(rect.bottom - rect.top, LOGPIXELSY);
    });
    return S_OK;
}

// ---- Font and images ----------------------------------------------------------------

STDMETHODIMP TabStrip::get_Font(IFontDisp** value) {
    if (!value) return E_POINTER;
    *value = font_.Get();
    if (*value) (*value)->AddRef();
    return S_OK;
}

STDMETHODIMP TabStrip::putref_Font(IFontDisp* value) {
    RunReported(Site(L"Font"), [&] {
        if (value && value == font_.Get()) return;
        // The control keeps its own copy: a host that changes or releases its object
        // leaves the control's font as it was set.
        ComPtr<IFontDisp> copy = value ? CopyOfFont(value) : nullptr;
        if (value && !copy) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);
        font_ = copy;
        ApplyFont();
        PropertyChanged(DISPID_FONT);
    });
    return S_OK;
}

STDMETHODIMP TabStrip::put_Font(IFontDisp* value) { return putref_Font(value); }

void TabStrip::ApplyFont() {
    RunReported(Site(L"pSetFont"), [&] {
        if (!font_) return;
        LOGFONTW record{};
        RunReported(Site(L"pOLEFontToLogFont"), [&] {
            ScopedWindowDc dc(WindowDc{ownWindow_, GetDC(ownWindow_)});
            record = LogFontOf(font_.Get(), dc.Get().dc);
        });
        GdiObject font(CreateFontIndirectW(&record));
        if (tabWindow_) SendToTabs(WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        fontHandle_ = std::move(font);  // the previous handle goes once the window has the new one
    });
}

STDMETHODIMP TabStrip::put_ImageList(VARIANT value) {
    RunReported(Site(L"ImageList"), [&] {
        Variant given;
        if (FAILED(VariantCopyInd(given.Receive(), &value))) return;
        if (given.Type() == VT_DISPATCH && !given.Get().pdispVal) {
            TakeImageList(nullptr);  // Nothing, like 0, takes the images away
        } else if (given.Type() == VT_DISPATCH) {
            TakeImageListObject(given.Get().pdispVal);
        } else if (given.Type() == VT_I4 || given.Type() == VT_I2 || given.Type() == VT_INT || given.Type() == VT_I8) {
            // A handle at the full width of this process (VT_I8 from a 64-bit host); a
            // number that does not fit is no handle of it.
            if (const std::optional<LONG_PTR> handle = given.AsHandle())
                TakeImageList(reinterpret_cast<HIMAGELIST>(*handle));
        }
        // Anything else is no image list and is ignored.
    });
    return S_OK;
}

STDMETHODIMP TabStrip::putref_ImageList(VARIANT value) { return put_ImageList(value); }

void TabStrip::TakeImageList(HIMAGELIST list) {
    // The control keeps its own copy, so a host that destroys its list leaves the tabs'
    // images intact; 0 takes the images away.
    ScopedImageList copy(list ? ImageList_Duplicate(list) : nullptr);
    if (list && !copy) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);
    imageList_ = std::move(copy);
    ApplyImageList();
}

void TabStrip::ApplyImageList() {
    RunReported(Site(L"pSetImageList"),
                [&] { SendToTabs(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imageList_.Get())); });
}
