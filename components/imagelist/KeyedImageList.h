#pragma once
// An image list whose images are found by text keys ("none", "q_Key1", a file's path),
// over the platform's ImageList API. Images are added at the end and never removed,
// except that the last one added can be taken back; an image may also be added without
// a key. Keys compare exactly; a key added twice names its latest image.
#include "ScopedHandle.h"

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <optional>
#include <string>

// Draws one image into dc, whose drawing surface is width x height pixels and already
// filled with the list's transparent colour. A plain function pointer with a context,
// so the caller's drawing code needs no allocation.
using ImageDrawer = void (*)(void* context, HDC dc, int width, int height);

class KeyedImageList {
public:
    // A list of 32-bit images of width x height pixels with a mask. When the system
    // refuses the native list, Handle() is null and every addition fails.
    KeyedImageList(int width, int height);
    KeyedImageList(const KeyedImageList&) = delete;
    KeyedImageList& operator=(const KeyedImageList&) = delete;

    // Adds a copy of icon under key; false when the list refuses it.
    bool Add(const std::wstring& key, HICON icon);
    // Adds a copy of icon without a key; false when the list refuses it.
    bool AddUnkeyed(HICON icon);
    // Adds what drawer draws on a surface of the list's size filled with transparent;
    // pixels left in that colour are transparent. False when the list refuses it.
    bool AddDrawn(const std::optional<std::wstring>& key, COLORREF transparent, ImageDrawer drawer, void* context);
    // Takes back the image added last; a key that named it names nothing afterwards.
    // For a caller that keeps several lists in step when a later addition fails.
    void RemoveLast();

    bool Has(const std::wstring& key) const { return indexes_.count(key) != 0; }
    // The 0-based index of key's image, or nothing.
    std::optional<int> IndexOf(const std::wstring& key) const;
    int Count() const;
    // Draws the image of key at (x, y); false when there is no such key.
    bool Draw(const std::wstring& key, HDC dc, int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The native list; it stays owned by this object.
    HIMAGELIST Handle() const { return list_.Get(); }

private:
    bool Keep(const std::optional<std::wstring>& key, int index);

    ScopedImageList list_;
    int width_, height_;
    std::map<std::wstring, int> indexes_;
};
