/*
 * Implements the ScreenShot control, which captures the screen, a window or a window's client area
 * into a picture on demand. It keeps the last picture and fires Done with it. ScreenShotMode
 * chooses the capture used when Shot gets no mode, and Window holds the handle used when Shot gets
 * no window. Only the mode is persisted. In a designer the control shows a button of fixed size;
 * at run time the button is hidden and the size is left as the container or a shot sets it.
 */
#include "ScreenShot.h"

#include "ComError.h"
#include "FailureReport.h"
#include "ScreenCapture.h"

#include <olectl.h>

namespace {

constexpr long kInvalidWindow = ssErrInvalidWindow;  // 0x80040000 + 10000
constexpr DISPID kDoneEvent = 1;
constexpr LONG kDesignerSize = DesignerButton::kSize;

HWND HandleOf(LONG_PTR value) { return reinterpret_cast<HWND>(value); }

bool IsMissing(const VARIANT& argument) {
    // An optional argument counts as omitted either as VT_EMPTY or as the
    // VT_ERROR/DISP_E_PARAMNOTFOUND value that automation callers pass for a skipped argument.
    return argument.vt == VT_EMPTY || (argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND);
}

LONG LongOf(const VARIANT& argument, const std::wstring& source) {
    Variant value(argument);
    // Any variant that converts to a 32-bit integer is accepted, e.g. the string "2" or the double
    // 1.0. Anything else is a type mismatch reported under the member's source.
    if (FAILED(value.ChangeType(VT_I4))) throw RuntimeFailure(RuntimeError::TypeMismatch, source);
    return value.Get().lVal;
}

// A window handle given as a variant, at the full width of a handle (VT_I8 from a 64-bit
// host); anything that is no such number is a type mismatch.
LONG_PTR HandleArgument(const VARIANT& argument, const std::wstring& source) {
    const std::optional<LONG_PTR> handle = Variant(argument).AsHandle();
    if (!handle) throw RuntimeFailure(RuntimeError::TypeMismatch, source);
    return *handle;
}

AppError InvalidWindow(LONG_PTR handle, std::wstring source) {
    // The handle appears in decimal, e.g. a handle of 0x1234 is written as 4660.
    return AppError(kInvalidWindow, std::move(source), L"Ungültiges Fenster-Handle: " + std::to_wstring(handle));
}

// Sets the resize guard for one call of the resize handler.
class GuardScope {
public:
    explicit GuardScope(bool& guard) : guard_(guard) { guard_ = true; }
    ~GuardScope() { guard_ = false; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    bool& guard_;
};

// The caller gets its own reference through one AddRef. A null object gives a null out pointer and
// still S_OK.
template <typename T>
HRESULT HandOut(const ComPtr<T>& object, T** out) {
    *out = object.Get();
    if (*out) (*out)->AddRef();
    return S_OK;
}

}  // namespace

extern const ControlClassInfo kScreenShotClass;

ScreenShot::ScreenShot() : ActiveXControl(kScreenShotClass, IID__ScreenShot, DIID___ScreenShot) {}

HRESULT CreateScreenShot(REFIID riid, void** object) { return CreateControl<ScreenShot>(riid, object); }

// Error sources are the host's display name for this control followed by the member, e.g.
// "<name>.Shot".
std::wstring ScreenShot::SourceOf(const wchar_t* member) const { return AmbientDisplayName() + L"." + member; }

STDMETHODIMP ScreenShot::get_ScreenShotMode(ScreenShotModeConstants* value) {
    if (!value) return E_POINTER;
    *value = mode_;
    return S_OK;
}

STDMETHODIMP ScreenShot::put_ScreenShotMode(ScreenShotModeConstants value) {
    return Member([&] {
        // Setting the current mode skips validation but still sends the change notification. A
        // different value outside ssScreen to ssClientRect is refused and mode_ keeps its old
        // value.
        if (value != mode_) {
            if (value < ssScreen || value > ssClientRect)
                throw RuntimeFailure(RuntimeError::InvalidPropertyValue, SourceOf(L"ScreenShotMode"));
            mode_ = value;
        }
        PropertyChanged(DISPID_VALUE);
    });
}

STDMETHODIMP ScreenShot::get_Picture(IPictureDisp** value) {
    if (!value) return E_POINTER;
    return HandOut(picture_, value);
}

STDMETHODIMP ScreenShot::get_Window(LONG_PTR* value) {
    if (!value) return E_POINTER;
    *value = windowHandle_;
    return S_OK;
}

STDMETHODIMP ScreenShot::put_Window(LONG_PTR value) {
    return Member([&] {
        windowHandle_ = value;  // kept even when it names no window
        // Because the value was already stored, a later Shot without a window argument fails with
        // the same invalid-window error.
        if (!IsWindow(HandleOf(value))) throw InvalidWindow(value, SourceOf(L"Window"));
    });
}

STDMETHODIMP ScreenShot::Clear(IPictureDisp** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    // Drops only the stored picture and redraws the face. The result is always null.
    return Member([&] {
        picture_.Reset();
        Redraw();
    });
}

STDMETHODIMP ScreenShot::Shot(VARIANT mode, VARIANT window, IPictureDisp** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    return Member([&] { HandOut(TakeShot(mode, window), result); });
}

ComPtr<IPictureDisp> ScreenShot::TakeShot(const VARIANT& modeArgument, const VARIANT& windowArgument) {
    // An omitted mode uses the property. A given mode out of range counts as an invalid call, not
    // an invalid property value, because the property is left untouched.
    const LONG mode = IsMissing(modeArgument) ? static_cast<LONG>(mode_) : LongOf(modeArgument, SourceOf(L"Shot"));
    if (mode < ssScreen || mode > ssClientRect) throw RuntimeFailure(RuntimeError::InvalidCall, SourceOf(L"Shot"));
    CaptureSource source;
    if (mode == ssScreen) {
        source = ScreenSource();
    } else {
        // A window argument overrides Window for this call only; windowHandle_ is not changed.
        const LONG_PTR handle =
            IsMissing(windowArgument) ? windowHandle_ : HandleArgument(windowArgument, SourceOf(L"Shot"));
        const HWND window = HandleOf(handle);
        // The handle is checked again at shot time because the window may have been destroyed
        // since Window was set.
        if (!IsWindow(window)) throw InvalidWindow(handle, SourceOf(L"Shot"));
        source = mode == ssWindow ? WindowSource(window) : ClientSource(window);
    }

    // The control grows to the picture, copies the pixels into its persistent drawing
    // surface, keeps them as its picture and shrinks to one pixel again.
    RequestSizePixels(source.size);
    ComPtr<IPictureDisp> picture = CopyToPicture(source, GetSysColor(COLOR_WINDOW));
    // The source DC is released before the picture is stored and Done is raised, so the event
    // handler runs without the control holding the window's DC.
    source.dc.Reset();
    picture_ = picture;
    RequestSizePixels(SIZE{1, 1});
    Redraw();
    // Done fires only after the picture is stored, the control is back at one pixel and the face
    // is redrawn. A handler that reads Picture sees the new capture.
    RaiseDone(picture_);
    return picture_;
}

void ScreenShot::RaiseDone(const ComPtr<IPictureDisp>& picture) {
    // Done hands the picture by reference; whatever the handler leaves there is ours
    // to release.
    IPictureDisp* argument = picture.Get();
    // The extra reference is for the by-reference slot. If the handler stores null there, argument
    // ends null and nothing is released; picture_ keeps its own reference either way.
    if (argument) argument->AddRef();
    Variant reference = Variant::DispatchReference(reinterpret_cast<IDispatch**>(&argument));
    FireEvent(kDoneEvent, &reference.Get(), 1);
    if (argument) argument->Release();
}

void ScreenShot::OnInitProperties() {
    RunReported(Site(L"UserControl_InitProperties"), [&] {
        // New controls start in screen mode.
        mode_ = ssScreen;
        ShowButtonForMode();
    });
}

void ScreenShot::OnReadProperties(PropertyReader& reader) {
    RunReported(Site(L"UserControl_ReadProperties"), [&] {
        // The button is set before reading, so it matches the ambient user mode even if the stored
        // mode is refused.
        ShowButtonForMode();
        // A store without the entry gives ssScreen.
        const long stored = reader.ReadLong(L"ScreenShotMode", ssScreen);
        // A damaged store must not leave a mode Shot cannot take.
        if (stored < ssScreen || stored > ssClientRect)
            throw RuntimeFailure(RuntimeError::InvalidPropertyValue, SourceOf(L"ScreenShotMode"));
        mode_ = static_cast<ScreenShotModeConstants>(stored);
    });
}

void ScreenShot::OnWriteProperties(PropertyWriter& writer) {
    RunReported(Site(L"UserControl_WriteProperties"),
                [&] { writer.WriteLong(L"ScreenShotMode", mode_, ssScreen); });
}

void ScreenShot::OnResize() {
    RunReported(Site(L"UserControl_Resize"), [&] {
        if (resizing_) return;
        GuardScope guard(resizing_);
        // In a designer the control is always a square of its button's size.
        if (!AmbientUserMode()) RequestSizePixels(SIZE{kDesignerSize, kDesignerSize});
    });
}

void ScreenShot::OnDraw(HDC dc, const RECT& bounds) {
    FillRect(dc, &bounds, GetSysColorBrush(COLOR_WINDOW));
    if (cmdBack_.Visible()) cmdBack_.DrawPicture(dc, bounds.left, bounds.top);
}

void ScreenShot::OnAmbientChanged(DISPID dispid) {
    // Only a change of user mode, or DISPID_UNKNOWN, which stands for any ambient change, switches
    // between the designer and run-time face. The resize then applies or leaves the designer
    // square.
    if (dispid != DISPID_AMBIENT_USERMODE && dispid != DISPID_UNKNOWN) return;
    ShowButtonForMode();
    OnResize();
}

// The button's window is created and destroyed together with the control's window.
void ScreenShot::OnWindowCreated(HWND window) { cmdBack_.Create(window); }

void ScreenShot::OnWindowDestroying(HWND) { cmdBack_.Destroy(); }

bool ScreenShot::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    // A WM_DRAWITEM that the button does not draw is left for default handling. One it draws is
    // answered with TRUE.
    if (message != WM_DRAWITEM || !cmdBack_.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return false;
    result = TRUE;
    return true;
}

void ScreenShot::ShowButtonForMode() { cmdBack_.SetVisible(!AmbientUserMode()); }
