/*
 * Implements the Quillon control's members on top of one FileIconCache. The three list properties
 * wrap the cache's shared lists in new IconList objects, and the three handle properties return
 * native handles read once at construction. The three look-up members all pass through LookUp and
 * differ only in the IconMethod they pass. Look-up failures reach the caller through
 * IconMethodBoundary. The list, handle, about-box and resize members run inside Member or
 * RunReported. The initialisers depend on order: the generic icon is loaded first because the
 * cache takes it as its placeholder, and the handles can only be read once the cache exists.
 */
#include "FileIconList.h"

#include "AboutBox.h"
#include "ControlModule.h"
#include "FailureReport.h"
#include "IconListObject.h"
#include "IconMethodErrors.h"
#include "QuillonResources.h"

#include <new>

namespace {

// The control's side in twips, whatever size its container gives it.
constexpr int kSideTwips = 495;
// One size serves both loading the generic icon from resources and drawing it on the face, so the
// face draws it at the size it was loaded.
constexpr int kGenericIconSize = 32;

// Sets flag for the lifetime of one scope and clears it on every exit, including an exception. A
// resize requested from inside OnResize therefore returns at once instead of recursing.
class GuardScope {
public:
    explicit GuardScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~GuardScope() { flag_ = false; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    bool& flag_;
};

// Uses the screen's dots per inch on the given axis (LOGPIXELSX or LOGPIXELSY), with 1440 twips to
// the inch, and 96 when no screen DC is obtained. Example: 495 twips at 96 dpi gives MulDiv(495,
// 96, 1440) = 33 pixels; at 120 dpi it gives 41.
int TwipsToPixels(int twips, int axis) {
    ScopedWindowDc screen(WindowDc{nullptr, GetDC(nullptr)});
    const int dpi = screen ? GetDeviceCaps(screen.Get().dc, axis) : 96;
    return MulDiv(twips, dpi, 1440);
}

// Returns null when the resource cannot be loaded. OnDraw checks for that.
HICON LoadGenericIcon() {
    return static_cast<HICON>(LoadImageW(ControlModuleHandle(), MAKEINTRESOURCEW(IDI_GENERIC_ICON), IMAGE_ICON,
                                         kGenericIconSize, kGenericIconSize, LR_DEFAULTCOLOR));
}

// A null BSTR counts as the empty string. SysStringLen keeps embedded nulls that a
// terminator-based length would cut off.
std::wstring TextOf(BSTR value) { return value ? std::wstring(value, SysStringLen(value)) : std::wstring(); }

}  // namespace

extern const ControlClassInfo kFileIconListClass;

// The initialisers rely on the header's declaration order: genericIcon_, then icons_, then the
// three handles. Each one is therefore built from members that are already constructed.
FileIconList::FileIconList()
    : ActiveXControl(kFileIconListClass, IID__Quillon, DIID___Quillon),
      genericIcon_(LoadGenericIcon()),
      icons_(genericIcon_.Get()),
      largeHandle_(icons_.Large()->Handle()),
      smallHandle_(icons_.Small()->Handle()),
      tileHandle_(icons_.Tile()->Handle()) {}

FileIconList::~FileIconList() = default;

// Any exception thrown during construction, including the cache's std::bad_alloc, is returned as
// E_OUTOFMEMORY instead of escaping the factory.
HRESULT CreateFileIconList(REFIID riid, void** object) {
    try {
        return CreateControl<FileIconList>(riid, object);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// ---- The image lists -----------------------------------------------------------------

HRESULT FileIconList::HandOutList(const std::shared_ptr<KeyedImageList>& list, VARIANT* value) {
    if (!value) return E_POINTER;
    // The variant is emptied before the work starts, so a failure leaves the caller VT_EMPTY. Each
    // call makes a new IconList object over the same shared list, so two reads give two objects
    // that see the same images.
    VariantInit(value);
    return Member([&] {
        ComPtr<IDispatch> object = NewIconListObject(list);
        value->vt = VT_DISPATCH;
        value->pdispVal = object.Detach();
    });
}

STDMETHODIMP FileIconList::get_Icons(VARIANT* value) { return HandOutList(icons_.Large(), value); }
STDMETHODIMP FileIconList::get_Tiles(VARIANT* value) { return HandOutList(icons_.Tile(), value); }
STDMETHODIMP FileIconList::get_SmallIcons(VARIANT* value) { return HandOutList(icons_.Small(), value); }

HRESULT FileIconList::HandOutHandle(HIMAGELIST handle, VARIANT* value) {
    if (!value) return E_POINTER;
    VariantInit(value);
    return Member([&] {
        // A null handle, meaning the list had none when the control was made, is reported as an
        // invalid property value rather than returned as an empty handle.
        if (!handle) throw RuntimeFailure(RuntimeError::InvalidPropertyValue);
        *value = Variant::OfHandle(handle).Detach();
    });
}

// These return the handles captured at construction, not the lists' current Handle(), which is
// what the list objects' hImageList reads.
STDMETHODIMP FileIconList::get_himl(VARIANT* value) { return HandOutHandle(largeHandle_, value); }
STDMETHODIMP FileIconList::get_hsiml(VARIANT* value) { return HandOutHandle(smallHandle_, value); }
STDMETHODIMP FileIconList::get_htiml(VARIANT* value) { return HandOutHandle(tileHandle_, value); }

// ---- Icon look-ups -------------------------------------------------------------------

HRESULT FileIconList::LookUp(IconMethod method, BSTR* path, VARIANT_BOOL* added, SHORT* result) {
    if (!path || !result) return E_POINTER;
    *result = 0;
    // The result is zeroed before the boundary, so any error leaves 0. The added flag is only ever
    // set to true, never cleared, so a caller's flag stays true across several calls once any of
    // them added an icon.
    return IconMethodBoundary(IID__Quillon, [&] {
        std::wstring text = TextOf(*path);
        bool addedNow = false;
        // IndexOf lowers text in place, so afterwards text holds the lowered path that is written
        // back to the caller.
        const short index = icons_.IndexOf(method, text, addedNow);
        // The caller's variable holds the lowered path.
        BSTR lowered = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!lowered) throw RuntimeFailure(RuntimeError::OutOfMemory);
        // The old string is freed only after its replacement exists. If allocation fails, *path
        // still holds the caller's original string.
        SysFreeString(*path);
        *path = lowered;
        if (addedNow && added) *added = VARIANT_TRUE;
        *result = index;
        return S_OK;
    });
}

// Open-state look-up: drives and folders are keyed "open_" plus their path. Other paths share one
// "open_a.<ext>" entry per extension.
STDMETHODIMP FileIconList::FileOpenIconNumGet(BSTR* PathName_sin, VARIANT_BOOL* new_bou, SHORT* result) {
    return LookUp(IconMethod::OpenState, PathName_sin, new_bou, result);
}

// Per-type look-up: every file with a given extension shares the entry keyed "a.<ext>". Drives and
// folders get entries of their own, keyed by their lowered path.
STDMETHODIMP FileIconList::FileIconNumGet(BSTR* PathName_sin, VARIANT_BOOL* new_bou, SHORT* result) {
    return LookUp(IconMethod::PerType, PathName_sin, new_bou, result);
}

// Per-file look-up: an existing file is keyed by its full lowered path. A file that does not exist
// falls back to its type entry, as FileIconNumGet would give.
STDMETHODIMP FileIconList::FileIconNumGetEx(BSTR* PathName_sin, VARIANT_BOOL* new_bou, SHORT* result) {
    return LookUp(IconMethod::PerFile, PathName_sin, new_bou, result);
}

// ---- About box and face --------------------------------------------------------------

STDMETHODIMP FileIconList::AboutboxShow() {
    return Member([&] {
        AboutBoxContent content;
        content.ProduktName = L"Quillonpic - Control";
        // The picture of picGenericIcon: the control's own generic icon.
        content.ApplicationPicture = AboutPicture::Icon(genericIcon_.Get());
        content.Comment = L"File icons for your lists, the way the shell shows them.\r\n"
                          L"Check for new releases of the control on our web site!";
        content.Language = 2;
        content.Typ = 1;
        // The about box is owned by the top-level window that holds the control, or has no owner
        // while the control has no window.
        HWND owner = Window() ? GetAncestor(Window(), GA_ROOT) : nullptr;
        ShowAboutBox(owner, content, ShellAboutActions());
    });
}

void FileIconList::OnResize() {
    // Whatever size the container gives, the control asks for its fixed square again, e.g. 33 by
    // 33 pixels at 96 dpi. The guard makes the resize caused by that request return at once.
    RunReported(Site(L"UserControl_Resize"), [&] {
        if (resizing_) return;
        GuardScope guard(resizing_);
        RequestSizePixels(SIZE{TwipsToPixels(kSideTwips, LOGPIXELSX), TwipsToPixels(kSideTwips, LOGPIXELSY)});
    });
}

void FileIconList::OnDraw(HDC dc, const RECT& bounds) {
    // The whole bounds are cleared to the window colour first, so the face is blank if the icon
    // failed to load. The 32-pixel icon is drawn in the top-left corner.
    FillRect(dc, &bounds, GetSysColorBrush(COLOR_WINDOW));
    if (genericIcon_)
        DrawIconEx(dc, bounds.left, bounds.top, genericIcon_.Get(), kGenericIconSize, kGenericIconSize, 0, nullptr,
                   DI_NORMAL);
}
