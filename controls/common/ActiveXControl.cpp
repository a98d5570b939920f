/*
 * Implements the owner object of one control instance. QueryInterface hands out a part object for
 * each OLE interface, and every AddRef and Release lands on one reference count that deletes the
 * object at zero. InPlaceActivate needs a client site from SetClientSite first; it then creates
 * the control's window inside the site's window and tracks its size, position and visibility in
 * window_, position_, sizePixels_ and shown_. WindowMessage routes the window's messages:
 * OnMessage gets them first, and painting and showing follow. Ambient properties are read through
 * the client site's IDispatch, and FireEvent is held back while FreezeEvents calls are
 * outstanding.
 */
#include "ActiveXControl.h"

#include "ControlFont.h"
#include "ControlModule.h"
#include "ControlWindow.h"

#include <olectl.h>

namespace {

// HIMETRIC (0.01 mm) and pixels of the screen.
int ScreenDpi(int index) {
    // Falls back to 96 when there is no screen DC or the device reports a value that is not
    // positive, so callers never divide by zero.
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, index) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// An inch is 2540 HIMETRIC, and MulDiv rounds its result: 100 pixels at 96 dpi gives 100*2540/96 =
// 2645.8, which rounds to 2646, and converting back gives 2646*96/2540 = 100.0, which rounds to
// 100.
LONG PixelsToHimetric(LONG pixels, int dpi) { return MulDiv(pixels, 2540, dpi); }
LONG HimetricToPixels(LONG himetric, int dpi) { return MulDiv(himetric, dpi, 2540); }

// The class part of a ProgID: "ScreenShot" of "Snaplib.ScreenShot".
std::wstring ClassPartOf(const std::wstring& progId) {
    // Splits at the first dot only, so "A.B.C" gives "B.C"; a ProgID without a dot is returned
    // whole.
    size_t dot = progId.find(L'.');
    return dot == std::wstring::npos ? progId : progId.substr(dot + 1);
}

// One WM_PAINT: the painting always ends, also when drawing fails, so the window is
// not asked to paint again and again.
class PaintScope {
public:
    // BeginPaint here and EndPaint in the destructor pair up even when OnDraw throws between them.
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC Dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace

// These free functions forward to the owner, so any caller reaches the one identity and reference
// count of the whole control.
HRESULT ControlQueryInterface(ActiveXControl& owner, REFIID riid, void** object) {
    return owner.QueryInterface(riid, object);
}
ULONG ControlAddRef(ActiveXControl& owner) { return owner.AddRef(); }
ULONG ControlRelease(ActiveXControl& owner) { return owner.Release(); }

// The module lock taken here is released in the destructor, once per instance.
ActiveXControl::ActiveXControl(const ControlClassInfo& classInfo, REFIID automationIid, REFIID eventsIid)
    : classInfo_(classInfo), name_(ClassPartOf(classInfo.progId)), automationIid_(automationIid),
      eventsIid_(eventsIid) {
    ControlModuleLock();
}

ActiveXControl::~ActiveXControl() {
    if (window_) DestroyDetachedControlWindow(window_);  // no messages into a dying object
    ControlModuleUnlock();
}

// IUnknown answers with the IOleObject part, so each query for IUnknown gives the same pointer.
// ISpecifyPropertyPages is offered only when the class lists property pages, and a null
// Automation() makes IDispatch queries fail.
HRESULT ActiveXControl::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    IUnknown* answer = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject))
        answer = &oleObject_;
    else if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, automationIid_))
        answer = Automation();
    else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow))
        answer = &inPlaceObject_;
    else if (IsEqualIID(riid, IID_IOleInPlaceActiveObject))
        answer = &inPlaceActiveObject_;
    else if (IsEqualIID(riid, IID_IQuickActivate))
        answer = &quickActivate_;
    else if (IsEqualIID(riid, IID_ISpecifyPropertyPages) && !classInfo_.propertyPages.empty())
        answer = &propertyPages_;
    else if (IsEqualIID(riid, IID_IOleControl))
        answer = &oleControl_;
    else if (IsEqualIID(riid, IID_IViewObject) || IsEqualIID(riid, IID_IViewObject2))
        answer = &viewObject_;
    else if (IsEqualIID(riid, IID_IPersistPropertyBag))
        answer = &persistBag_;
    else if (IsEqualIID(riid, IID_IPersistStreamInit) || IsEqualIID(riid, IID_IPersist))
        answer = &persistStream_;
    else if (IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2))
        answer = &classInfoPart_;
    else if (IsEqualIID(riid, IID_ISupportErrorInfo))
        answer = &supportErrorInfo_;
    else if (IsEqualIID(riid, IID_IConnectionPointContainer))
        answer = &connections_;
    *object = answer;
    // *object has already been set to null for an unknown interface.
    if (!answer) return E_NOINTERFACE;
    // The count taken is the owner's, whichever part was handed out.
    AddRef();
    return S_OK;
}

ULONG ActiveXControl::AddRef() { return InterlockedIncrement(&refCount_); }

ULONG ActiveXControl::Release() {
    // Returns the local count, because the object may already be deleted when this line runs.
    ULONG count = InterlockedDecrement(&refCount_);
    if (count == 0) delete this;
    return count;
}

ITypeLib* ActiveXControl::TypeLibrary() {
    // Loaded lazily from the module's own file without registering it. A failure leaves typeLib_
    // empty, so the next call tries again.
    if (!typeLib_) LoadTypeLibEx(ControlModulePath().c_str(), REGKIND_NONE, &typeLib_);
    return typeLib_.Get();
}

ITypeInfo* ActiveXControl::AutomationTypeInfo() {
    // Cached like the type library; it stays empty, and is retried, while the library or the GUID
    // lookup fails.
    if (!automationTypeInfo_ && TypeLibrary()) TypeLibrary()->GetTypeInfoOfGuid(automationIid_, &automationTypeInfo_);
    return automationTypeInfo_.Get();
}

void ActiveXControl::SetClientSite(IOleClientSite* site) {
    // Losing the site deactivates first, so the window and the in-place site are gone before the
    // client site is dropped.
    if (!site) InPlaceDeactivate();
    clientSite_ = site;
    // DISPID_UNKNOWN tells the control that every ambient property may have changed.
    if (site) OnAmbientChanged(DISPID_UNKNOWN);
}

HRESULT ActiveXControl::InPlaceActivate() {
    // Already active: only shows the existing window again.
    if (window_) {
        ShowWindow(window_, SW_SHOWNA);
        NoticeVisibility();
        return S_OK;
    }
    if (!clientSite_) return E_UNEXPECTED;
    ComPtr<IOleInPlaceSite> site;
    HRESULT hr = clientSite_.As(&site);
    if (FAILED(hr)) return hr;
    // Only S_OK allows activation; S_FALSE is treated as a refusal.
    if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
    hr = site->OnInPlaceActivate();
    if (FAILED(hr)) return hr;
    HWND parent = nullptr;
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof frameInfo;
    // Each failure path from here on calls OnInPlaceDeactivate, to match the OnInPlaceActivate
    // that succeeded above.
    if (FAILED(site->GetWindow(&parent)) ||
        FAILED(site->GetWindowContext(&frame, &document, &position, &clip, &frameInfo))) {
        site->OnInPlaceDeactivate();
        return E_FAIL;
    }
    inPlaceSite_ = site;
    position_ = position;
    try {
        window_ = CreateControlWindow(*this, parent, position);
    } catch (...) {
        inPlaceSite_.Reset();
        site->OnInPlaceDeactivate();
        throw;
    }
    if (!window_) {
        inPlaceSite_.Reset();
        site->OnInPlaceDeactivate();
        return HRESULT_FROM_WIN32(GetLastError());
    }
    // OnResize runs only if the site's rectangle differs from the size already held.
    OnWindowCreated(window_);
    ApplySize(SIZE{position.right - position.left, position.bottom - position.top});
    ShowWindow(window_, SW_SHOWNA);
    NoticeVisibility();
    return S_OK;
}

void ActiveXControl::InPlaceDeactivate() {
    // Cleared so the next activation raises OnShow again.
    shown_ = false;
    if (window_) {
        OnWindowDestroying(window_);
        // window_ is cleared before DestroyWindow, so the WM_DESTROY case in WindowMessage sees a
        // foreign handle and OnWindowDestroying runs only once.
        HWND window = window_;
        window_ = nullptr;
        DestroyWindow(window);
    }
    // Moving the pointer out empties inPlaceSite_, so a second call does not notify the site
    // again.
    if (ComPtr<IOleInPlaceSite> site = std::move(inPlaceSite_)) site->OnInPlaceDeactivate();
}

// position_ is kept so RequestSizePixels can keep the top-left corner.
void ActiveXControl::SetObjectRects(const RECT& position) {
    position_ = position;
    if (window_)
        MoveWindow(window_, position.left, position.top, position.right - position.left,
                   position.bottom - position.top, TRUE);
    ApplySize(SIZE{position.right - position.left, position.bottom - position.top});
}

void ActiveXControl::SetExtent(const SIZEL& himetric) {
    ApplySize(SIZE{HimetricToPixels(himetric.cx, ScreenDpi(LOGPIXELSX)),
                   HimetricToPixels(himetric.cy, ScreenDpi(LOGPIXELSY))});
}

SIZEL ActiveXControl::Extent() const {
    return SIZEL{PixelsToHimetric(sizePixels_.cx, ScreenDpi(LOGPIXELSX)),
                 PixelsToHimetric(sizePixels_.cy, ScreenDpi(LOGPIXELSY))};
}

void ActiveXControl::ApplySize(SIZE size) {
    // An unchanged size raises no OnResize.
    if (size.cx == sizePixels_.cx && size.cy == sizePixels_.cy) return;
    sizePixels_ = size;
    OnResize();
}

void ActiveXControl::RequestSizePixels(SIZE size) {
    if (inPlaceSite_ && window_) {
        // Keeps the top-left corner: position_ {10,20,110,70} with size {200,50} gives
        // {10,20,210,70}.
        RECT wanted{position_.left, position_.top, position_.left + size.cx, position_.top + size.cy};
        inPlaceSite_->OnPosRectChange(&wanted);  // the container answers with SetObjectRects
        // If the container answered with SetObjectRects, position_ already has the size and
        // nothing more is done.
        if (position_.right - position_.left != size.cx || position_.bottom - position_.top != size.cy)
            SetObjectRects(wanted);  // a container that ignores the request still sees the size
    } else {
        // When the control is not in-place active, the size is only stored.
        ApplySize(size);
    }
}

void ActiveXControl::InitNewProperties() {
    OnInitProperties();
    // Freshly initialized or loaded properties count as unchanged.
    dirty_ = false;
}

void ActiveXControl::LoadProperties(PropertyReader& reader) {
    OnReadProperties(reader);
    dirty_ = false;
}

void ActiveXControl::SaveProperties(PropertyWriter& writer) { OnWriteProperties(writer); }

void ActiveXControl::AmbientPropertyChanged(DISPID dispid) { OnAmbientChanged(dispid); }

void ActiveXControl::FreezeEvents(bool freeze) {
    // Freezes nest; an unbalanced unfreeze is clamped so the count stays at zero or above.
    freezeCount_ += freeze ? 1 : -1;
    if (freezeCount_ < 0) freezeCount_ = 0;
}

void ActiveXControl::DrawContent(HDC dc, const RECT& bounds) { OnDraw(dc, bounds); }

void ActiveXControl::OnDraw(HDC dc, const RECT& bounds) { FillRect(dc, &bounds, GetSysColorBrush(COLOR_WINDOW)); }

namespace {

// Posted to the own window when it has become visible on screen.
constexpr UINT kShownMessage = WM_USER + 0x51;

}  // namespace

void ActiveXControl::NoticeVisibility() {
    const bool visible = window_ && IsWindowVisible(window_);
    // Acts only on a change; going from hidden to visible posts the message, and going from
    // visible to hidden only records the state.
    if (visible == shown_) return;
    shown_ = visible;
    // Posted rather than sent, so OnShow runs after the current message and never inside a paint.
    if (visible) PostMessageW(window_, kShownMessage, 0, 0);
}

LRESULT ActiveXControl::WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // A handled message skips everything below, painting and visibility tracking included.
    if (OnMessage(message, wParam, lParam, result)) return result;
    switch (message) {
    case kShownMessage:
        // Checked again on arrival, because the window may have been hidden or replaced since the
        // message was posted.
        if (window == window_ && shown_ && IsWindowVisible(window)) OnShow();
        return 0;
    case WM_WINDOWPOSCHANGED:
        // The container showed or hid the control itself.
        if (window == window_ &&
            (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
            NoticeVisibility();
        break;
    case WM_ERASEBKGND:
        // Returning 1 tells Windows that the background is erased.
        return 1;  // WM_PAINT draws everything
    case WM_DESTROY:
        // Destroyed with its parent rather than by deactivation: forget it here.
        if (window == window_) {
            // Cleared before the hook runs, the same order as in InPlaceDeactivate.
            window_ = nullptr;
            OnWindowDestroying(window);
        }
        break;
    case WM_PAINT: {
        {
            // The inner block ends painting before visibility is checked, so OnShow is never
            // posted from inside a paint.
            PaintScope paint(window);
            RECT client;
            GetClientRect(window, &client);
            OnDraw(paint.Dc(), client);
        }
        // A child hears nothing when the form that holds it is shown, except that it
        // is painted: the first paint on screen is when the control is shown.
        if (window == window_ && !shown_) NoticeVisibility();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HRESULT ActiveXControl::AmbientProperty(DISPID dispid, Variant& value) const {
    ComPtr<IDispatch> ambient;
    // Ambient properties come from the client site's IDispatch; without a site the call fails with
    // E_NOINTERFACE.
    if (!clientSite_ || FAILED(clientSite_.As(&ambient))) return E_NOINTERFACE;
    DISPPARAMS none{};
    return ambient->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value.Receive(), nullptr,
                           nullptr);
}

bool ActiveXControl::AmbientUserMode() const {
    Variant value;
    // A missing value, or one that cannot be converted to a boolean, counts as user mode.
    if (FAILED(AmbientProperty(DISPID_AMBIENT_USERMODE, value)) || FAILED(value.ChangeType(VT_BOOL))) return true;
    return value.Get().boolVal != VARIANT_FALSE;
}

std::wstring ActiveXControl::AmbientDisplayName() const {
    Variant value;
    std::wstring name;
    if (SUCCEEDED(AmbientProperty(DISPID_AMBIENT_DISPLAYNAME, value))) name = value.AsText();
    // Without a name from the container: the control's own.
    return name.empty() ? name_ : name;
}

ComPtr<IFontDisp> ActiveXControl::AmbientFont() const {
    Variant value;
    if (FAILED(AmbientProperty(DISPID_AMBIENT_FONT, value))) return nullptr;
    // The container may give the font as an IDispatch or as an IUnknown that answers IDispatch;
    // either form is copied.
    if (value.Type() == VT_DISPATCH) return CopyOfFont(value.Get().pdispVal);
    ComPtr<IDispatch> font;
    if (value.Type() == VT_UNKNOWN && value.Get().punkVal &&
        SUCCEEDED(value.Get().punkVal->QueryInterface(IID_PPV_ARGS(&font))))
        return CopyOfFont(font.Get());
    return nullptr;
}

void ActiveXControl::AnnounceActiveObject() {
    ComPtr<IOleInPlaceSite> site = inPlaceSite_;
    // Prefers the in-place site and otherwise asks the client site for one.
    if (!site && (!clientSite_ || FAILED(clientSite_.As(&site)))) return;
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof frameInfo;
    if (FAILED(site->GetWindowContext(&frame, &document, &position, &clip, &frameInfo))) return;
    if (frame) frame->SetActiveObject(&inPlaceActiveObject_, L"");
    if (document) document->SetActiveObject(&inPlaceActiveObject_, L"");
}

void ActiveXControl::PropertyChanged(DISPID dispid) {
    // The control becomes dirty before the container is told.
    dirty_ = true;
    connections_.NotifyChanged(dispid);
}

void ActiveXControl::FireEvent(DISPID dispid, VARIANTARG* args, UINT count) {
    if (freezeCount_ > 0) return;  // the container asked for no events now
    ComPtr<IUnknown> keepAlive(&oleObject_);  // a handler may release the control
    connections_.Fire(dispid, args, count);
}

void ActiveXControl::Redraw() {
    // The window is invalidated with erasing requested, but WM_ERASEBKGND returns 1, so OnDraw
    // paints everything; the view part is notified even without a window.
    if (window_) InvalidateRect(window_, nullptr, TRUE);
    viewObject_.SendViewChange();
}
