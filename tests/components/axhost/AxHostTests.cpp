// The control container on its own: creation failures, its property bag, the ambient
// properties its site answers and the frame that keeps a control's active object.
#include "AppError.h"
#include "AxControl.h"
#include "ComObject.h"
#include "ControlSite.h"
#include "MemoryPropertyBag.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <string>
#include <vector>

namespace {

TEST(AxControl, AClassNameNobodyRegisteredIsRaisedAsAnError) {
    // A STATIC popup without WS_VISIBLE serves as the parent; it is never shown and is destroyed
    // after the check.
    HWND parent = CreateWindowExW(0, L"STATIC", L"form", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    try {
        // The constructor reports failure by throwing AppError, so reaching the next line means
        // the test failed.
        AxControl control(L"Nobody.Registered", parent, RECT{0, 0, 10, 10}, AmbientProperties{});
        ADD_FAILURE() << "created a control of an unregistered class";
    } catch (const AppError& error) {
        // The HRESULT CO_E_CLASSSTRING becomes the error number, and the class name becomes the
        // source.
        EXPECT_EQ(error.Number(), static_cast<long>(CO_E_CLASSSTRING));
        EXPECT_EQ(error.Source(), L"Nobody.Registered");
    }
    // Reached on both the throwing and the non-throwing path, because the expected AppError is
    // caught above.
    DestroyWindow(parent);
}

TEST(MemoryPropertyBag, AMissingNameIsInvalidAndAStoredOneIsConvertedToTheAskedType) {
    ComPtr<MemoryPropertyBag> bag = MemoryPropertyBag::Create();
    Variant stored(L"42");
    ASSERT_HRESULT_SUCCEEDED(bag->Write(L"Mode", &stored.Get()));

    Variant missing;
    // Reading a name that was never written gives E_INVALIDARG.
    EXPECT_EQ(bag->Read(L"Other", missing.Receive(), nullptr), E_INVALIDARG);
    Variant asNumber;
    // Setting vt before Read asks the bag for that type: the stored text 42 comes back as VT_I4
    // with value 42.
    asNumber.Receive()->vt = VT_I4;
    ASSERT_HRESULT_SUCCEEDED(bag->Read(L"Mode", &asNumber.Get(), nullptr));
    EXPECT_EQ(asNumber.Type(), VT_I4);
    EXPECT_EQ(asNumber.Get().lVal, 42);
}

TEST(MemoryPropertyBag, AValueThatIsNoNumberIsRefusedAndHandsOutNothing) {
    ComPtr<MemoryPropertyBag> bag = MemoryPropertyBag::Create();
    Variant stored(L"screen");
    ASSERT_HRESULT_SUCCEEDED(bag->Write(L"Mode", &stored.Get()));

    Variant asNumber;
    asNumber.Receive()->vt = VT_I4;
    // Text that is no number fails the conversion with DISP_E_TYPEMISMATCH.
    EXPECT_EQ(bag->Read(L"Mode", &asNumber.Get(), nullptr), DISP_E_TYPEMISMATCH);
    // After the failure the out value is VT_EMPTY: neither the requested VT_I4 nor the stored
    // text.
    EXPECT_EQ(asNumber.Type(), VT_EMPTY);
}

// One ambient query: the dispid asked for, the HRESULT that Invoke must return, and the expected
// value as text.
struct AmbientCase {
    const char* name;
    DISPID dispid;
    HRESULT result;
    std::wstring text;  // the value as text
};

void PrintTo(const AmbientCase& c, std::ostream* out) { *out << c.name; }

class SiteAmbient : public testing::TestWithParam<AmbientCase> {};

TEST_P(SiteAmbient, IsAnsweredThroughTheSitesDispatch) {
    AmbientProperties ambient;
    ambient.userMode = false;
    ambient.displayName = L"ScreenShot1";
    // The ambient values go to the site at creation, and Invoke reads them from there; the
    // DISPPARAMS stays empty because property gets take no arguments.
    ComPtr<ControlSite> site = ControlSite::Create(nullptr, RECT{0, 0, 10, 10}, ambient);
    ComPtr<IDispatch> dispatch;
    // Ambient properties are reached only through the site's IDispatch, so the site must answer
    // that interface.
    ASSERT_HRESULT_SUCCEEDED(site.As(&dispatch));

    DISPPARAMS none{};
    Variant value;
    EXPECT_EQ(dispatch->Invoke(GetParam().dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                               value.Receive(), nullptr, nullptr),
              GetParam().result);
    EXPECT_EQ(value.AsText(), GetParam().text);
}

// UserMode false reads as VARIANT_FALSE, whose text is 0; BACKCOLOR is not offered, so Invoke
// gives DISP_E_MEMBERNOTFOUND and the value stays empty.
INSTANTIATE_TEST_SUITE_P(
    Properties, SiteAmbient,
    testing::Values(AmbientCase{"DisplayName", DISPID_AMBIENT_DISPLAYNAME, S_OK, L"ScreenShot1"},
                    AmbientCase{"UserMode", DISPID_AMBIENT_USERMODE, S_OK, std::to_wstring(VARIANT_FALSE)},
                    AmbientCase{"NotOffered", DISPID_AMBIENT_BACKCOLOR, DISP_E_MEMBERNOTFOUND, L""}),
    [](const auto& info) { return std::string(info.param.name); });

// An active object that records the keys offered to it and answers with a set result.
class KeyRecorder final : public ComObject<KeyRecorder, IOleInPlaceActiveObject> {
public:
    // Also answers for IOleWindow, because IOleInPlaceActiveObject derives from it and the same
    // pointer serves both; any other IID gives nullptr.
    void* InterfaceFor(REFIID riid) {
        return IsEqualIID(riid, IID_IOleInPlaceActiveObject) || IsEqualIID(riid, IID_IOleWindow)
                   ? static_cast<IOleInPlaceActiveObject*>(this)
                   : nullptr;
    }
    STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // Records the key code of each offered message and returns whatever answer holds at that
    // moment.
    STDMETHODIMP TranslateAccelerator(LPMSG message) override {
        offered.push_back(message->wParam);
        return answer;
    }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

    // S_FALSE by default, meaning that the control did not handle the key.
    HRESULT answer = S_FALSE;
    std::vector<WPARAM> offered;

private:
    // ComObject is the only outside code that can construct or destroy a KeyRecorder, so the tests
    // obtain one through KeyRecorder::Create.
    friend class ComObject<KeyRecorder, IOleInPlaceActiveObject>;
    KeyRecorder() = default;
    ~KeyRecorder() override = default;
};

// Sets only the message and wParam fields, since the recorder reads nothing else.
MSG KeyDown(WPARAM key) {
    MSG message{};
    message.message = WM_KEYDOWN;
    message.wParam = key;
    return message;
}

// The frame a control gets from the site's window context.
ComPtr<IOleInPlaceFrame> FrameOf(ControlSite& site) {
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO info{};
    // cb must hold the structure size before the call.
    info.cb = sizeof info;
    EXPECT_HRESULT_SUCCEEDED(site.GetWindowContext(&frame, &document, &position, &clip, &info));
    // The site offers no separate document window, so that out pointer stays null.
    EXPECT_FALSE(document);
    return frame;
}

TEST(ControlSiteFrame, KeepsTheAnnouncedActiveObjectAndOffersItKeys) {
    ComPtr<ControlSite> site = ControlSite::Create(nullptr, RECT{0, 0, 10, 10}, AmbientProperties{});
    ComPtr<IOleInPlaceFrame> frame = FrameOf(*site.Get());
    ASSERT_TRUE(frame);
    ComPtr<KeyRecorder> control = KeyRecorder::Create();
    MSG key = KeyDown(VK_LEFT);
    // While no active object has been announced, the site reports the key as not handled.
    EXPECT_FALSE(site->TranslateAccelerator(key));  // nobody announced yet

    // SetActiveObject on the frame is how a control announces itself, and the site then keeps that
    // object.
    ASSERT_HRESULT_SUCCEEDED(frame->SetActiveObject(control.Get(), L""));
    EXPECT_EQ(site->ActiveObject(), control.Get());
    EXPECT_FALSE(site->TranslateAccelerator(key));  // S_FALSE: the form goes on with the key
    control->answer = S_OK;
    key = KeyDown(VK_RETURN);
    // S_OK from the control makes TranslateAccelerator return true.
    EXPECT_TRUE(site->TranslateAccelerator(key));
    // Both keys were offered, including the left arrow that the control declined.
    EXPECT_EQ(control->offered, (std::vector<WPARAM>{VK_LEFT, VK_RETURN}));

    // Announcing null clears the kept object, so the next key is not offered and the recorded
    // count stays at two.
    ASSERT_HRESULT_SUCCEEDED(frame->SetActiveObject(nullptr, nullptr));
    EXPECT_EQ(site->ActiveObject(), nullptr);
    EXPECT_FALSE(site->TranslateAccelerator(key));
    EXPECT_EQ(control->offered.size(), 2u);
}

TEST(ControlSiteFrame, ForgetsTheActiveObjectWhenTheControlLeavesItsPlace) {
    ComPtr<ControlSite> site = ControlSite::Create(nullptr, RECT{0, 0, 10, 10}, AmbientProperties{});
    ComPtr<IOleInPlaceFrame> frame = FrameOf(*site.Get());
    ASSERT_TRUE(frame);
    ComPtr<KeyRecorder> control = KeyRecorder::Create();
    // Activating in place first means the later OnInPlaceDeactivate is a real departure from the
    // place.
    ASSERT_HRESULT_SUCCEEDED(site->OnInPlaceActivate());
    ASSERT_HRESULT_SUCCEEDED(frame->SetActiveObject(control.Get(), L""));

    ASSERT_HRESULT_SUCCEEDED(site->OnInPlaceDeactivate());
    // Leaving the place drops the active object even though nobody announced null.
    EXPECT_EQ(site->ActiveObject(), nullptr);
}

}  // namespace
