/*
 * Captures the screen, a window or a window's client area into an OLE picture. A source function
 * chooses a device context and a pixel size. CopyToPicture then copies from that context onto a
 * compatible bitmap filled with a background colour, and hands the bitmap to a new picture that
 * owns it. Failures are raised as AppError carrying the name of the failing call and the system's
 * message text.
 */
#include "ScreenCapture.h"

#include "AppError.h"
#include "SystemText.h"

#include <olectl.h>

namespace {

[[noreturn]] void RaiseLastError(const wchar_t* step) {
    DWORD code = GetLastError();
    // A failed call that left no last-error code is reported as ERROR_INVALID_HANDLE, so the
    // raised error never carries number 0.
    if (code == 0) code = ERROR_INVALID_HANDLE;
    throw AppError(static_cast<long>(code), step, SystemErrorText(code));
}

}  // namespace

CaptureSource ScreenSource() {
    CaptureSource source;
    HWND desktop = GetDesktopWindow();
    source.dc.Reset(WindowDc{desktop, GetDC(desktop)});
    if (!source.dc) RaiseLastError(L"GetDC");
    // SM_CXSCREEN and SM_CYSCREEN give the primary display's size.
    source.size = SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return source;
}

namespace {

// A window's device context from getDc and the size of area, a rectangle of that window.
CaptureSource WindowAreaSource(HWND window, BOOL(WINAPI* getArea)(HWND, LPRECT), HDC(WINAPI* getDc)(HWND),
                               const wchar_t* step) {
    CaptureSource source;
    RECT area{};
    // The rectangle is read before the DC is taken, so a failure here leaves no DC to release.
    if (!getArea(window, &area)) RaiseLastError(step);
    source.dc.Reset(WindowDc{window, getDc(window)});
    if (!source.dc) RaiseLastError(step);
    // With GetWindowRect this is the whole window including its frame, matching GetWindowDC's
    // origin. With GetClientRect, left and top are 0.
    source.size = SIZE{area.right - area.left, area.bottom - area.top};
    return source;
}

}  // namespace

CaptureSource WindowSource(HWND window) { return WindowAreaSource(window, GetWindowRect, GetWindowDC, L"GetWindowDC"); }

CaptureSource ClientSource(HWND window) { return WindowAreaSource(window, GetClientRect, GetDC, L"GetDC"); }

ComPtr<IPictureDisp> CopyToPicture(const CaptureSource& source, COLORREF background) {
    // An empty rectangle (a minimised or zero-sized window) still gives a picture.
    const int width = source.size.cx > 0 ? source.size.cx : 1;
    const int height = source.size.cy > 0 ? source.size.cy : 1;
    HDC from = source.dc.Get().dc;
    MemoryDc surface(CreateCompatibleDC(from));
    // The bitmap is made compatible with the source DC, not with the memory DC, so it gets the
    // source's colour format rather than a monochrome one.
    GdiObject bitmap(CreateCompatibleBitmap(from, width, height));
    if (!surface || !bitmap) RaiseLastError(L"CreateCompatibleBitmap");
    HGDIOBJ previous = SelectObject(surface.Get(), bitmap.Get());
    RECT all{0, 0, width, height};
    GdiObject brush(CreateSolidBrush(background));
    // The background shows wherever BitBlt copies nothing, e.g. the single pixel of a picture
    // taken from an empty rectangle.
    FillRect(surface.Get(), &all, static_cast<HBRUSH>(brush.Get()));
    BOOL copied = BitBlt(surface.Get(), 0, 0, source.size.cx, source.size.cy, from, 0, 0, SRCCOPY);
    // The copy's error code is saved before SelectObject can overwrite it.
    DWORD copyError = GetLastError();
    SelectObject(surface.Get(), previous);  // a picture may only own a bitmap no context holds
    // A failed copy from an empty rectangle is not raised; the background-only picture is returned
    // instead.
    if (!copied && source.size.cx > 0 && source.size.cy > 0) {
        SetLastError(copyError);
        RaiseLastError(L"BitBlt");
    }

    PICTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = static_cast<HBITMAP>(bitmap.Get());
    ComPtr<IPictureDisp> picture;
    // TRUE hands the bitmap to the picture, which deletes it when released.
    HRESULT hr = OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE,
                                          reinterpret_cast<void**>(picture.GetAddressOf()));
    if (FAILED(hr)) throw AppError(hr, L"OleCreatePictureIndirect", SystemErrorText(static_cast<DWORD>(hr)));
    bitmap.Release();  // the picture owns it now
    return picture;
}
