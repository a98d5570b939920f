/*
 * Makes small previews in two steps: CaptureScreenForPreview picks screen pixels into a 32-bit DIB
 * whose long side is at most twice the preview side, and PreviewOfCapture or PreviewOfPicture then
 * averages a bitmap down through ScaledCopy and wraps the result in an OLE picture that takes the
 * bitmap over. PreviewSize sets every target size, and SelectedBitmap keeps a bitmap selected into
 * a memory DC only while it is drawn into or read.
 */
#include "DesktopPreview.h"

#include "ScopedHandle.h"

#include <ocidl.h>
#include <olectl.h>

#include <algorithm>

namespace {

struct SelectedBitmap {
    // Selects bitmap into dc for the wrapper's lifetime and puts the DC's previous object back on
    // destruction, so no bitmap stays selected once it is returned.
    SelectedBitmap(HDC dc, HBITMAP bitmap) : dc_(dc), previous_(SelectObject(dc, bitmap)) {}
    ~SelectedBitmap() { SelectObject(dc_, previous_); }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

GdiObject NewBitmap(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes a bottom-up DIB.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return GdiObject(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

// The size of a preview of at most longestSide pixels of a picture of width × height.
SIZE PreviewSize(int width, int height, int longestSide) {
    const int longest = std::max(width, height);
    // Example: 1920×1080 with longestSide 640 gives 640×360, and with 320 gives 320×180. A picture
    // already small enough keeps its size, and max(1, …) stops a thin side such as 4000×1 at 320
    // from rounding down to 0.
    if (longest <= longestSide) return SIZE{width, height};
    return SIZE{std::max(1, MulDiv(width, longestSide, longest)), std::max(1, MulDiv(height, longestSide, longest))};
}

// A picture object that owns bitmap; nothing (and the bitmap goes) when none can be made.
ComPtr<IDispatch> PictureOwning(GdiObject bitmap) {
    PICTDESC description = {};
    description.cbSizeofstruct = sizeof description;
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = static_cast<HBITMAP>(bitmap.Get());
    ComPtr<IDispatch> picture;
    // fOwn TRUE hands the bitmap to the picture. On failure bitmap still owns it and it goes when
    // this function returns.
    if (FAILED(OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE,
                                        reinterpret_cast<void**>(picture.GetAddressOf()))))
        return nullptr;
    bitmap.Release();  // the picture object owns the bitmap now
    return picture;
}

// A 32-bit bitmap of the given size holding the source scaled with averaging.
GdiObject ScaledCopy(HBITMAP source, int sourceWidth, int sourceHeight, int width, int height) {
    GdiObject scaled = NewBitmap(width, height);
    MemoryDc from(CreateCompatibleDC(nullptr));
    MemoryDc to(CreateCompatibleDC(nullptr));
    // If any of the three is missing, an empty object is returned, which both callers treat as no
    // preview.
    if (!scaled || !from || !to) return GdiObject();
    SelectedBitmap sourceSelected(from.Get(), source);
    SelectedBitmap targetSelected(to.Get(), static_cast<HBITMAP>(scaled.Get()));
    // HALFTONE averages source pixels; GDI requires the brush origin to be reset after that mode
    // is chosen.
    SetStretchBltMode(to.Get(), HALFTONE);
    SetBrushOrgEx(to.Get(), 0, 0, nullptr);
    if (!StretchBlt(to.Get(), 0, 0, width, height, from.Get(), 0, 0, sourceWidth, sourceHeight, SRCCOPY))
        return GdiObject();
    return scaled;
}

}  // namespace

ScreenCapture CaptureScreenForPreview(int longestSide) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    // Twice the preview side: a 1920×1080 screen is read into 640×360, which PreviewOfCapture
    // later averages to 320×180.
    const SIZE size = PreviewSize(screenWidth, screenHeight, 2 * longestSide);
    const HWND desktop = GetDesktopWindow();
    ScopedWindowDc screen(WindowDc{desktop, GetDC(desktop)});
    GdiObject capture = NewBitmap(size.cx, size.cy);
    MemoryDc to(CreateCompatibleDC(nullptr));
    if (!screen || !capture || !to) return {};
    {
        SelectedBitmap selected(to.Get(), static_cast<HBITMAP>(capture.Get()));
        // Picking pixels costs little more than reading the screen; averaging them is
        // left for later, at twice the size, so that little is lost.
        SetStretchBltMode(to.Get(), COLORONCOLOR);
        // CAPTUREBLT also copies layered windows into the capture.
        if (!StretchBlt(to.Get(), 0, 0, size.cx, size.cy, screen.Get().dc, 0, 0, screenWidth, screenHeight,
                        SRCCOPY | CAPTUREBLT))
            return {};
    }
    return {std::move(capture), size.cx, size.cy};
}

ComPtr<IDispatch> PreviewOfCapture(const ScreenCapture& capture, int longestSide) {
    if (!capture.bitmap || capture.width <= 0 || capture.height <= 0) return nullptr;
    const SIZE preview = PreviewSize(capture.width, capture.height, longestSide);
    GdiObject scaled = ScaledCopy(static_cast<HBITMAP>(capture.bitmap.Get()), capture.width, capture.height,
                                  preview.cx, preview.cy);
    if (!scaled) return nullptr;
    return PictureOwning(std::move(scaled));
}

ComPtr<IDispatch> PreviewOfPicture(IDispatch* picture, int longestSide) {
    ComPtr<IPicture> source;
    if (!picture || FAILED(picture->QueryInterface(IID_PPV_ARGS(&source)))) return nullptr;
    SHORT type = PICTYPE_UNINITIALIZED;
    OLE_HANDLE handle = 0;
    if (FAILED(source->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(source->get_Handle(&handle)))
        return nullptr;
    // The picture's handle is widened through UINT_PTR into a bitmap handle, which the picture
    // keeps owning.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    BITMAP size = {};
    if (!GetObjectW(bitmap, sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0) return nullptr;
    const SIZE preview = PreviewSize(size.bmWidth, size.bmHeight, longestSide);
    // When the picture is already within the limit, the caller's own picture is handed back
    // instead of a copy.
    if (preview.cx == size.bmWidth && preview.cy == size.bmHeight) return picture;
    GdiObject scaled = ScaledCopy(bitmap, size.bmWidth, size.bmHeight, preview.cx, preview.cy);
    if (!scaled) return nullptr;
    return PictureOwning(std::move(scaled));
}
