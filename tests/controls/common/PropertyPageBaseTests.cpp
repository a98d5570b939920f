// The property page base through a page with one check box: activation in a parent,
// its size, filling, dirtiness and applying, failures handed to the designer, the class
// factory that makes it and its registration.
#include "ComObject.h"
#include "PageTestLibrary.h"
#include "PageTestResources.h"
#include "ScopedHandle.h"
#include "ServerRegistration.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <olectl.h>

#include <string>
#include <vector>

namespace {

// The text value name ("" for the default value) of key below HKEY_CURRENT_USER;
// "<missing>" when there is none.
std::wstring ReadUserText(const std::wstring& key, const wchar_t* name) {
    wchar_t text[MAX_PATH] = {};
    // RegGetValueW takes the buffer size in bytes. An empty name means the key's default value and
    // is passed as nullptr. A missing value, a value of another type or one longer than MAX_PATH
    // characters all give "<missing>".
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), *name ? name : nullptr, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return text;
}

bool UserKeyExists(const std::wstring& key) {
    RegKey opened;
    // RegKey closes the opened handle when it goes out of scope.
    return RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, opened.Receive()) == ERROR_SUCCESS;
}

// The object the page works on: one Boolean property, Enabled; refusing, it answers
// every call with E_ACCESSDENIED.
class Switches final : public ComObject<Switches, IDispatch> {
public:
    void* InterfaceFor(REFIID riid) { return IsEqualIID(riid, IID_IDispatch) ? static_cast<IDispatch*>(this) : nullptr; }
    // There is no type information, so callers can only reach Enabled through GetIDsOfNames and
    // Invoke.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        // The name match ignores case. Lookups of more than one name, and so any named argument,
        // are refused.
        if (count != 1 || lstrcmpiW(names[0], L"Enabled") != 0) return DISP_E_UNKNOWNNAME;
        ids[0] = 1;
        return S_OK;
    }
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override {
        // Checked before the member id, so reads and writes both fail with E_ACCESSDENIED.
        if (refusing) return E_ACCESSDENIED;
        if (dispid != 1) return DISP_E_MEMBERNOTFOUND;
        if (flags & DISPATCH_PROPERTYPUT) {
            // For a put, the new value is the only argument, rgvarg[0], and any non-false boolVal
            // counts as true.
            enabled = params->rgvarg[0].boolVal != VARIANT_FALSE;
            return S_OK;
        }
        // Every call that is not a put is answered as a get.
        result->vt = VT_BOOL;
        result->boolVal = enabled ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

    bool enabled = false;
    bool refusing = false;

private:
    friend class ComObject<Switches, IDispatch>;
    Switches() = default;
    ~Switches() override = default;
};

// The designer's side: records the status changes the page reports.
class PageSite final : public ComObject<PageSite, IPropertyPageSite> {
public:
    void* InterfaceFor(REFIID riid) {
        return IsEqualIID(riid, IID_IPropertyPageSite) ? static_cast<IPropertyPageSite*>(this) : nullptr;
    }
    STDMETHODIMP OnStatusChange(DWORD flags) override {
        // Each flag set is kept in order, so a test can compare the whole sequence.
        statusChanges.push_back(flags);
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
    // S_FALSE tells the page the site did not handle the key.
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

    std::vector<DWORD> statusChanges;

private:
    friend class ComObject<PageSite, IPropertyPageSite>;
    PageSite() = default;
    ~PageSite() override = default;
};

class SwitchPageTest : public testing::Test {
protected:
    // The popup STATIC window stands in for the designer's page frame. The page is made through
    // DllGetClassObject and its factory, as COM would make it. If either step fails, page_ stays
    // null and each test stops at ASSERT_TRUE(page_). The site is set before any test runs, so
    // every status change is recorded.
    SwitchPageTest() {
        frame_ = CreateWindowExW(0, L"STATIC", L"Designer", WS_POPUP | WS_CLIPCHILDREN, 100, 100, 400, 300, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ComPtr<IClassFactory> factory;
        EXPECT_HRESULT_SUCCEEDED(DllGetClassObject(kSwitchPageClsid, IID_PPV_ARGS(&factory)));
        if (factory) {
            EXPECT_HRESULT_SUCCEEDED(factory->CreateInstance(nullptr, IID_PPV_ARGS(&page_)));
        }
        if (page_) page_->SetPageSite(site_.Get());
    }
    // Deactivate destroys the page's dialog before the frame goes. The objects and the site are
    // released before the fixture drops its own references.
    ~SwitchPageTest() override {
        if (page_) {
            page_->Deactivate();
            page_->SetObjects(0, nullptr);
            page_->SetPageSite(nullptr);
        }
        DestroyWindow(frame_);
    }

    HRESULT Select(Switches* object) {
        IUnknown* objects[] = {static_cast<IDispatch*>(object)};
        return page_->SetObjects(1, objects);
    }
    // The page's dialog is the frame's only child, so the first child is it.
    HWND PageDialog() const { return GetWindow(frame_, GW_CHILD); }
    bool BoxTicked() const { return IsDlgButtonChecked(PageDialog(), IDC_ENABLED) == BST_CHECKED; }

    HWND frame_;
    ComPtr<IPropertyPage> page_;
    ComPtr<PageSite> site_ = PageSite::Create();
    ComPtr<Switches> switches_ = Switches::Create();
};

TEST_F(SwitchPageTest, OpensInTheFrameFilledFromTheFirstObjectAndAsLargeAsItsTemplate) {
    ASSERT_TRUE(page_);
    switches_->enabled = true;
    ASSERT_HRESULT_SUCCEEDED(Select(switches_.Get()));
    // Only the left and bottom edges are compared, after mapping the dialog's screen rectangle
    // into frame coordinates.
    const RECT place{5, 6, 305, 206};
    ASSERT_HRESULT_SUCCEEDED(page_->Activate(frame_, &place, TRUE));

    HWND dialog = PageDialog();
    ASSERT_NE(dialog, nullptr);
    RECT placed;
    GetWindowRect(dialog, &placed);
    MapWindowPoints(nullptr, frame_, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, place.left);
    EXPECT_EQ(placed.bottom, place.bottom);
    EXPECT_TRUE(BoxTicked());
    EXPECT_EQ(page_->IsPageDirty(), S_FALSE);  // filling the page changes nothing

    PROPPAGEINFO info{};
    ASSERT_HRESULT_SUCCEEDED(page_->GetPageInfo(&info));
    EXPECT_STREQ(info.pszTitle, L"Switches");
    // The template's 160 by 60 dialog units, turned into pixels with the dialog's own font; the
    // size the page reports must match.
    RECT templateSize{0, 0, 160, 60};
    MapDialogRect(dialog, &templateSize);
    EXPECT_EQ(info.size.cx, templateSize.right);
    EXPECT_EQ(info.size.cy, templateSize.bottom);
    // The page allocates the title for the caller, so the caller frees it.
    CoTaskMemFree(info.pszTitle);

    ASSERT_HRESULT_SUCCEEDED(page_->Deactivate());
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(SwitchPageTest, AClickMakesItDirtyAndApplyWritesTheObject) {
    ASSERT_TRUE(page_);
    ASSERT_HRESULT_SUCCEEDED(Select(switches_.Get()));
    const RECT place{0, 0, 300, 200};
    ASSERT_HRESULT_SUCCEEDED(page_->Activate(frame_, &place, TRUE));
    ASSERT_FALSE(BoxTicked());

    // BM_CLICK ticks the empty box, so the page must mark itself dirty and report
    // PROPPAGESTATUS_DIRTY to the site exactly once.
    SendDlgItemMessageW(PageDialog(), IDC_ENABLED, BM_CLICK, 0, 0);
    EXPECT_EQ(page_->IsPageDirty(), S_OK);
    EXPECT_EQ(site_->statusChanges, std::vector<DWORD>{PROPPAGESTATUS_DIRTY});
    EXPECT_FALSE(switches_->enabled);  // nothing written before Apply

    ASSERT_HRESULT_SUCCEEDED(page_->Apply());
    EXPECT_TRUE(switches_->enabled);
    EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
}

TEST_F(SwitchPageTest, ANewSelectionRefillsTheActivePage) {
    ASSERT_TRUE(page_);
    ASSERT_HRESULT_SUCCEEDED(Select(switches_.Get()));
    const RECT place{0, 0, 300, 200};
    ASSERT_HRESULT_SUCCEEDED(page_->Activate(frame_, &place, TRUE));
    ComPtr<Switches> other = Switches::Create();
    other->enabled = true;

    // A second selection while the page is active refills the box from the new object's Enabled,
    // which is true, and leaves the page clean.
    ASSERT_HRESULT_SUCCEEDED(Select(other.Get()));
    EXPECT_TRUE(BoxTicked());
    EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
}

TEST_F(SwitchPageTest, FailuresGoToTheDesignerWithTheirErrorInformation) {
    ASSERT_TRUE(page_);
    ASSERT_HRESULT_SUCCEEDED(Select(switches_.Get()));
    const RECT place{0, 0, 300, 200};
    ASSERT_HRESULT_SUCCEEDED(page_->Activate(frame_, &place, TRUE));
    SendDlgItemMessageW(PageDialog(), IDC_ENABLED, BM_CLICK, 0, 0);
    // From here on every read and write of Enabled fails. Apply must hand back the object's
    // HRESULT and set error information with a description. The page stays dirty, and a new
    // selection fails because filling cannot read Enabled.
    switches_->refusing = true;

    EXPECT_EQ(page_->Apply(), E_ACCESSDENIED);
    ComPtr<IErrorInfo> error;
    // GetErrorInfo returns S_OK only when error information was set on this thread, and it takes
    // that information away.
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
    BSTR description = nullptr;
    error->GetDescription(&description);
    EXPECT_STREQ(description, L"Enabled is out of reach");
    SysFreeString(description);
    EXPECT_EQ(page_->IsPageDirty(), S_OK);  // still to be applied

    EXPECT_EQ(Select(switches_.Get()), E_ACCESSDENIED);
}

TEST(SwitchPageRegistration, WritesThePagesClassKeyAndRemovesItAgain) {
    // The key of kSwitchPageClsid under the user's classes.
    const std::wstring key = L"Software\\Classes\\CLSID\\{6F1D6A52-3A4B-4F0B-9C51-2B4E1D7A9E01}";
    ASSERT_HRESULT_SUCCEEDED(RegisterControlLibrary(RegistrationScope::User));
    EXPECT_EQ(ReadUserText(key, L""), L"SwitchPage");
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // The page library is linked into the test program, so the registered server is this program's
    // own path.
    EXPECT_EQ(ReadUserText(key + L"\\InprocServer32", L""), program);
    EXPECT_EQ(ReadUserText(key + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");

    ASSERT_HRESULT_SUCCEEDED(UnregisterControlLibrary(RegistrationScope::User));
    // Unregistering must remove the whole class key, not only its values.
    EXPECT_FALSE(UserKeyExists(key));
}

}  // namespace
