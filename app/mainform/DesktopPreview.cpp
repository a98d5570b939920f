#include "DesktopPreview.h"

#include "ScopedHandle.h"

#include <ocidl.h>
#include <olectl.h>

#include <algorithm>

namespace {

struct SelectedBitmap {
    SelectedBitmap(HDC dc, HBITMAP bitmap) : dc_(dc), previous_(SelectObject(dc, bitmap)) {}
    ~SelectedBitmap() { SelectObject(dc_, previous_); }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A 32-bit bitmap of the given size holding the source scaled with averaging.
GdiObject ScaledCopy(HBITMAP source, int sourceWidth, int sourceHeight, int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiObject scaled(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    MemoryDc from(CreateCompatibleDC(nullptr));
    MemoryDc to(CreateCompatibleDC(nullptr));
    if (!scaled || !from || !to) return GdiObject();
    SelectedBitmap sourceSelected(from.Get(), source);
    SelectedBitmap targetSelected(to.Get(), static_cast<HBITMAP>(scaled.Get()));
    SetStretchBltMode(to.Get(), HALFTONE);
    SetBrushOrgEx(to.Get(), 0, 0, nullptr);
    if (!StretchBlt(to.Get(), 0, 0, width, height, from.Get(), 0, 0, sourceWidth, sourceHeight, SRCCOPY))
        return GdiObject();
    return scaled;
}

}  // namespace

ComPtr<IDispatch> PreviewOfPicture(IDispatch* picture, int longestSide) {
    ComPtr<IPicture> source;
    if (!picture || FAILED(picture->QueryInterface(IID_PPV_ARGS(&source)))) return nullptr;
    SHORT type = PICTYPE_UNINITIALIZED;
    OLE_HANDLE handle = 0;
    if (FAILED(source->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(source->get_Handle(&handle)))
        return nullptr;
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    BITMAP size = {};
    if (!GetObjectW(bitmap, sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0) return nullptr;
    const int longest = std::max<int>(size.bmWidth, size.bmHeight);
    if (longest <= longestSide) return picture;

    const int width = std::max(1, MulDiv(size.bmWidth, longestSide, longest));
    const int height = std::max(1, MulDiv(size.bmHeight, longestSide, longest));
    GdiObject scaled = ScaledCopy(bitmap, size.bmWidth, size.bmHeight, width, height);
    if (!scaled) return nullptr;
    PICTDESC description = {};
    description.cbSizeofstruct = sizeof description;
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = static_cast<HBITMAP>(scaled.Get());
    ComPtr<IDispatch> preview;
    if (FAILED(OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE,
                                        reinterpret_cast<void**>(preview.GetAddressOf()))))
        return nullptr;
    scaled.Release();  // the picture object owns the bitmap now
    return preview;
}
