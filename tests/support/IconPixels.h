#pragma once
// What an icon shows: its colour picture as rows of 0x00RRGGBB pixels, top row first, read
// back from the icon itself as a user's screen would get it.
#include <windows.h>

#include <cstdint>
#include <vector>

struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height, row by row from the top

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    bool operator==(const IconPicture&) const = default;
};

// The picture of an icon; empty for no icon.
inline IconPicture PictureOf(HICON icon) {
    IconPicture picture;
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return picture;
    BITMAP bitmap{};
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
        picture.width = bitmap.bmWidth;
        picture.height = bitmap.bmHeight;
        picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = picture.width;
        format.bmiHeader.biHeight = -picture.height;  // top row first
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &format,
                  DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        for (uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFF;
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return picture;
}
