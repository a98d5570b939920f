/*
 * Implements the tab strip's properties, its tab methods and its font and image handling on top of
 * the native tab window. Each setter runs its work inside Member and returns that call's HRESULT;
 * bad input is thrown as a RuntimeFailure. A successful setter then calls PropertyChanged with its
 * DISPID. Some setters restyle a running tab window at once, while others only store into
 * switches_ for the next rebuild. Tab members turn a key VARIANT into a native 0-based index
 * through TabPositionOf and drive the native control with TCM_ messages. AddTab and SetTabText
 * also keep the matching Tabobj in tabs_ up to date.
 */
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

// A null BSTR gives an empty string. The length comes from SysStringLen, so embedded nulls are
// kept.
std::wstring TextOf(BSTR value) { return value ? std::wstring(value, SysStringLen(value)) : std::wstring(); }

// The caller owns the returned BSTR. A failed allocation leaves *value null and reports
// E_OUTOFMEMORY.
HRESULT HandOutText(const std::wstring& text, BSTR* value) {
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
}

// The version of the common controls library in use; 4.0 when it does not say.
void ReadCommonControlsVersion(DWORD& major, DWORD& minor) {
    // These are preset so that a missing module, a missing DllGetVersion export or a failing call
    // all leave 4.0.
    major = 4;
    minor = 0;
    // GetModuleHandleW only finds a library that is already loaded and adds no reference to it.
    // The constructor calls InitCommonControlsEx before this runs.
    HMODULE library = GetModuleHandleW(L"comctl32.dll");
    if (!library) return;
    auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")));
    DLLVERSIONINFO info{};
    // DllGetVersion needs cbSize set before the call, or it fails.
    info.cbSize = sizeof info;
    if (getVersion && SUCCEEDED(getVersion(&info))) {
        major = info.dwMajorVersion;
        minor = info.dwMinorVersion;
    }
}

}  // namespace

extern const ControlClassInfo kTabStripClass;

// The tab classes are registered before the version is read. tabs_ gets a fresh collection, so
// get_TabsCollection returns an object before any tab exists.
TabStrip::TabStrip() : ActiveXControl(kTabStripClass, IID__q_lintel6_ctl, DIID___q_lintel6_ctl) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    ReadCommonControlsVersion(libraryMajor_, libraryMinor_);
    tabs_ = NewTabsCollection();
}

TabStrip::~TabStrip() { DestroyTabWindow(); }

// Any exception thrown while constructing is reported as E_OUTOFMEMORY, so none crosses the COM
// boundary.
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
    // The caller gets its own reference. A null tabs_ yields a null pointer with S_OK.
    if (*value) (*value)->AddRef();
    return S_OK;
}

STDMETHODIMP TabStrip::putref_TabsCollection(_Tabs_col* value) {
    return Member([&] {
        if (!value) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);  // every tab needs its record
        // The new collection is taken as it is: tabs already in the native window are not recorded
        // into it.
        tabs_ = value;
    });
}

STDMETHODIMP TabStrip::get_TabAlign(ETabAlignConstants* value) {
    if (!value) return E_POINTER;
    *value = static_cast<ETabAlignConstants>(switches_.tabAlign);
    return S_OK;
}

STDMETHODIMP TabStrip::put_TabAlign(ETabAlignConstants value) {
    return Member([&] {
        // Values outside etaTop..etaRight are rejected. The alignment is only stored here; nothing
        // in this setter restyles a running window.
        if (value < etaTop || value > etaRight) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);
        switches_.tabAlign = value;
        PropertyChanged(kTabAlign);
    });
}

STDMETHODIMP TabStrip::get_FlatSeparators(VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = BoolOf(flatSeparators_);
    return S_OK;
}

STDMETHODIMP TabStrip::put_FlatSeparators(VARIANT_BOOL value) {
    return Member([&] {
        // Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
        SetFlatSeparators(value != VARIANT_FALSE);
        PropertyChanged(kFlatSeparators);
    });
}

void TabStrip::SetFlatSeparators(bool flat) {
    flatSeparators_ = flat;
    // The mask limits the change to TCS_EX_FLATSEPARATORS, so other extended styles stay. Without
    // a window the value waits in flatSeparators_.
    if (tabWindow_) SendToTabs(TCM_SETEXTENDEDSTYLE, TCS_EX_FLATSEPARATORS, flat ? TCS_EX_FLATSEPARATORS : 0);
}

// This is shared by switches that only store their value and notify; it does not touch the window.
HRESULT TabStrip::SetSwitch(bool& field, VARIANT_BOOL value, DISPID dispid) {
    return Member([&] {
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
    return Member([&] {
        enabled_ = value != VARIANT_FALSE;
        ApplyEnabled();
        PropertyChanged(DISPID_ENABLED);
    });
}

void TabStrip::ApplyEnabled() {
    // Both the control's own window and the native tab window are enabled or disabled, so neither
    // takes input alone.
    if (ownWindow_) EnableWindow(ownWindow_, enabled_);
    if (tabWindow_) EnableWindow(tabWindow_, enabled_);
}

STDMETHODIMP TabStrip::get_HotTracking(VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = BoolOf(switches_.hotTracking);
    return S_OK;
}

STDMETHODIMP TabStrip::put_HotTracking(VARIANT_BOOL value) {
    return Member([&] {
        switches_.hotTracking = value != VARIANT_FALSE;
        // Hot tracking shows at once: the running window is restyled.
        if (tabWindow_) SetWindowLongPtrW(tabWindow_, GWL_STYLE, TabWindowStyle(switches_, false));
        PropertyChanged(kHotTracking);
    });
}

#define TAB_STRIP_SWITCH(Name, field, dispid)                                       \
    STDMETHODIMP TabStrip::get_##Name(VARIANT_BOOL* value) {                        \
        if (!value) return E_POINTER;                                               \
        *value = BoolOf(field);                                                     \
        return S_OK;                                                                \
    }                                                                               \
    STDMETHODIMP TabStrip::put_##Name(VARIANT_BOOL value) {                         \
        return SetSwitch(field, value, dispid);                                     \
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
    // A failed store returns before the window is touched.
    const HRESULT hr = SetSwitch(switches_.showFocus, value, kShowFocus);
    if (FAILED(hr)) return hr;
    // Whether a click takes the focus follows at once.
    if (tabWindow_) {
        // Only the TCS_FOCUSNEVER bit is replaced; every other bit of the running style is kept as
        // it is.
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
    return Member([&] {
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
        // The about box is owned by the top-level window holding the control, or by nothing when
        // the control has no window.
        HWND owner = Window() ? GetAncestor(Window(), GA_ROOT) : nullptr;
        ShowAboutBox(owner, content, ShellAboutActions());
    });
}

// ---- Tabs ---------------------------------------------------------------------------

long TabStrip::TabCount() const { return static_cast<long>(SendToTabs(TCM_GETITEMCOUNT)); }

// TCM_GETCURSEL gives -1 when nothing is selected, so the result is 0 both then and with no
// window. Otherwise it is 1-based: a selected second tab gives 1, returned as 2.
long TabStrip::SelectedTab() const { return tabWindow_ ? static_cast<long>(SendToTabs(TCM_GETCURSEL)) + 1 : 0; }

int TabStrip::NativeIndexOf(const VARIANT& key) const {
    // TabPositionOf gives a 1-based position, with 0 for no tab. Position 3 becomes index 2, and
    // no tab becomes -1.
    return static_cast<int>(TabPositionOf(key, TabCount())) - 1;
}

STDMETHODIMP TabStrip::get_TabCount(LONG* value) {
    if (!value) return E_POINTER;
    // The pointer is checked outside Member, so a null pointer gives E_POINTER without touching
    // the tabs.
    return Member([&] { *value = TabCount(); });
}

STDMETHODIMP TabStrip::get_SelectedTab(LONG* value) {
    if (!value) return E_POINTER;
    return Member([&] { *value = SelectedTab(); });
}

STDMETHODIMP TabStrip::AddTab(BSTR Text, LONG IconIndex_iin, BSTR Tag, BSTR Tooltip_sin, LONG Index) {
    return Member([&] {
        const long countBefore = TabCount();
        // An Index of -1 appends. With 3 tabs, index becomes 3 and the key is "3".
        const long index = Index == -1 ? countBefore : Index;
        // The key is the decimal form of the intended index; TooltipOfTab looks records up by that
        // same form.
        const std::wstring key = std::to_wstring(index);
        BSTR keyText = SysAllocString(key.c_str());
        if (!keyText) throw RuntimeFailure(RuntimeError::OutOfMemory);
        ComPtr<_Tabobj> added;
        // A key already used is the collection's error: the tab is added all the same and
        // the caller then learns that its record was not.
        const HRESULT recorded = tabs_->Add(keyText, index, Text, Tag, Tooltip_sin, keyText, IconIndex_iin, &added);
        // The error is taken right after the failing call, before SysFreeString and the native
        // insertion run any other code.
        const AppError notRecorded = FAILED(recorded) ? ErrorOfFailedCall(recorded) : AppError(0, {}, {});
        SysFreeString(keyText);
        // The native tab is inserted whether or not the record was. Its lParam holds the count
        // before insertion.
        InsertNativeTab(index, TextOf(Text), IconIndex_iin, countBefore);
        if (FAILED(recorded)) throw notRecorded;
    });
}

void TabStrip::InsertNativeTab(int index, const std::wstring& text, int image, LPARAM data) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    // This is a writable copy, because TCITEMW takes a non-const pszText.
    std::wstring buffer = text;
    item.pszText = buffer.data();
    item.iImage = image;
    item.lParam = data;
    SendToTabs(TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

std::wstring TabStrip::NativeText(int index) const {
    // At most 255 characters are read, and longer captions are truncated. A negative index or a
    // failed TCM_GETITEMW gives an empty string.
    wchar_t buffer[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 255;
    if (index < 0 || !SendToTabs(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return {};
    // The text is read through item.pszText, not buffer, because the control may return a pointer
    // to its own storage.
    return item.pszText ? std::wstring(item.pszText) : std::wstring();
}

STDMETHODIMP TabStrip::get_TabText(VARIANT vKey, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    return Member([&] { return HandOutText(NativeText(NativeIndexOf(vKey)), value); });
}

STDMETHODIMP TabStrip::SetTabText(VARIANT vKey, BSTR text_sin) {
    return Member([&] {
        const int index = NativeIndexOf(vKey);
        // An unknown key is ignored and the call still returns S_OK.
        if (index < 0) return;
        std::wstring text = TextOf(text_sin);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        // The record is changed only after the native caption is.
        if (!SendToTabs(TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item))) return;
        // The record of the same tab: the item at its position, when the host only appended.
        LONG count = 0;
        tabs_->get_Count(&count);
        // Records are matched by position. With index 4 and 3 records, position 5 has no record
        // and only the native caption changes.
        if (index + 1 > count) return;
        Variant position(static_cast<long>(index + 1));
        ComPtr<_Tabobj> record;
        tabs_->get_Item(position.Get(), &record);
        // The caller's BSTR is passed unchanged, so the record gets the same text, embedded nulls
        // included.
        if (record) record->put_sText(text_sin);
    });
}

STDMETHODIMP TabStrip::get_TabImage(VARIANT vKey, LONG* value) {
    if (!value) return E_POINTER;
    *value = 0;
    return Member([&] {
        const int index = NativeIndexOf(vKey);
        TCITEMW item{};
        item.mask = TCIF_IMAGE;
        // When the key names no tab, the value stays at the 0 set before Member.
        if (index >= 0 && SendToTabs(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) *value = item.iImage;
    });
}

STDMETHODIMP TabStrip::get_TabHot(VARIANT vKey, VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = VARIANT_FALSE;
    return Member([&] {
        const int index = NativeIndexOf(vKey);
        TCITEMW item{};
        item.mask = TCIF_STATE;
        // Setting dwStateMask makes the control report only the highlighted bit.
        item.dwStateMask = TCIS_HIGHLIGHTED;
        if (index >= 0 && SendToTabs(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item)))
            *value = BoolOf((item.dwState & TCIS_HIGHLIGHTED) != 0);
    });
}

STDMETHODIMP TabStrip::SelectTab(VARIANT vKey, VARIANT_BOOL bNoEvents) {
    // A bNoEvents of VARIANT_FALSE means events are raised.
    return Member([&] { Select(NativeIndexOf(vKey), bNoEvents == VARIANT_FALSE); });
}

void TabStrip::Select(int nativeIndex, bool raiseEvents) {
    if (nativeIndex < 0) return;
    const long current = SelectedTab();
    // BeforeClick hears the tab being left, 1-based, and a cancel stops the change. With nothing
    // selected (0) it is not raised at all.
    if (raiseEvents && current > 0 && RaiseBeforeClick(current)) return;
    // Selecting by message makes the native control send no notifications, so the events
    // are raised here only.
    SendToTabs(TCM_SETCURSEL, nativeIndex);
    // TabClick is raised only if the selection really landed on the requested tab. Asking for
    // native index 9 with 3 tabs leaves the selection unchanged, so no event is raised.
    if (raiseEvents && SelectedTab() == nativeIndex + 1) RaiseTabClick(nativeIndex + 1);
}

// ---- Client rectangle ---------------------------------------------------------------

RECT TabStrip::ClientRectInContainer() const {
    RECT rect{};
    if (!ownWindow_) return rect;
    // The window rectangle is in screen coordinates. It is moved into the container's client
    // coordinates while its size is kept.
    GetWindowRect(ownWindow_, &rect);
    POINT topLeft{rect.left, rect.top};
    HWND container = GetParent(ownWindow_);
    if (container) ScreenToClient(container, &topLeft);
    OffsetRect(&rect, topLeft.x - rect.left, topLeft.y - rect.top);
    // With FALSE, TCM_ADJUSTRECT shrinks the rectangle to the display area below or beside the
    // tabs.
    if (tabWindow_) SendToTabs(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

namespace {

// Pixels of the screen in twips (1/1440 inch), rounded to the nearest, halves to even.
LONG TwipsOf(LONG pixels, int logPixelsIndex) {
    HDC screen = GetDC(nullptr);
    // 96 dpi is used when no screen DC is available or its value is not positive.
    const int dpi = screen ? GetDeviceCaps(screen, logPixelsIndex) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // Under the default rounding mode, nearbyint rounds halves to even. At 96 dpi 100 pixels give
    // 1500 twips; at 120 dpi 1 pixel gives 12.
    return static_cast<LONG>(std::nearbyint(pixels * (1440.0 / (dpi > 0 ? dpi : 96))));
}

}  // namespace

STDMETHODIMP TabStrip::get_ClientLeft(LONG* value) {
    if (!value) return E_POINTER;
    return Member([&] { *value = TwipsOf(ClientRectInContainer().left, LOGPIXELSX); });
}

STDMETHODIMP TabStrip::get_ClientTop(LONG* value) {
    if (!value) return E_POINTER;
    return Member([&] { *value = TwipsOf(ClientRectInContainer().top, LOGPIXELSY); });
}

STDMETHODIMP TabStrip::get_ClientWidth(LONG* value) {
    if (!value) return E_POINTER;
    return Member([&] {
        const RECT rect = ClientRectInContainer();
        *value = TwipsOf(rect.right - rect.left, LOGPIXELSX);
    });
}

STDMETHODIMP TabStrip::get_ClientHeight(LONG* value) {
    if (!value) return E_POINTER;
    return Member([&] {
        const RECT rect = ClientRectInContainer();
        *value = TwipsOf(rect.bottom - rect.top, LOGPIXELSY);
    });
}

// ---- Font and images ----------------------------------------------------------------

STDMETHODIMP TabStrip::get_Font(IFontDisp** value) {
    if (!value) return E_POINTER;
    *value = font_.Get();
    if (*value) (*value)->AddRef();
    return S_OK;
}

STDMETHODIMP TabStrip::putref_Font(IFontDisp* value) {
    return Member([&] {
        // Setting the font already held does nothing, which avoids copying a font onto itself.
        if (value && value == font_.Get()) return;
        // The control keeps its own copy: a host that changes or releases its object
        // leaves the control's font as it was set.
        ComPtr<IFontDisp> copy = value ? CopyOfFont(value) : nullptr;
        if (value && !copy) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);
        // A null value clears font_. SetFontOnTabs then returns early, so the tab window keeps the
        // last font it was given.
        font_ = copy;
        SetFontOnTabs();
        PropertyChanged(DISPID_FONT);
    });
}

STDMETHODIMP TabStrip::put_Font(IFontDisp* value) { return putref_Font(value); }

void TabStrip::SetFontOnTabs() {
    if (!font_) return;
    LOGFONTW record{};
    {
        // The DC is released at the end of this block, before the GDI font is created.
        ScopedWindowDc dc(WindowDc{ownWindow_, GetDC(ownWindow_)});
        record = LogFontOf(font_.Get(), dc.Get().dc);
    }
    GdiObject font(CreateFontIndirectW(&record));
    // Without a tab window the handle is still kept in fontHandle_.
    if (tabWindow_) SendToTabs(WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    fontHandle_ = std::move(font);  // the previous handle goes once the window has the new one
}

// Where the control itself gives its font to a new tab window, nobody called it that
// could be told of a failure: it is reported.
void TabStrip::ApplyFont() {
    // A failure is reported under this site name instead of being thrown.
    RunReported(Site(L"pSetFont"), [&] { SetFontOnTabs(); });
}

STDMETHODIMP TabStrip::put_ImageList(VARIANT value) {
    return Member([&] {
        Variant given;
        // VariantCopyInd dereferences a VT_BYREF argument, so a value the host passes by reference
        // is handled like a direct one.
        const HRESULT copied = VariantCopyInd(given.Receive(), &value);
        if (FAILED(copied)) throw RuntimeFailure(RuntimeError::TypeMismatch);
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
}

STDMETHODIMP TabStrip::putref_ImageList(VARIANT value) { return put_ImageList(value); }

void TabStrip::TakeImageList(HIMAGELIST list) {
    // The control keeps its own copy, so a host that destroys its list leaves the tabs'
    // images intact; 0 takes the images away.
    ScopedImageList copy(list ? ImageList_Duplicate(list) : nullptr);
    if (list && !copy) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);
    imageList_ = std::move(copy);
    SendToTabs(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imageList_.Get()));
}

void TabStrip::ApplyImageList() {
    // The stored copy is sent again, so a newly built tab window shows the same images.
    RunReported(Site(L"pSetImageList"),
                [&] { SendToTabs(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imageList_.Get())); });
}
