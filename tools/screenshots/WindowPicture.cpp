/*
 * Saves what the screen shows in a window's rectangle as a PNG, so any windows covering it appear
 * in the picture too. SaveWindowPicture clips the rectangle to the primary screen. CopyScreenArea
 * copies that area from the screen's device context into a top-down 24-bit DIB section, and
 * WritePng encodes those rows with WIC, which needs COM initialized on the calling thread. Each
 * failing step prints its name and HRESULT through Failed and makes the whole call return false.
 */
#include "WindowPicture.h"

#include "ComPtr.h"
#include "ScopedHandle.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Rows of 24-bit blue-green-red pixels, top row first, each row padded to 4 bytes.
struct Pixels {
    UINT width = 0;
    UINT height = 0;
    UINT stride = 0;
    std::vector<BYTE> bytes;
};

// Returns true on failure, after printing; callers write !Failed(step, E_FAIL) to report a step
// and return false in one go.
bool Failed(const wchar_t* step, HRESULT result) {
    if (SUCCEEDED(result)) return false;
    fwprintf(stderr, L"%ls failed: 0x%08lx\n", step, static_cast<unsigned long>(result));
    return true;
}

bool CopyScreenArea(const RECT& area, Pixels& pixels) {
    pixels.width = static_cast<UINT>(area.right - area.left);
    pixels.height = static_cast<UINT>(area.bottom - area.top);
    // Rounds the row length up to 4 bytes, as DIBs require: a width of 101 gives 303, stored as
    // 304.
    pixels.stride = (pixels.width * 3 + 3) & ~3u;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(pixels.width);
    // A negative height makes the DIB top-down, so its first row is the top one, the order WIC
    // expects.
    info.bmiHeader.biHeight = -static_cast<LONG>(pixels.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;

    ScopedWindowDc screen(WindowDc{nullptr, GetDC(nullptr)});
    if (!screen) return !Failed(L"GetDC", E_FAIL);
    MemoryDc memory(CreateCompatibleDC(screen.Get().dc));
    void* bits = nullptr;
    GdiObject bitmap(CreateDIBSection(screen.Get().dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap || !bits) return !Failed(L"CreateDIBSection", E_FAIL);
    HGDIOBJ previous = SelectObject(memory.Get(), bitmap.Get());
    const BOOL copied = BitBlt(memory.Get(), 0, 0, static_cast<int>(pixels.width), static_cast<int>(pixels.height),
                               screen.Get().dc, area.left, area.top, SRCCOPY);
    SelectObject(memory.Get(), previous);
    // Makes GDI finish its drawing into the DIB before its bits are read directly.
    GdiFlush();
    if (!copied) return !Failed(L"BitBlt", HRESULT_FROM_WIN32(GetLastError()));
    const BYTE* first = static_cast<const BYTE*>(bits);
    // Copies stride * height bytes, padding included; WritePixels is told about the padding
    // through the stride.
    pixels.bytes.assign(first, first + static_cast<size_t>(pixels.stride) * pixels.height);
    return true;
}

bool WritePng(const Pixels& pixels, const std::wstring& file) {
    ComPtr<IWICImagingFactory> factory;
    if (Failed(L"CoCreateInstance(WICImagingFactory)",
               CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return false;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> frameOptions;
    if (Failed(L"CreateStream", factory->CreateStream(&stream)) ||
        Failed(L"InitializeFromFilename", stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE)) ||
        Failed(L"CreateEncoder", factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
        Failed(L"Initialize", encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        Failed(L"CreateNewFrame", encoder->CreateNewFrame(&frame, &frameOptions)) ||
        Failed(L"frame Initialize", frame->Initialize(frameOptions.Get())) ||
        Failed(L"SetSize", frame->SetSize(pixels.width, pixels.height)))
        return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may change format to the closest one the encoder supports; any format other
    // than 24-bit BGR would not match the copied bytes, so it is refused.
    if (Failed(L"SetPixelFormat", frame->SetPixelFormat(&format))) return false;
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) return !Failed(L"24-bit PNG frame", E_NOTIMPL);
    // The frame is committed before the encoder, and the && chain skips both commits once a step
    // has failed.
    return !Failed(L"WritePixels", frame->WritePixels(pixels.height, pixels.stride,
                                                      static_cast<UINT>(pixels.bytes.size()),
                                                      const_cast<BYTE*>(pixels.bytes.data()))) &&
           !Failed(L"frame Commit", frame->Commit()) && !Failed(L"encoder Commit", encoder->Commit());
}

}  // namespace

bool SaveWindowPicture(HWND window, const std::wstring& file) {
    RECT area = {};
    if (!GetWindowRect(window, &area)) return !Failed(L"GetWindowRect", HRESULT_FROM_WIN32(GetLastError()));
    // Clamps to the primary screen: a window from -8 to 1288 on a screen 1280 pixels wide is
    // copied from 0 to 1280.
    area.left = std::max(area.left, 0L);
    area.top = std::max(area.top, 0L);
    area.right = std::min(area.right, static_cast<LONG>(GetSystemMetrics(SM_CXSCREEN)));
    area.bottom = std::min(area.bottom, static_cast<LONG>(GetSystemMetrics(SM_CYSCREEN)));
    // A window wholly off the primary screen leaves an empty rectangle and gives no picture.
    if (area.right <= area.left || area.bottom <= area.top) return !Failed(L"window on screen", E_INVALIDARG);
    Pixels pixels;
    return CopyScreenArea(area, pixels) && WritePng(pixels, file);
}
