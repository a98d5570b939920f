// Every handle that crosses the automation of the three control libraries (image lists,
// windows, device contexts) keeps its full width both ways: on 64-bit Windows handles
// lie above 2^32, so the x86_64 build gives them as VT_I8 and takes VT_I8 and VT_I4; the
// i686 build gives and takes VT_I4 as always. The heap is moved above 2^32 first, so the
// image lists here are real handles above 2^32, as on Windows; where only the conversion
// is under test (windows that do not exist) the handle is made up.
#include "AxControl.h"
#include "CallerError.h"
#include "ControlLibraryUnderTest.h"
#include "HighAddressHeap.h"
#include "LateBound.h"
#include "MessageBoxRecorder.h"
#include "WindowClass.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <olectl.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr bool kWide = sizeof(LONG_PTR) == 8;
constexpr VARTYPE kHandleType = kWide ? VT_I8 : VT_I4;
// A value no window has: above 2^32 where handles are that wide.
constexpr LONGLONG kMadeUpWindow = kWide ? 0x1'0000'2469ll : 0x7FFE'2469ll;
constexpr wchar_t kFormClass[] = L"AutomationHandleForm";

Variant HandleArgument(LONGLONG number) {
    Variant value;
    value.Receive()->vt = VT_I8;
    value.Get().llVal = number;
    return value;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The error Vantor returns for a handle that names no window: the whole handle in its
// description, the member after the control's name on its form as source.
void ExpectInvalidWindowError(const AppError& error, LONGLONG handle, const wchar_t* member) {
    EXPECT_EQ(error.Number(), -2147211504);
    EXPECT_EQ(error.Description(), L"Ungültiges Fenster-Handle: " + std::to_wstring(handle));
    EXPECT_EQ(error.Source(), std::wstring(L"ScreenShot.") + member);
}

// One form with the tab strip, the file-icon list and the screenshot control, as the
// options dialog holds them.
class HandlesThroughAutomation : public testing::Test {
public:
    void SetUp() override {
        heapAboveFourGigabytes_ = MoveNewHeapBlocksAboveFourGigabytes();
        ASSERT_EQ(heapAboveFourGigabytes_, kWide);
        ASSERT_TRUE(LoadRegisteredProgramControls());
        RegisterWindowClass(kFormClass, DefWindowProcW);
        form_ = CreateWindowExW(0, kFormClass, L"Form", WS_POPUP | WS_CLIPCHILDREN, 100, 100, 420, 320, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(form_, SW_SHOWNOACTIVATE);
        AmbientProperties ambient;
        ambient.displayName = L"Tabs1";
        tabs_ = std::make_unique<AxControl>(L"Lintel.q_lintel6_ctl", form_, RECT{0, 0, 300, 100}, ambient);
        ambient.displayName = L"Quillon1";
        icons_ = std::make_unique<AxControl>(L"Quillonlib.Quillon", form_, RECT{0, 110, 33, 143}, ambient);
        ambient.displayName = L"ScreenShot";
        shots_ = std::make_unique<AxControl>(L"Snaplib.ScreenShot", form_, RECT{50, 110, 100, 160}, ambient);
        PumpMessages();
    }
    void TearDown() override {
        tabs_.reset();
        icons_.reset();
        shots_.reset();
        if (form_) DestroyWindow(form_);
    }

    HWND TabWindow() const { return FindWindowExW(tabs_->Window(), nullptr, WC_TABCONTROLW, nullptr); }
    HIMAGELIST TabImages() const {
        return reinterpret_cast<HIMAGELIST>(SendMessageW(TabWindow(), TCM_GETIMAGELIST, 0, 0));
    }
    // A list object of the file-icon control ("Icons", "SmallIcons", "Tiles").
    ComPtr<IDispatch> ListObject(const wchar_t* member) const {
        Variant object = icons_->Get(member);
        return object.Type() == VT_DISPATCH ? ComPtr<IDispatch>(object.Get().pdispVal) : nullptr;
    }

    bool heapAboveFourGigabytes_ = false;
    MessageBoxRecorder boxes_;
    HWND form_ = nullptr;
    std::unique_ptr<AxControl> tabs_, icons_, shots_;
};

// The members whose type library declares a handle type: pointer-sized in each build.
struct DeclaredHandle {
    const wchar_t* library;
    const wchar_t* typeName;
    const wchar_t* member;
    INVOKEKIND kind;
    int parameter;  // -1: the result
};

VARTYPE DeclaredType(const DeclaredHandle& handle) {
    ComPtr<ITypeLib> library;
    if (FAILED(LoadTypeLibEx(PathBesideTests(handle.library).c_str(), REGKIND_NONE, &library))) return VT_EMPTY;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        BSTR name = nullptr;
        library->GetTypeInfo(i, &info);
        library->GetDocumentation(static_cast<INT>(i), &name, nullptr, nullptr, nullptr);
        const bool wanted = name && std::wstring(name) == handle.typeName;
        SysFreeString(name);
        if (!wanted) continue;
        TYPEATTR* attributes = nullptr;
        info->GetTypeAttr(&attributes);
        const UINT functions = attributes->cFuncs;
        info->ReleaseTypeAttr(attributes);
        for (UINT f = 0; f < functions; ++f) {
            FUNCDESC* function = nullptr;
            info->GetFuncDesc(f, &function);
            BSTR memberName = nullptr;
            UINT found = 0;
            info->GetNames(function->memid, &memberName, 1, &found);
            VARTYPE type = VT_EMPTY;
            if (found && std::wstring(memberName) == handle.member && function->invkind == handle.kind) {
                if (handle.parameter >= 0 && handle.parameter < function->cParams)
                    type = function->lprgelemdescParam[handle.parameter].tdesc.vt;
                // The dispatch view of a dual interface gives a result as the member's type.
                else if (handle.parameter < 0)
                    type = function->elemdescFunc.tdesc.vt;
            }
            SysFreeString(memberName);
            info->ReleaseFuncDesc(function);
            if (type != VT_EMPTY) return type;
        }
    }
    return VT_EMPTY;
}

TEST(HandleTypes, EveryHandleTheTypeLibrariesDeclareIsPointerSized) {
    ASSERT_TRUE(LoadRegisteredProgramControls());
    const DeclaredHandle handles[] = {
        {L"LintelTestSeam.dll", L"_q_lintel6_ctl", L"hWnd", INVOKE_PROPERTYGET, -1},
        {L"LintelTestSeam.dll", L"__q_lintel6_ctl", L"DrawItem", INVOKE_FUNC, 1},  // hdc
        {L"VantorTestSeam.dll", L"_ScreenShot", L"Window", INVOKE_PROPERTYGET, -1},
        {L"VantorTestSeam.dll", L"_ScreenShot", L"Window", INVOKE_PROPERTYPUT, 0},
    };
    for (const DeclaredHandle& handle : handles) {
        const std::string name(handle.member, handle.member + wcslen(handle.member));
        EXPECT_EQ(DeclaredType(handle), kHandleType) << name << " " << handle.kind;
    }
}

class HandleMember;

// A member that takes or returns a handle, and what must hold for it.
struct HandleCase {
    const char* name;
    std::function<void(HandleMember&)> check;
};

void PrintTo(const HandleCase& c, std::ostream* out) { *out << c.name; }

class HandleMember : public HandlesThroughAutomation, public testing::WithParamInterface<HandleCase> {
public:
    // The file-icon control's list handle member: a real list above 2^32 (in the x86_64
    // build), the same list its list object gives, with its three first images.
    void ExpectListHandle(const wchar_t* handleMember, const wchar_t* objectMember, int side) {
        Variant handle = icons_->Get(handleMember);
        ASSERT_EQ(handle.Type(), kHandleType);
        const HIMAGELIST list = handle.AsHandleOf<HIMAGELIST>();
        EXPECT_EQ(IsAboveFourGigabytes(list), kWide);
        EXPECT_EQ(ImageList_GetImageCount(list), 3);
        int width = 0, height = 0;
        ImageList_GetIconSize(list, &width, &height);
        EXPECT_EQ(width, side);
        Variant fromObject = GetProperty(ListObject(objectMember).Get(), L"hImageList");
        EXPECT_EQ(fromObject.Type(), kHandleType);
        EXPECT_EQ(fromObject.AsHandle(), handle.AsHandle());
    }
    // The tab strip holds its own copy of the small-icon list.
    void ExpectTabsShowTheSmallIcons() {
        const HIMAGELIST held = TabImages();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(IsAboveFourGigabytes(held), kWide);
        EXPECT_EQ(ImageList_GetImageCount(held), 3);
        int width = 0, height = 0;
        ImageList_GetIconSize(held, &width, &height);
        EXPECT_EQ(width, 16);
    }
    // The screenshot control takes the form, given as a VT_I8 value: stored as its
    // Window, or as the argument of Shot.
    void ExpectShotOfTheForm(bool stored) {
        const Variant window = HandleArgument(reinterpret_cast<LONG_PTR>(form_));
        if (stored) {
            shots_->Put(L"Window", window);
            shots_->Put(L"ScreenShotMode", Variant(1L));
        }
        Variant picture = stored ? shots_->Call(L"Shot") : shots_->Call(L"Shot", {Variant(1L), window});
        EXPECT_TRUE(boxes_.Shown().empty());
        ASSERT_EQ(picture.Type(), VT_DISPATCH);
        ComPtr<IPicture> taken;
        ASSERT_TRUE(picture.Get().pdispVal && SUCCEEDED(picture.Get().pdispVal->QueryInterface(IID_PPV_ARGS(&taken))));
        OLE_HANDLE bitmap = 0;
        taken->get_Handle(&bitmap);
        BITMAP size{};
        ASSERT_NE(GetObjectW(reinterpret_cast<HGDIOBJ>(static_cast<UINT_PTR>(bitmap)), sizeof size, &size), 0);
        RECT frame{};
        GetWindowRect(form_, &frame);
        EXPECT_EQ(size.bmWidth, frame.right - frame.left);
        EXPECT_EQ(size.bmHeight, frame.bottom - frame.top);
    }

};

TEST_P(HandleMember, KeepsItsFullWidth) { GetParam().check(*this); }

INSTANTIATE_TEST_SUITE_P(
    Members, HandleMember,
    testing::Values(
        // Quillon gives its three lists' handles and its list objects' handles.
        HandleCase{"QuillonHimlAndIconsHImageList", [](auto& t) { t.ExpectListHandle(L"himl", L"Icons", 32); }},
        HandleCase{"QuillonHsimlAndSmallIconsHImageList",
                   [](auto& t) { t.ExpectListHandle(L"hsiml", L"SmallIcons", 16); }},
        HandleCase{"QuillonHtimlAndTilesHImageList", [](auto& t) { t.ExpectListHandle(L"htiml", L"Tiles", 48); }},
        // Lintel gives its tab window and takes Quillon's handle, its list object, and 0.
        HandleCase{"LintelHWnd",
                   [](auto& t) {
                       Variant handle = t.tabs_->Get(L"hWnd");
                       EXPECT_EQ(handle.Type(), kHandleType);
                       ASSERT_NE(t.TabWindow(), nullptr);
                       EXPECT_EQ(handle.template AsHandleOf<HWND>(), t.TabWindow());
                   }},
        HandleCase{"LintelImageListTakesQuillonsHandle",
                   [](auto& t) {
                       t.tabs_->Put(L"ImageList", t.icons_->Get(L"hsiml"));
                       t.ExpectTabsShowTheSmallIcons();
                       EXPECT_TRUE(t.boxes_.Shown().empty());
                   }},
        HandleCase{"LintelImageListTakesQuillonsListObject",
                   [](auto& t) {
                       ComPtr<IDispatch> small = t.ListObject(L"SmallIcons");
                       VARIANT object;
                       object.vt = VT_DISPATCH;
                       object.pdispVal = small.Get();
                       t.tabs_->Put(L"ImageList", Variant(object));
                       t.ExpectTabsShowTheSmallIcons();
                       // A 32-bit value is taken too: 0 takes the images away.
                       t.tabs_->Put(L"ImageList", Variant(0L));
                       EXPECT_EQ(t.TabImages(), nullptr);
                       EXPECT_TRUE(t.boxes_.Shown().empty());
                   }},
        // Vantor keeps the window it is given and takes one as a Shot argument.
        HandleCase{"VantorWindowKeepsAMadeUpHandle",
                   [](auto& t) {
                       ExpectInvalidWindowError(
                           ErrorOf([&] { t.shots_->Put(L"Window", HandleArgument(kMadeUpWindow)); }), kMadeUpWindow,
                           L"Window");
                       EXPECT_TRUE(t.boxes_.Shown().empty());
                       Variant kept = t.shots_->Get(L"Window");
                       EXPECT_EQ(kept.Type(), kHandleType);
                       EXPECT_EQ(kept.AsHandle(), static_cast<LONG_PTR>(kMadeUpWindow));
                   }},
        HandleCase{"VantorWindowTakesARealWindow",
                   [](auto& t) {
                       t.ExpectShotOfTheForm(true);
                       EXPECT_EQ(t.shots_->Get(L"Window").template AsHandleOf<HWND>(), t.form_);
                   }},
        HandleCase{"VantorShotTakesARealWindow",
                   [](auto& t) { t.ExpectShotOfTheForm(false); }},
        HandleCase{"VantorShotReturnsAMadeUpHandleWhole",
                   [](auto& t) {
                       Variant picture;
                       ExpectInvalidWindowError(ErrorOf([&] {
                                                    picture = t.shots_->Call(
                                                        L"Shot", {Variant(1L), HandleArgument(kMadeUpWindow)});
                                                }),
                                                kMadeUpWindow, L"Shot");
                       EXPECT_TRUE(t.boxes_.Shown().empty());
                       EXPECT_TRUE(picture.IsNothing());
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
