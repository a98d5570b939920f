// The tab strip library as a designer and a standard host meet it: its two property pages
// applied to a control, its per-user registration with the pages' classes, and the
// control hosted in the system's ATL control window.
#include "ComObject.h"
#include "DialogDriver.h"
#include "LateBound.h"
#include "LintelTestSupport.h"
#include "MessageBoxRecorder.h"
#include "RegistrySnapshot.h"
#include "ScopedHandle.h"
#include "StandardHost.h"

#include <gtest/gtest.h>

#include <ocidl.h>

#include <string>
#include <vector>

namespace {

// The designer's side of a property page: it notes what the page says of its state.
class RecordingPageSite final : public ComObject<RecordingPageSite, IPropertyPageSite> {
public:
    // Only IPropertyPageSite is answered; any other IID gets null.
    void* InterfaceFor(REFIID riid) {
        return IsEqualIID(riid, IID_IPropertyPageSite) ? static_cast<IPropertyPageSite*>(this) : nullptr;
    }
    // Every flags value the page reports is kept in order, so a test can look at the last one, as
    // the dirty check does.
    STDMETHODIMP OnStatusChange(DWORD flags) override {
        statusChanges_.push_back(flags);
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID* locale) override {
        if (!locale) return E_POINTER;
        *locale = LOCALE_USER_DEFAULT;
        return S_OK;
    }
    // There is no container; the out pointer is still set to null so the page never reads an unset
    // value.
    STDMETHODIMP GetPageContainer(IUnknown** container) override {
        if (container) *container = nullptr;
        return E_NOTIMPL;
    }
    // S_FALSE tells the page the site did not handle the key.
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

    const std::vector<DWORD>& StatusChanges() const { return statusChanges_; }

private:
    // The constructor is private, so the site is only made through ComObject's Create and lives by
    // its reference count.
    friend class ComObject<RecordingPageSite, IPropertyPageSite>;
    RecordingPageSite() = default;
    ~RecordingPageSite() override = default;

    std::vector<DWORD> statusChanges_;
};

// A page of the library, shown for one control in a window of the test.
class OpenPage {
public:
    // The steps follow the page protocol: site first, then the objects, then Activate into the
    // frame, then Show. If the class cannot be created, the constructor stops with page_ null,
    // which the tests check through Page().
    OpenPage(const wchar_t* clsidText, AxControl& control) {
        site_ = RecordingPageSite::Create();
        CLSID clsid{};
        CLSIDFromString(clsidText, &clsid);
        EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&page_)));
        if (!page_) return;
        // A plain visible popup that stands in for the designer's frame; Activate puts the page's
        // dialog inside it.
        frame_ = CreateWindowExW(0, L"STATIC", L"Properties", WS_POPUP | WS_VISIBLE, 500, 100, 420, 300, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        page_->SetPageSite(site_.Get());
        IUnknown* objects[] = {control.Object()};
        EXPECT_HRESULT_SUCCEEDED(page_->SetObjects(1, objects));
        RECT place{0, 0, 400, 280};
        EXPECT_HRESULT_SUCCEEDED(page_->Activate(frame_, &place, FALSE));
        page_->Show(SW_SHOW);
    }
    // Teardown runs in reverse: the page gives up its window, objects and site before the frame it
    // was placed in is destroyed.
    ~OpenPage() {
        if (page_) {
            page_->Deactivate();
            page_->SetObjects(0, nullptr);
            page_->SetPageSite(nullptr);
        }
        if (frame_) DestroyWindow(frame_);
    }
    OpenPage(const OpenPage&) = delete;
    OpenPage& operator=(const OpenPage&) = delete;

    IPropertyPage* Page() const { return page_.Get(); }
    // The page's dialog is the frame's first child, as created by Activate.
    HWND Dialog() const { return GetWindow(frame_, GW_CHILD); }
    const RecordingPageSite& Site() const { return *site_.Get(); }

private:
    ComPtr<RecordingPageSite> site_;
    ComPtr<IPropertyPage> page_;
    HWND frame_ = nullptr;
};

// True only for a VT_BOOL that is not VARIANT_FALSE; any other type counts as false.
bool BoolOf(const Variant& value) { return value.Type() == VT_BOOL && value.Get().boolVal != VARIANT_FALSE; }

struct SwitchBox {
    int controlId;
    const wchar_t* property;
};

// The check boxes of "Allgemein" and the properties they stand for.
constexpr SwitchBox kSwitchBoxes[] = {
    {1001, L"ShowTooltips"}, {1002, L"ShowFocus"},   {1003, L"RightJustify"}, {1004, L"MultiLine"},
    {1005, L"FlatButtons"},  {1006, L"Buttons"},     {1007, L"HotTracking"},  {1008, L"Enabled"},
    {1009, L"FlatSeparators"},
};

TEST(GeneralPage, ShowsTheSwitchesOfAFreshControlAndAppliesAClearedEnabledAtOnce) {
    MessageBoxRecorder boxes;
    TabStripForm form(false);
    OpenPage page(kGeneralPageClsid, form.Control());
    ASSERT_NE(page.Page(), nullptr);
    PROPPAGEINFO info{};
    info.cb = sizeof info;
    ASSERT_HRESULT_SUCCEEDED(page.Page()->GetPageInfo(&info));
    EXPECT_STREQ(info.pszTitle, L"Allgemein");
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);

    for (const SwitchBox& box : kSwitchBoxes) {
        // On a fresh control only ShowTooltips and Enabled start checked.
        const bool expected = box.controlId == 1001 || box.controlId == 1008;  // ShowTooltips, Enabled
        EXPECT_EQ(IsDlgButtonChecked(page.Dialog(), box.controlId) == BST_CHECKED, expected)
            << std::string(box.property, box.property + wcslen(box.property));
        // Each box's caption is the name of the property it stands for.
        EXPECT_EQ(WindowText(GetDlgItem(page.Dialog(), box.controlId)), box.property);
    }
    EXPECT_EQ(page.Page()->IsPageDirty(), S_FALSE);

    // Clearing Enabled and setting HotTracking makes the page dirty, and the last status sent to
    // the site carries PROPPAGESTATUS_DIRTY.
    ClickButton(page.Dialog(), 1008);  // Enabled
    ClickButton(page.Dialog(), 1007);  // HotTracking
    EXPECT_EQ(page.Page()->IsPageDirty(), S_OK);
    ASSERT_FALSE(page.Site().StatusChanges().empty());
    EXPECT_NE(page.Site().StatusChanges().back() & PROPPAGESTATUS_DIRTY, 0u);
    // Apply writes the boxes to the control and leaves the page clean again.
    ASSERT_HRESULT_SUCCEEDED(page.Page()->Apply());
    EXPECT_EQ(page.Page()->IsPageDirty(), S_FALSE);

    EXPECT_FALSE(BoolOf(form.Control().Get(L"Enabled")));
    // A cleared Enabled reaches the native tab window at once, not only the property.
    EXPECT_FALSE(IsWindowEnabled(form.TabWindow()));
    EXPECT_TRUE(BoolOf(form.Control().Get(L"HotTracking")));
    EXPECT_TRUE(BoolOf(form.Control().Get(L"ShowTooltips")));
    // The recorder sees no message box during the whole exchange.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(TabsPage, ShowsTheSecondRecordAndEachAddAppendsATestTab) {
    MessageBoxRecorder boxes;
    TabStripForm form(false);
    OpenPage page(kTabsPageClsid, form.Control());
    ASSERT_NE(page.Page(), nullptr);
    // Only the placeholder: no second record to show.
    EXPECT_EQ(WindowText(GetDlgItem(page.Dialog(), 1102)), L"");

    ClickButton(page.Dialog(), 1107);  // Registerkarte einfügen
    ClickButton(page.Dialog(), 1107);
    std::vector<std::wstring> captions;
    // TabText is read at one-based keys 1 to TabCount; the strip starts with one "Tab Control"
    // tab, and each click on 1107 appends a "Test" tab.
    for (long i = 1; i <= form.Control().Get(L"TabCount").AsLong(); ++i)
        captions.push_back(form.Control().Call(L"TabText", {Key(i)}).AsText());
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Tab Control", L"Test", L"Test"}));

    // Setting the same control again makes the page read it anew, after the two added tabs.
    IUnknown* objects[] = {form.Control().Object()};
    ASSERT_HRESULT_SUCCEEDED(page.Page()->SetObjects(1, objects));
    EXPECT_EQ(WindowText(GetDlgItem(page.Dialog(), 1101)), L"1");     // Index
    EXPECT_EQ(WindowText(GetDlgItem(page.Dialog(), 1102)), L"Test");  // Caption
    EXPECT_EQ(WindowText(GetDlgItem(page.Dialog(), 1103)), L"-1");    // Icon
    EXPECT_EQ(WindowText(GetDlgItem(page.Dialog(), 1106)), L"1");     // Key
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(TabStripControl, OffersItsTwoPropertyPages) {
    TabStripForm form(false);
    ComPtr<ISpecifyPropertyPages> pages;
    ASSERT_HRESULT_SUCCEEDED(form.Control().Object()->QueryInterface(IID_PPV_ARGS(&pages)));
    CAUUID list{};
    // GetPages hands back an array allocated with CoTaskMemAlloc, freed here once both GUIDs are
    // turned into text; the general page must come first.
    ASSERT_HRESULT_SUCCEEDED(pages->GetPages(&list));
    ASSERT_EQ(list.cElems, 2u);
    // 64 characters hold a braced GUID string of 38 characters and its terminator.
    wchar_t first[64], second[64];
    StringFromGUID2(list.pElems[0], first, 64);
    StringFromGUID2(list.pElems[1], second, 64);
    CoTaskMemFree(list.pElems);
    EXPECT_STREQ(first, kGeneralPageClsid);
    EXPECT_STREQ(second, kTabsPageClsid);
}

TEST(LintelRegistration, PerUserRegistrationWritesControlAndPagesAndUnregisteringRemovesAll) {
    HMODULE lintel = LoadRegisteredLintel();
    ASSERT_NE(lintel, nullptr);
    const std::wstring classes = kUserClasses;
    // The snapshot taken before registering is what unregistering must bring back exactly.
    const RegistrySnapshot before = UserClassesSnapshot();

    ASSERT_HRESULT_SUCCEEDED(InstallForUser(lintel, true));
    const std::wstring path = PathBesideTests(kLintelTestBuild);
    EXPECT_EQ(TextValue(HKEY_CURRENT_USER, classes + L"\\Lintel.q_lintel6_ctl\\CLSID"), kTabStripClsid);
    for (const wchar_t* clsid : {kTabStripClsid, kGeneralPageClsid, kTabsPageClsid}) {
        const std::wstring server = TextValue(HKEY_CURRENT_USER, classes + L"\\CLSID\\" + clsid + L"\\InprocServer32");
        // The server path is compared ignoring case, so only the file named matters, not how its
        // letters are cased.
        EXPECT_EQ(CompareStringOrdinal(server.c_str(), -1, path.c_str(), -1, TRUE), CSTR_EQUAL);
        // Each of the three classes, the control and both pages, must be registered
        // apartment-threaded.
        EXPECT_EQ(TextValue(HKEY_CURRENT_USER, classes + L"\\CLSID\\" + clsid + L"\\InprocServer32", L"ThreadingModel"),
                  L"Apartment");
    }
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, classes + L"\\TypeLib\\" + kLintelLibId + L"\\1.0"));

    ASSERT_HRESULT_SUCCEEDED(InstallForUser(lintel, false));
    EXPECT_TRUE(UserClassesAsBefore(before));
}

TEST(TabStripStandardHost, RunsInTheSystemsAtlControlWindow) {
    MessageBoxRecorder boxes;
    ASSERT_NE(LoadRegisteredLintel(), nullptr);
    HWND parent = CreateWindowExW(0, L"STATIC", L"Standard host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    {
        StandardHost host(kTabStripProgId, parent, RECT{0, 0, 300, 200});
        ASSERT_NE(host.Control(), nullptr);
        ComPtr<IDispatch> control;
        ASSERT_HRESULT_SUCCEEDED(host.Control()->QueryInterface(IID_PPV_ARGS(&control)));
        CallMember(control.Get(), L"AddTab", {Variant(L"One")});
        CallMember(control.Get(), L"AddTab", {Variant(L"Two")});
        // Selection is by one-based position: after two AddTab calls, tab 2 is the last one.
        CallMember(control.Get(), L"SelectTab", {Variant(2L)});
        EXPECT_EQ(GetProperty(control.Get(), L"TabCount").AsLong(), 2);
        EXPECT_EQ(GetProperty(control.Get(), L"SelectedTab").AsLong(), 2);
        HWND tabs = GetProperty(control.Get(), L"hWnd").AsHandleOf<HWND>();
        EXPECT_TRUE(IsWindow(tabs));
        EXPECT_TRUE(IsWindowVisible(tabs));
    }
    DestroyWindow(parent);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
