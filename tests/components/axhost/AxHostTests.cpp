// The control container on its own: creation failures, its property bag and the
// ambient properties its site answers.
#include "AppError.h"
#include "AxControl.h"
#include "ControlSite.h"
#include "MemoryPropertyBag.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <string>

namespace {

TEST(AxControl, AClassNameNobodyRegisteredIsRaisedAsAnError) {
    HWND parent = CreateWindowExW(0, L"STATIC", L"form", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    try {
        AxControl control(L"Nobody.Registered", parent, RECT{0, 0, 10, 10}, AmbientProperties{});
        ADD_FAILURE() << "created a control of an unregistered class";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Number(), static_cast<long>(CO_E_CLASSSTRING));
        EXPECT_EQ(error.Source(), L"Nobody.Registered");
    }
    DestroyWindow(parent);
}

TEST(MemoryPropertyBag, AMissingNameIsInvalidAndAStoredOneIsConvertedToTheAskedType) {
    ComPtr<MemoryPropertyBag> bag = MemoryPropertyBag::Create();
    Variant stored(L"42");
    ASSERT_HRESULT_SUCCEEDED(bag->Write(L"Mode", &stored.Get()));

    Variant missing;
    EXPECT_EQ(bag->Read(L"Other", missing.Receive(), nullptr), E_INVALIDARG);
    Variant asNumber;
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
    EXPECT_EQ(bag->Read(L"Mode", &asNumber.Get(), nullptr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(asNumber.Type(), VT_EMPTY);
}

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
    ComPtr<ControlSite> site = ControlSite::Create(nullptr, RECT{0, 0, 10, 10}, ambient);
    ComPtr<IDispatch> dispatch;
    ASSERT_HRESULT_SUCCEEDED(site.As(&dispatch));

    DISPPARAMS none{};
    Variant value;
    EXPECT_EQ(dispatch->Invoke(GetParam().dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                               value.Receive(), nullptr, nullptr),
              GetParam().result);
    EXPECT_EQ(value.AsText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, SiteAmbient,
    testing::Values(AmbientCase{"DisplayName", DISPID_AMBIENT_DISPLAYNAME, S_OK, L"ScreenShot1"},
                    AmbientCase{"UserMode", DISPID_AMBIENT_USERMODE, S_OK, std::to_wstring(VARIANT_FALSE)},
                    AmbientCase{"NotOffered", DISPID_AMBIENT_BACKCOLOR, DISP_E_MEMBERNOTFOUND, L""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
