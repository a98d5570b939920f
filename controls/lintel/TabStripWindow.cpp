// The tab strip's native tab window: creation, rebuilding, size, and the control's
// stored properties.
#include "TabStrip.h"

#include "ComError.h"
#include "ControlFont.h"
#include "ControlModule.h"
#include "FailureReport.h"

#include <commctrl.h>
#include <olectl.h>

#include <vector>

namespace {

constexpr wchar_t kObjectPointerProperty[] = L"q_Lintel6Ctl:ObjectPtr";
constexpr wchar_t kDefaultFontFace[] = L"MS Sans Serif";
constexpr double kDefaultFontPoints = 8;

// What Refresh keeps of one tab.
struct SavedTab {
    std::wstring text;
    int image = -1;
    LPARAM data = 0;
    DWORD state = 0;
};

bool ReadBool(PropertyReader& reader, const wchar_t* name, bool defaultValue) {
    Variant value;
    if (!reader.Read(name, VT_BOOL, value)) return defaultValue;
    return value.Get().boolVal != VARIANT_FALSE;
}

// Invokes member of object by name; false when the object has no such member or the
// call fails.
bool InvokeByName(IDispatch* object, const wchar_t* member, WORD flags, std::vector<Variant> arguments,
                  Variant& result) {
    if (!object) return false;
    DISPID dispid = 0;
    LPOLESTR name = const_cast<LPOLESTR>(member);
    if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispid))) return false;
    std::vector<VARIANTARG> reversed;
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(it->Get());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return SUCCEEDED(object->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.Receive(), nullptr,
                                    nullptr));
}

std::wstring TypeNameOf(IDispatch* object) {
    ComPtr<ITypeInfo> info;
    BSTR name = nullptr;
    if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) || !info ||
        FAILED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)) || !name)
        return {};
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

}  // namespace

LRESULT TabStrip::SendToTabs(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Without a tab window every native call answers 0.
    return tabWindow_ ? SendMessageW(tabWindow_, message, wParam, lParam) : 0;
}

void TabStrip::CreateTabWindow() {
    RunReported(Site(L"pbInitialise"), [&] {
        RunReported(Site(L"Create"), [&] {
            userMode_ = AmbientUserMode();
            RECT client{};
            GetClientRect(ownWindow_, &client);
            tabWindow_ = CreateWindowExW(0, WC_TABCONTROLW, L"", TabWindowStyle(switches_, true), 0, 0, client.right,
                                         client.bottom, ownWindow_, nullptr, ControlModuleHandle(), nullptr);
            ApplyEnabled();
            if (!tabWindow_ || !userMode_) {
                // The designer shows one tab, so the control can be seen and placed; once:
                // a rebuilt window gets its tabs back from the old one.
                LONG records = 0;
                tabs_->get_Count(&records);
                if (records == 0) {
                    Variant text(L"Tab Control"), none(L""), tooltip(L"Tab");
                    AddTab(text.Get().bstrVal, -1, none.Get().bstrVal, tooltip.Get().bstrVal, -1);
                }
                if (!tabWindow_) return;
            } else {
                AttachMessages();
                tooltipWindow_ = reinterpret_cast<HWND>(SendToTabs(TCM_GETTOOLTIPS));
                if (libraryMajor_ > 5 || (libraryMajor_ == 5 && libraryMinor_ >= 8))
                    SendToTabs(CCM_SETVERSION, libraryMajor_);
            }
            SetPropW(tabWindow_, kObjectPointerProperty, static_cast<IDispatch*>(Automation()));
        });
    });
}

void TabStrip::DestroyTabWindow() {
    RunReported(Site(L"pTerminate"), [&] {
        DetachMessages();
        if (tabWindow_) {
            HWND window = tabWindow_;
            tabWindow_ = nullptr;
            tooltipWindow_ = nullptr;
            RemovePropW(window, kObjectPointerProperty);
            ShowWindow(window, SW_HIDE);
            SetParent(window, nullptr);
            DestroyWindow(window);
        }
        fontHandle_.Reset();
    });
}

STDMETHODIMP TabStrip::Refresh() {
    // A failure here is not reported by the control: it goes to the caller.
    return Member([&] { Rebuild(); });
}

void TabStrip::Rebuild() {
    if (!ownWindow_) return;  // not in place: the window is built with these settings
    const long count = TabCount();
    std::vector<SavedTab> saved;
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_RTLREADING | TCIF_PARAM | TCIF_STATE;
        item.dwStateMask = TCIS_BUTTONPRESSED;
        item.pszText = buffer;
        item.cchTextMax = 255;
        SendToTabs(TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        saved.push_back({item.pszText ? item.pszText : L"", item.iImage, item.lParam, item.dwState});
    }
    const long selected = SelectedTab();

    DestroyTabWindow();
    CreateTabWindow();
    SetFlatSeparators(flatSeparators_);
    if (tabWindow_) {
        for (size_t i = 0; i < saved.size(); ++i) {
            TCITEMW item{};
            item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM | TCIF_STATE;
            item.pszText = saved[i].text.data();
            item.iImage = saved[i].image;
            item.lParam = saved[i].data;
            item.dwState = saved[i].state;
            item.dwStateMask = TCIS_BUTTONPRESSED;
            SendToTabs(TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
    }
    ApplyFont();
    ApplyImageList();
    if (tabWindow_) {
        RECT own{};
        GetClientRect(ownWindow_, &own);
        SetWindowPos(tabWindow_, nullptr, 0, 0, own.right, own.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    }
    if (selected > 0) Select(selected - 1, false);
}

void TabStrip::TakeImageListObject(IDispatch* imageList) {
    // An image list object of the common controls makes its native list when it first
    // draws; other list objects (Quillon's) have theirs from the start. Any object that
    // gives its native list as "hImagelist" is taken, at the full width of a handle; an
    // object without one is no image list and is ignored. When a list object cannot give
    // its handle, the tabs lose their images (the control's copy goes with it) and
    // nothing is reported.
    const bool commonControlsList = TypeNameOf(imageList) == L"ImageList";
    Variant images, first, ignored, handle;
    const bool drawn =
        !commonControlsList ||
        (InvokeByName(imageList, L"ListImages", DISPATCH_PROPERTYGET, {}, images) && images.Type() == VT_DISPATCH &&
         InvokeByName(images.Get().pdispVal, L"Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Variant(1L)}, first) &&
         first.Type() == VT_DISPATCH &&
         InvokeByName(first.Get().pdispVal, L"Draw", DISPATCH_METHOD,
                      {Variant(0L), Variant(0L), Variant(0L), Variant(0L)}, ignored));
    const bool read = drawn && InvokeByName(imageList, L"hImagelist", DISPATCH_PROPERTYGET, {}, handle);
    if (!read && !commonControlsList) return;
    const std::optional<LONG_PTR> number = read ? handle.AsHandle() : std::nullopt;
    TakeImageList(number ? reinterpret_cast<HIMAGELIST>(*number) : nullptr);
}

// ---- Life of the control ------------------------------------------------------------

void TabStrip::OnInitProperties() {
    RunReported(Site(L"UserControl_InitProperties"), [&] {
        enabled_ = true;
        switches_ = TabStripSwitches{};
        rightJustify_ = false;
        font_ = AmbientFont();
        if (!font_) font_ = NewControlFont(kDefaultFontFace, kDefaultFontPoints);
    });
}

void TabStrip::OnReadProperties(PropertyReader& reader) {
    RunReported(Site(L"UserControl_ReadProperties"), [&] {
        switches_.hotTracking = ReadBool(reader, L"HotTracking", false);
        enabled_ = ReadBool(reader, L"Enabled", true);
        switches_.buttons = ReadBool(reader, L"Buttons", false);
        switches_.flatButtons = ReadBool(reader, L"FlatButtons", false);
        switches_.multiLine = ReadBool(reader, L"MultiLine", false);
        rightJustify_ = ReadBool(reader, L"RightJustify", false);
        switches_.showFocus = ReadBool(reader, L"ShowFocus", false);
        const long align = reader.ReadLong(L"TabAlign", etaTop);
        // A damaged store must not leave a side the tabs cannot take.
        if (align < etaTop || align > etaRight) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);
        switches_.tabAlign = align;
        switches_.showTooltips = ReadBool(reader, L"ShowTooltips", true);
        font_ = ReadFontProperty(reader, L"Font", kDefaultFontFace, kDefaultFontPoints);
        ApplyFont();
    });
}

void TabStrip::OnWriteProperties(PropertyWriter& writer) {
    RunReported(Site(L"UserControl_WriteProperties"), [&] {
        writer.Write(L"HotTracking", Variant(switches_.hotTracking));
        writer.Write(L"Enabled", Variant(enabled_));
        writer.Write(L"Buttons", Variant(switches_.buttons));
        writer.Write(L"FlatButtons", Variant(switches_.flatButtons));
        writer.Write(L"MultiLine", Variant(switches_.multiLine));
        writer.Write(L"RightJustify", Variant(rightJustify_));
        writer.Write(L"ShowFocus", Variant(switches_.showFocus));
        writer.Write(L"TabAlign", Variant(switches_.tabAlign));
        writer.Write(L"ShowTooltips", Variant(switches_.showTooltips));
        WriteFontProperty(writer, L"Font", font_.Get());
    });
}

void TabStrip::OnResize() {
    RunReported(Site(L"UserControl_Resize"), [&] {
        if (!tabWindow_ || !ownWindow_) return;
        RECT client{};
        GetClientRect(ownWindow_, &client);
        MoveWindow(tabWindow_, 0, 0, client.right, client.bottom, TRUE);
    });
}

void TabStrip::OnWindowCreated(HWND window) {
    ownWindow_ = window;
    CreateTabWindow();
    SetFlatSeparators(flatSeparators_);
    ApplyFont();
    ApplyImageList();
}

void TabStrip::OnShow() {
    // Shown at run time: the tab window is rebuilt with the settings the host gave while
    // it loaded its form (Buttons, MultiLine, TabAlign and the like take effect only so).
    if (userMode_) Rebuild();
}

void TabStrip::OnWindowDestroying(HWND) {
    DestroyTabWindow();
    ownWindow_ = nullptr;
}
