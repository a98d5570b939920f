// The screenshot control as any container sees it: the active object it hands a frame,
// quick activation, the enumeration of its connection points and connections, the
// interfaces that carry error information, and hosting in the system's ATL window.
#include "ControlSite.h"
#include "EventSink.h"
#include "StandardHost.h"
#include "VantorTestSupport.h"

#include <gtest/gtest.h>

#include <ocidl.h>
#include <olectl.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace {

// A parse failure is recorded as a non-fatal expectation, so the calling test goes on.
IID IidOf(const wchar_t* text) {
    IID iid{};
    EXPECT_HRESULT_SUCCEEDED(IIDFromString(text, &iid));
    return iid;
}

// A screenshot control made by class name, with no container yet.
ComPtr<IOleObject> NewScreenShot() {
    // The library must be loaded and registered first, or CLSIDFromProgID cannot resolve the
    // ProgID.
    EXPECT_NE(LoadRegisteredVantor(), nullptr);
    CLSID clsid{};
    ComPtr<IOleObject> control;
    EXPECT_HRESULT_SUCCEEDED(CLSIDFromProgID(kScreenShotProgId, &clsid));
    EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&control)));
    // InitNew puts a freshly created persistable control into its initial state; no client site is
    // set.
    if (control) {
        ComPtr<IPersistStreamInit> persist;
        EXPECT_HRESULT_SUCCEEDED(control.As(&persist));
        persist->InitNew();
    }
    return control;
}

// Calls Shot() (the whole screen) through the control's IDispatch.
HRESULT TakeShot(IUnknown* control) {
    ComPtr<IDispatch> dispatch;
    // The Shot DISPID is looked up by name on each call. Any failure is returned as an HRESULT
    // instead of failing the test, leaving the check to the caller.
    HRESULT hr = control->QueryInterface(IID_PPV_ARGS(&dispatch));
    if (FAILED(hr)) return hr;
    DISPID shot = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Shot")};
    hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &shot);
    if (FAILED(hr)) return hr;
    DISPPARAMS none{};
    Variant result;
    return dispatch->Invoke(shot, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, result.Receive(), nullptr,
                            nullptr);
}

// COM identity is compared through IUnknown, because two interface pointers of one object need not
// be equal. A null object gives an empty pointer.
ComPtr<IUnknown> IdentityOf(IUnknown* object) {
    ComPtr<IUnknown> identity;
    if (object) object->QueryInterface(IID_PPV_ARGS(&identity));
    return identity;
}

TEST(ScreenShotActiveObject, IsTheControlsWindowAndLeavesKeysToTheContainer) {
    ScreenShotForm form;
    ComPtr<IOleInPlaceActiveObject> active;
    ASSERT_HRESULT_SUCCEEDED(form.Control().Object()->QueryInterface(IID_PPV_ARGS(&active)));
    HWND window = nullptr;
    EXPECT_HRESULT_SUCCEEDED(active->GetWindow(&window));
    EXPECT_EQ(window, form.Control().Window());

    MSG key{};
    key.hwnd = window;
    key.message = WM_KEYDOWN;
    key.wParam = VK_RIGHT;
    // S_FALSE means the control did not handle the arrow key, leaving it to the container.
    EXPECT_EQ(active->TranslateAccelerator(&key), S_FALSE);
    EXPECT_EQ(form.Control().ActiveObject(), nullptr);  // it announced nothing of its own
    // With no active object announced, the container has nothing to pass the key to and reports it
    // unhandled.
    EXPECT_FALSE(form.Control().TranslateAccelerator(key));
}

TEST(ScreenShotErrorInfo, IsSupportedOnItsAutomationInterfaceOnly) {
    ComPtr<IOleObject> control = NewScreenShot();
    ComPtr<ISupportErrorInfo> errorInfo;
    ASSERT_HRESULT_SUCCEEDED(control.As(&errorInfo));
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IidOf(kScreenShotIid)), S_OK);
    // S_FALSE for IOleObject means error information is offered only on the control's automation
    // interface.
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_IOleObject), S_FALSE);
}

TEST(ScreenShotPropertyPages, AreNotOffered) {
    ComPtr<IOleObject> control = NewScreenShot();
    ComPtr<ISpecifyPropertyPages> pages;
    EXPECT_EQ(control.As(&pages), E_NOINTERFACE);
}

TEST(ScreenShotQuickActivate, ConnectsTheContainersSinksAndReportsItsStatus) {
    ComPtr<IOleObject> control = NewScreenShot();
    ComPtr<IQuickActivate> quick;
    ASSERT_HRESULT_SUCCEEDED(control.As(&quick));
    // The site has no parent window; it serves as both client site and property-notify sink.
    ComPtr<ControlSite> site = ControlSite::Create(nullptr, RECT{0, 0, 10, 10}, AmbientProperties{});
    ComPtr<EventSink> events = EventSink::Create(IidOf(kScreenShotEventsIid));
    std::vector<DISPID> raised;
    events->SetHandler([&](DISPID dispid, DISPPARAMS&) { raised.push_back(dispid); });

    QACONTAINER container{};
    container.cbSize = sizeof container;
    container.pClientSite = site.Get();
    container.pPropertyNotifySink = site.Get();
    // The cast picks the IDispatch base of the sink as the event sink's IUnknown.
    container.pUnkEventSink = static_cast<IDispatch*>(events.Get());
    QACONTROL answer{};
    answer.cbSize = sizeof answer;
    // Preset so the test can see that the control overwrote the field with 0.
    answer.dwPointerActivationPolicy = 0xFFFF;
    ASSERT_HRESULT_SUCCEEDED(quick->QuickActivate(&container, &answer));

    DWORD misc = 0;
    control->GetMiscStatus(DVASPECT_CONTENT, &misc);
    // The misc status in the answer must be the same one GetMiscStatus reports.
    EXPECT_EQ(answer.dwMiscStatus, misc);
    EXPECT_EQ(answer.dwPointerActivationPolicy, 0u);
    // Non-zero cookies show that the control advised both the event sink and the property-notify
    // sink.
    EXPECT_NE(answer.dwEventCookie, 0u);
    EXPECT_NE(answer.dwPropNotifyCookie, 0u);
    ComPtr<IOleClientSite> clientSite;
    control->GetClientSite(&clientSite);
    EXPECT_EQ(IdentityOf(clientSite.Get()), IdentityOf(static_cast<IOleClientSite*>(site.Get())));

    ASSERT_HRESULT_SUCCEEDED(TakeShot(control.Get()));
    // The shot raises one event, DISPID 1, through the sink quick activation connected.
    EXPECT_EQ(raised, std::vector<DISPID>{1});  // Done

    // Clearing the client site releases the site the control holds, so neither keeps the other
    // alive.
    control->SetClientSite(nullptr);
}

struct QuickActivateSizeCase {
    const char* name;
    ULONG containerSize;
    ULONG controlSize;
    HRESULT result;
};

// Lets gtest name the case in failure messages.
void PrintTo(const QuickActivateSizeCase& c, std::ostream* out) { *out << c.name; }

class QuickActivateSizes : public testing::TestWithParam<QuickActivateSizeCase> {};

TEST_P(QuickActivateSizes, AreCheckedAndNothingIsWrittenBeyondTheControlStructure) {
    ComPtr<IOleObject> control = NewScreenShot();
    ComPtr<IQuickActivate> quick;
    ASSERT_HRESULT_SUCCEEDED(control.As(&quick));
    ComPtr<ControlSite> site = ControlSite::Create(nullptr, RECT{0, 0, 10, 10}, AmbientProperties{});
    QACONTAINER container{};
    container.cbSize = GetParam().containerSize;
    container.pClientSite = site.Get();
    QACONTROL answer{};
    answer.cbSize = GetParam().controlSize;
    // Only a structure at least as large as the current one reaches this field.
    answer.dwPointerActivationPolicy = 0xFFFF;  // past a smaller structure

    EXPECT_EQ(quick->QuickActivate(&container, &answer), GetParam().result);
    // When the control structure is shorter than the current one, the field past its end must keep
    // the sentinel, proving that nothing was written beyond cbSize.
    if (answer.cbSize < sizeof answer) {
        EXPECT_EQ(answer.dwPointerActivationPolicy, 0xFFFFu);
    }
    control->SetClientSite(nullptr);
}

// Sizes ending just before pOleControlSite and dwPointerActivationPolicy are accepted. A container
// ending before pBindHost, or a control ending before dwPropNotifyCookie, is refused with
// E_INVALIDARG.
INSTANTIATE_TEST_SUITE_P(
    Structures, QuickActivateSizes,
    testing::Values(
        QuickActivateSizeCase{"Current", sizeof(QACONTAINER), sizeof(QACONTROL), S_OK},
        QuickActivateSizeCase{"FirstVersion", offsetof(QACONTAINER, pOleControlSite),
                              offsetof(QACONTROL, dwPointerActivationPolicy), S_OK},
        QuickActivateSizeCase{"ContainerTooSmall", offsetof(QACONTAINER, pBindHost), sizeof(QACONTROL), E_INVALIDARG},
        QuickActivateSizeCase{"ControlTooSmall", sizeof(QACONTAINER), offsetof(QACONTROL, dwPropNotifyCookie),
                              E_INVALIDARG}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenShotConnectionPoints, AreExactlyTheEventsAndThePropertyNotifications) {
    ComPtr<IOleObject> control = NewScreenShot();
    ComPtr<IConnectionPointContainer> container;
    ASSERT_HRESULT_SUCCEEDED(control.As(&container));
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_HRESULT_SUCCEEDED(container->EnumConnectionPoints(&points));

    IConnectionPoint* fetched[3] = {};
    ULONG count = 0;
    // Three are asked for but only two exist, so Next returns S_FALSE with a count of 2.
    EXPECT_EQ(points->Next(3, fetched, &count), S_FALSE);
    ASSERT_EQ(count, 2u);
    std::set<std::wstring> iids;
    for (ULONG i = 0; i < count; ++i) {
        IID iid{};
        fetched[i]->GetConnectionInterface(&iid);
        wchar_t text[40] = {};
        // Forty characters hold the braced text form of a GUID and its terminator.
        StringFromGUID2(iid, text, 40);
        iids.insert(text);
        // Each fetched point arrives referenced and is released once its IID is read.
        fetched[i]->Release();
    }
    wchar_t notify[40] = {};
    StringFromGUID2(IID_IPropertyNotifySink, notify, 40);
    // The comparison uses a set, so the order of enumeration does not matter.
    EXPECT_EQ(iids, (std::set<std::wstring>{kScreenShotEventsIid, notify}));

    // Reset, Skip and Clone walk the same two.
    ASSERT_HRESULT_SUCCEEDED(points->Reset());
    // After Reset and Skip(1) one point is left, and the clone starts from that same position.
    EXPECT_EQ(points->Skip(1), S_OK);
    ComPtr<IEnumConnectionPoints> clone;
    ASSERT_HRESULT_SUCCEEDED(points->Clone(&clone));
    IConnectionPoint* last = nullptr;
    EXPECT_EQ(clone->Next(1, &last, nullptr), S_OK);
    ASSERT_NE(last, nullptr);
    last->Release();
    EXPECT_EQ(clone->Next(1, &last, nullptr), S_FALSE);
    // The original stays at position 1 even after the clone advanced, so skipping two runs past
    // the end.
    EXPECT_EQ(points->Skip(2), S_FALSE);
}

TEST(ScreenShotConnections, ListTheAdvisedSinkAsTheyWereWhenAsked) {
    ComPtr<IOleObject> control = NewScreenShot();
    ComPtr<IConnectionPointContainer> container;
    ASSERT_HRESULT_SUCCEEDED(control.As(&container));
    ComPtr<IConnectionPoint> point;
    ASSERT_HRESULT_SUCCEEDED(container->FindConnectionPoint(IidOf(kScreenShotEventsIid), &point));
    ComPtr<EventSink> sink = EventSink::Create(IidOf(kScreenShotEventsIid));
    DWORD cookie = 0;
    ASSERT_HRESULT_SUCCEEDED(point->Advise(static_cast<IDispatch*>(sink.Get()), &cookie));

    ComPtr<IEnumConnections> connections;
    ASSERT_HRESULT_SUCCEEDED(point->EnumConnections(&connections));
    // The enumeration is taken before the unadvise, and it must still list the connection.
    ASSERT_HRESULT_SUCCEEDED(point->Unadvise(cookie));  // the enumeration keeps its snapshot
    CONNECTDATA fetched[2] = {};
    ULONG count = 0;
    EXPECT_EQ(connections->Next(2, fetched, &count), S_FALSE);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(fetched[0].dwCookie, cookie);
    EXPECT_EQ(IdentityOf(fetched[0].pUnk), IdentityOf(static_cast<IDispatch*>(sink.Get())));
    // The enumerator hands out its unknown referenced, so the caller releases it.
    fetched[0].pUnk->Release();

    ComPtr<IEnumConnections> now;
    ASSERT_HRESULT_SUCCEEDED(point->EnumConnections(&now));
    // A new enumeration after the unadvise finds no connection.
    EXPECT_EQ(now->Next(1, fetched, nullptr), S_FALSE);
}

TEST(ScreenShotInStandardHost, TakesAShotOfAWindowsClientArea) {
    ASSERT_NE(LoadRegisteredVantor(), nullptr);
    PaintedWindow painted(40, 40, 200, 150);
    HWND form = CreateWindowExW(0, L"STATIC", L"Form", WS_POPUP | WS_CLIPCHILDREN, 600, 100, 300, 200, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    {
        StandardHost host(kScreenShotProgId, form, RECT{10, 10, 110, 60});
        ASSERT_NE(host.Control(), nullptr);
        ComPtr<IDispatch> dispatch;
        ASSERT_HRESULT_SUCCEEDED(host.Control()->QueryInterface(IID_PPV_ARGS(&dispatch)));
        DISPID shot = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(L"Shot")};
        ASSERT_HRESULT_SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &shot));
        // DISPPARAMS holds its arguments last first, so element 0 is the window handle and element
        // 1 is mode 2, the client area.
        Variant arguments[] = {Variant(painted.HandleValue()), Variant(2L)};  // reverse order: window, mode
        DISPPARAMS params{&arguments[0].Get(), nullptr, 2, 0};
        Variant result;
        ASSERT_HRESULT_SUCCEEDED(dispatch->Invoke(shot, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                                  result.Receive(), nullptr, nullptr));

        ASSERT_EQ(result.Type(), VT_DISPATCH);
        PictureBits bits = BitsOf(result.Get().pdispVal);
        RECT client;
        GetClientRect(painted.Handle(), &client);
        ASSERT_EQ(bits.width, client.right);
        ASSERT_EQ(bits.height, client.bottom);
        // The size must equal the client area, and the pixel at its centre must be the painted
        // colour.
        EXPECT_EQ(bits.At(client.right / 2, client.bottom / 2), RgbOf(PaintedWindow::kColour));
    }
    DestroyWindow(form);
}

}  // namespace
