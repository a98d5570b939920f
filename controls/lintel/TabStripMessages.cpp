// The tab strip's message layer: notifications of the native tab window become the
// control's events, tooltips get their texts from TabsCollection, focus and the
// container's active object are kept right, keys reach the tabs, and owner-drawn tabs
// are measured and drawn through events.
#include "TabStrip.h"

#include "MessageHookService.h"
#include "TabKey.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

// Runs one step of the message layer: a failure skips the step and handling goes on.
template <typename Step>
void SkippingFailures(Step&& step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

struct HookedMessage {
    bool onTabWindow;
    UINT message;
};

constexpr HookedMessage kHookSet[] = {
    {false, WM_NOTIFY}, {false, WM_SETFOCUS},  {false, WM_DRAWITEM},     {false, WM_MEASUREITEM},
    {true, WM_DESTROY}, {true, WM_SETFOCUS},   {true, WM_MOUSEACTIVATE}, {true, WM_PAINT},
};

bool IsNavigationKey(WPARAM key) { return key == VK_RETURN || (key >= VK_PRIOR && key <= VK_DOWN); }

bool IsControlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool IsShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace

void TabStrip::AttachMessages() {
    RunReported(Site(L"pAttachMessages"), [&] {
        MessageHookService& hooks = MessageHookService::OfThisThread();
        for (const HookedMessage& hook : kHookSet) hooks.Attach(*this, hook.onTabWindow ? tabWindow_ : ownWindow_, hook.message);
        hooksAttached_ = true;
    });
}

void TabStrip::DetachMessages() {
    RunReported(Site(L"pDetachMessages"), [&] {
        if (!hooksAttached_) return;
        hooksAttached_ = false;
        // The pairs of windows already gone were forgotten by the service with them.
        MessageHookService::OfThisThread().DetachAll(*this);
    });
}

MessageResponse TabStrip::ResponseFor(UINT message) {
    return message == WM_DRAWITEM ? MessageResponse::HandlerOnly : MessageResponse::HandlerFirst;
}

LRESULT TabStrip::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    SkippingFailures([&] {
        switch (message) {
        case WM_NOTIFY:
            if (window == ownWindow_ && lParam) OnNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
            break;
        case WM_DRAWITEM:
            result = DrawItem(lParam);
            break;
        case WM_MEASUREITEM:
            result = MeasureItem(lParam);
            break;
        case WM_DESTROY:
            if (window == tabWindow_) DetachMessages();
            break;
        case WM_SETFOCUS:
            if (window == tabWindow_)
                OnFocusToTabs();
            else if (switches_.showFocus || switches_.buttons)
                SetFocus(tabWindow_);
            break;
        case WM_MOUSEACTIVATE:
            result = OnTabsMouseActivate(window, wParam, lParam);
            break;
        case WM_PAINT:
            // The tab window covers the control's own: its first paint on screen is when
            // the form that holds the control is shown.
            if (window == tabWindow_) NoticeVisibility();
            break;
        default:
            break;
        }
    });
    return result;
}

void TabStrip::OnNotify(const NMHDR& header, LPARAM lParam) {
    if (tabWindow_ && header.hwndFrom == tabWindow_) {
        switch (header.code) {
        case TCN_SELCHANGING:
            // A user's click always goes ahead; the handler hears which tab is left.
            SkippingFailures([&] { RaiseBeforeClick(SelectedTab()); });
            break;
        case TCN_SELCHANGE:
            SkippingFailures([&] { RaiseTabClick(SelectedTab()); });
            break;
        case NM_RCLICK:
            SkippingFailures([&] {
                // Where the button was released: the pointer may have moved on before the
                // release reached the tab window.
                const DWORD released = GetMessagePos();
                POINT point{GET_X_LPARAM(released), GET_Y_LPARAM(released)};
                ScreenToClient(tabWindow_, &point);
                RaiseTabRightClick(point);
            });
            break;
        default:
            break;
        }
        return;
    }
    if (tooltipWindow_ && header.hwndFrom == tooltipWindow_ && switches_.showTooltips) {
        if (header.code == TTN_GETDISPINFOW)
            SupplyTooltip(lParam, true);
        else if (header.code == TTN_GETDISPINFOA)
            SupplyTooltip(lParam, false);
    }
}

void TabStrip::SupplyTooltip(LPARAM lParam, bool unicode) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(tabWindow_, &cursor);
    TCHITTESTINFO hit{cursor, 0};
    const int index = static_cast<int>(SendToTabs(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    const std::wstring text = TooltipOfTab(index);
    if (text.empty()) return;
    if (unicode) {
        tooltipText_ = text;
        reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = tooltipText_.data();
    } else {
        const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        if (size <= 0) return;
        tooltipTextAnsi_.assign(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, tooltipTextAnsi_.data(), size, nullptr, nullptr);
        reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = tooltipTextAnsi_.data();
    }
}

// The tooltip of the record stored under the tab's decimal position. A tab without such
// a record (one inserted in front of others) has no tooltip; looking it up reports nothing.
std::wstring TabStrip::TooltipOfTab(int nativeIndex) const {
    if (nativeIndex < 0 || !tabs_) return {};
    const std::wstring key = std::to_wstring(nativeIndex);
    LONG count = 0;
    tabs_->get_Count(&count);
    for (LONG position = 1; position <= count; ++position) {
        Variant at(static_cast<long>(position));
        ComPtr<_Tabobj> record;
        BSTR recordKey = nullptr;
        if (FAILED(tabs_->get_Item(at.Get(), &record)) || !record || FAILED(record->get_Key(&recordKey))) continue;
        const bool same = recordKey && CompareStringOrdinal(recordKey, -1, key.c_str(), -1, TRUE) == CSTR_EQUAL;
        SysFreeString(recordKey);
        if (!same) continue;
        BSTR tooltip = nullptr;
        if (FAILED(record->get_Tooltip(&tooltip)) || !tooltip) return {};
        std::wstring text(tooltip, SysStringLen(tooltip));
        SysFreeString(tooltip);
        return text;
    }
    return {};
}

void TabStrip::OnFocusToTabs() { AnnounceActiveObject(); }

LRESULT TabStrip::OnTabsMouseActivate(HWND window, WPARAM wParam, LPARAM lParam) {
    if (GetFocus() == tabWindow_)
        return MessageHookService::OfThisThread().CallPreviousProcedure(window, WM_MOUSEACTIVATE, wParam, lParam);
    // Focus comes to the tabs through the control's own window, and only when the
    // control shows focus or is a row of buttons.
    if (switches_.showFocus || switches_.buttons) SetFocus(ownWindow_);
    return MA_NOACTIVATE;
}

bool TabStrip::OnTranslateAccelerator(const MSG& message) {
    if (!tabWindow_) return false;
    const HWND focus = GetFocus();
    if (focus != tabWindow_ && focus != ownWindow_) return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && IsControlDown()) return MoveSelectionByKey(message);
    if ((message.message == WM_KEYDOWN || message.message == WM_KEYUP) && IsNavigationKey(LOWORD(message.wParam))) {
        SendMessageW(tabWindow_, message.message, message.wParam, message.lParam);
        return true;
    }
    return false;
}

// Ctrl+Tab selects the next tab, Ctrl+Shift+Tab the previous one, round the row, as a
// user's click would.
bool TabStrip::MoveSelectionByKey(const MSG&) {
    const long count = TabCount();
    if (count <= 0) return true;
    const long current = SelectedTab();
    const long next = IsShiftDown() ? (current <= 1 ? count : current - 1) : (current >= count ? 1 : current + 1);
    RunReported(Site(L"SelectTab"), [&] { Select(static_cast<int>(next - 1), true); });
    return true;
}

// ---- Owner-drawn tabs ---------------------------------------------------------------

LRESULT TabStrip::MeasureItem(LPARAM lParam) {
    return RunReported(Site(L"plMeasureItem"), LRESULT{0}, [&] {
        auto* record = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        long width = static_cast<long>(record->itemWidth), height = static_cast<long>(record->itemHeight);
        if (RaiseMeasureItem(static_cast<long>(record->itemID), width, height)) return LRESULT{0};
        record->itemWidth = static_cast<UINT>(width);
        record->itemHeight = static_cast<UINT>(height);
        return LRESULT{1};
    });
}

LRESULT TabStrip::DrawItem(LPARAM lParam) {
    RunReported(Site(L"plDrawItem"), [&] {
        const auto& record = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (record.CtlType != ODT_TAB) return;
        const long tab = static_cast<long>(record.itemID);
        const bool selected = (record.itemState & ODS_SELECTED) != 0;
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_I4;
        key.lVal = tab + 1;
        VARIANT_BOOL hot = VARIANT_FALSE;
        get_TabHot(key, &hot);
        RECT rect = record.rcItem;
        if (!selected) rect.bottom += 1;
        if (!RaiseDrawItem(tab, record.hDC, selected, hot != VARIANT_FALSE, rect)) return;
        DefaultDrawItem(tab, record.hDC, selected, RECT{rect.left, rect.top, rect.right, record.rcItem.bottom});
    });
    return 0;
}

void TabStrip::DefaultDrawItem(long nativeIndex, HDC dc, bool selected, const RECT& area) {
    RunReported(Site(L"pDefaultDrawItem"), [&] {
        RECT rect = area;
        FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        SetTextColor(dc, RGB(8, 0, 0));
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_I4;
        key.lVal = nativeIndex + 1;
        LONG image = -1;
        get_TabImage(key, &image);
        int imageWidth = 0, imageHeight = 0;
        if (image >= 0 && imageList_ && ImageList_GetIconSize(imageList_.Get(), &imageWidth, &imageHeight)) {
            const int x = rect.left + (selected ? 6 : 2);
            const int y = rect.top + (rect.bottom - rect.top - imageHeight) / 2;
            ImageList_Draw(imageList_.Get(), image, dc, x, y, ILD_TRANSPARENT);
            rect.left = x + imageWidth + 1;
        }
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        std::wstring text = NativeText(static_cast<int>(nativeIndex));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetBkMode(dc, oldMode);
    });
}
