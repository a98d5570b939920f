/*
 * Helpers for the tab strip tests: TabStripForm loads and registers the test build, makes a
 * topmost form window, and places one control on it through AxControl. Every event the control
 * raises is written down as text, a pending cancel is put into the next BeforeClick, and then any
 * handler the test set runs. The other functions pump messages, find tab centers on screen, make
 * font objects and move the mouse pointer reliably.
 */
#include "LintelTestSupport.h"

#include "WindowClass.h"

#include <gtest/gtest.h>
#include <commctrl.h>

namespace {

constexpr wchar_t kFormClass[] = L"LintelTestForm";

// Event DISPIDs 1 to 5 map to their names; any other one, 0 included, becomes "Event" plus its
// number.
std::wstring EventText(DISPID dispid, const DISPPARAMS& params) {
    static const wchar_t* const names[] = {L"", L"BeforeClick", L"DrawItem", L"MeasureItem", L"TabClick",
                                           L"TabRightClick"};
    std::wstring text = dispid >= 1 && dispid <= 5 ? names[dispid] : L"Event" + std::to_wstring(dispid);
    // The arguments come last first; by-reference ones are not written down.
    for (UINT i = params.cArgs; i-- > 0;) {
        const VARIANTARG& argument = params.rgvarg[i];
        if (argument.vt == VT_I4) text += L" " + std::to_wstring(argument.lVal);
    }
    return text;
}

}  // namespace

HMODULE LoadRegisteredLintel() { return LoadRegisteredControlLibrary(kLintelTestBuild); }

TabStripForm::TabStripForm(bool userMode, IPropertyBag* bag, RECT position, bool formShown) {
    EXPECT_NE(LoadRegisteredLintel(), nullptr);
    RegisterWindowClass(kFormClass, DefWindowProcW);
    // Above every other window: the message tests click on it with the mouse.
    form_ = CreateWindowExW(WS_EX_TOPMOST, kFormClass, L"Form", WS_POPUP | WS_CLIPCHILDREN, 100, 100, 420, 320, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (formShown) ShowWindow(form_, SW_SHOW);
    AmbientProperties ambient;
    ambient.userMode = userMode;
    ambient.displayName = L"Tabs1";
    control_ = std::make_unique<AxControl>(kTabStripProgId, form_, position, ambient, bag);
    control_->OnEvent([this](DISPID dispid, DISPPARAMS& params) {
        events_.push_back(EventText(dispid, params));
        // A cancel is only set on BeforeClick (DISPID 1) with two arguments whose last, rgvarg[0],
        // is a Boolean by reference; it applies to one event, and runs before the test's handler
        // so that handler sees it.
        if (dispid == 1 && cancelNext_ && params.cArgs == 2 && params.rgvarg[0].vt == (VT_BOOL | VT_BYREF)) {
            *params.rgvarg[0].pboolVal = VARIANT_TRUE;
            cancelNext_ = false;
        }
        if (handler_) handler_(dispid, params);
    });
    // Messages posted while the control was being created are handled before the constructor
    // returns.
    PumpMessages();
}

void TabStripForm::ShowForm() {
    ShowWindow(form_, SW_SHOW);
    PumpMessages();
}

TabStripForm::~TabStripForm() {
    // The control goes first, while the form it sits on still exists.
    control_.reset();
    DestroyWindow(form_);
}

HWND TabStripForm::TabWindow() const {
    return control_->Get(L"hWnd").AsHandleOf<HWND>();
}

void TabStripForm::AddTabs(const std::vector<std::wstring>& captions) {
    for (const std::wstring& caption : captions) control_->Call(L"AddTab", {Variant(caption)});
}

void PumpMessages() {
    MSG message;
    // Returns as soon as the queue is empty; it never waits for new messages.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

Variant Key(long position) { return Variant(position); }

POINT TabCenterOnScreen(HWND tabWindow, int index) {
    RECT item{};
    // The native index is zero-based and the rectangle comes in the tab window's client
    // coordinates; a rectangle of (2, 2, 60, 22) gives the center (31, 12) before it is converted
    // to the screen.
    SendMessageW(tabWindow, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    POINT center{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(tabWindow, &center);
    return center;
}

ComPtr<IFontDisp> MakeFont(const wchar_t* name, double points, bool bold) {
    FONTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.lpstrName = const_cast<LPOLESTR>(name);
    // The size is a currency value scaled by 10000 and truncated: 9.75 points becomes 97500.
    description.cySize.int64 = static_cast<LONGLONG>(points * 10000);
    description.sWeight = bold ? FW_BOLD : FW_NORMAL;
    ComPtr<IFontDisp> font;
    OleCreateFontIndirect(&description, IID_PPV_ARGS(&font));
    return font;
}

FontAsMade FontObjectFor(const wchar_t* name, double points, bool bold) {
    // Stays an empty name with 0 points if no font object could be made.
    FontAsMade made{L"", 0};
    ComPtr<IFontDisp> fontDisp = MakeFont(name, points, bold);
    ComPtr<IFont> font;
    if (!fontDisp || FAILED(fontDisp.As(&font))) return made;
    BSTR madeName = nullptr;
    font->get_Name(&madeName);
    if (madeName) made.name.assign(madeName, SysStringLen(madeName));
    SysFreeString(madeName);
    CY size{};
    font->get_Size(&size);
    made.points = static_cast<double>(size.int64) / 10000;
    return made;
}

void MoveCursorTo(POINT screen) {
    // Up to 100 tries with 10 ms of sleep each, pumping before and after so that earlier movements
    // are drained. After that the test fails without stopping.
    for (int attempt = 0; attempt < 100; ++attempt) {
        SetCursorPos(screen.x, screen.y);
        PumpMessages();
        Sleep(10);
        PumpMessages();
        POINT now{};
        GetCursorPos(&now);
        if (now.x == screen.x && now.y == screen.y) return;
    }
    ADD_FAILURE() << "the pointer does not stay at " << screen.x << "," << screen.y;
}
