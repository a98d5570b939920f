/*
 * Keeps a native list of masked 32-bit images together with a map from text keys to image indexes.
 * Every addition goes through Keep, which records the key only when the native call returned a
 * valid index. AddDrawn builds a temporary DrawingSurface and fills it with the transparent
 * colour. It then lets the caller draw, strips the alpha bytes and hands the bitmap to
 * ImageList_AddMasked. RemoveLast drops any key naming the last index before removing that image,
 * so the map never points past the end of the list.
 */
#include "KeyedImageList.h"

namespace {

// Room the native list makes whenever it is full: long lists (thousands of file icons)
// would otherwise copy all their images every few additions.
constexpr int kGrowth = 64;

// A top-down 32-bit DIB section of width x height with a memory device context that
// holds it, released in the right order.
class DrawingSurface {
public:
    // dc_ is initialised first because it is declared first. The bitmap is selected only when both
    // handles exist, and a non-null previous_ is what Ready and the destructor take as "selected".
    DrawingSurface(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 of bits_ is the top row.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<DWORD*>(bits);
        // Counts every pixel Finish clears; for example, 16 x 16 gives 256 DWORDs.
        pixelCount_ = static_cast<size_t>(width) * height;
        if (dc_ && bitmap_) previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
    ~DrawingSurface() {
        // After Finish, previous_ is null and nothing is done here. Members are destroyed in
        // reverse order, so bitmap_ is freed before dc_ and no longer selected by then.
        if (previous_) SelectObject(dc_.Get(), previous_);
    }
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    bool Ready() const { return previous_ != nullptr && bits_ != nullptr; }
    HDC Dc() const { return dc_.Get(); }
    // The bitmap, no longer selected: what an image list copies from.
    HBITMAP Finish() {
        // Drawing calls may still be queued; flushing makes them reach the bits before they are
        // changed directly.
        GdiFlush();
        // No alpha: the list then takes transparency from the mask colour alone.
        for (size_t i = 0; i < pixelCount_; ++i) bits_[i] &= 0x00FFFFFF;
        SelectObject(dc_.Get(), previous_);
        previous_ = nullptr;
        // The handle stays owned by bitmap_, so it is valid only until the surface is destroyed.
        return static_cast<HBITMAP>(bitmap_.Get());
    }

private:
    MemoryDc dc_;
    GdiObject bitmap_;
    DWORD* bits_ = nullptr;
    size_t pixelCount_ = 0;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace

// The list starts with room for 4 images. If ImageList_Create fails, list_ is null and Count
// reports 0.
KeyedImageList::KeyedImageList(int width, int height)
    : list_(ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 4, kGrowth)), width_(width), height_(height) {}

bool KeyedImageList::Keep(const std::optional<std::wstring>& key, int index) {
    // A negative index is how the native calls report failure, so no key is recorded then. A key
    // already present is overwritten and names the new image.
    if (index < 0) return false;
    if (key) indexes_[*key] = index;
    return true;
}

bool KeyedImageList::Add(const std::wstring& key, HICON icon) {
    // Index -1 makes ImageList_ReplaceIcon append instead of replacing an image.
    return Keep(key, ImageList_ReplaceIcon(list_.Get(), -1, icon));
}

bool KeyedImageList::AddUnkeyed(HICON icon) { return Keep(std::nullopt, ImageList_ReplaceIcon(list_.Get(), -1, icon)); }

bool KeyedImageList::AddDrawn(const std::optional<std::wstring>& key, COLORREF transparent, ImageDrawer drawer,
                              void* context) {
    if (!list_) return false;
    DrawingSurface surface(width_, height_);
    if (!surface.Ready()) return false;
    const RECT all{0, 0, width_, height_};
    GdiObject background(CreateSolidBrush(transparent));
    if (!background) return false;
    FillRect(surface.Dc(), &all, static_cast<HBRUSH>(background.Get()));
    drawer(context, surface.Dc(), width_, height_);
    // Finish runs only after drawer has returned. Pixels still equal to transparent become the
    // mask.
    return Keep(key, ImageList_AddMasked(list_.Get(), surface.Finish(), transparent));
}

void KeyedImageList::RemoveLast() {
    // An empty or null list gives last = -1, and nothing is removed.
    const int last = Count() - 1;
    if (last < 0) return;
    // The map is keyed by text, so finding the key of an index needs a full scan.
    for (auto entry = indexes_.begin(); entry != indexes_.end();) {
        if (entry->second == last)
            entry = indexes_.erase(entry);
        else
            ++entry;
    }
    ImageList_Remove(list_.Get(), last);
}

std::optional<int> KeyedImageList::IndexOf(const std::wstring& key) const {
    auto found = indexes_.find(key);
    if (found == indexes_.end()) return std::nullopt;
    return found->second;
}

int KeyedImageList::Count() const { return list_ ? ImageList_GetImageCount(list_.Get()) : 0; }

bool KeyedImageList::Draw(const std::wstring& key, HDC dc, int x, int y) const {
    auto found = indexes_.find(key);
    if (found == indexes_.end()) return false;
    return ImageList_Draw(list_.Get(), found->second, dc, x, y, ILD_TRANSPARENT) != FALSE;
}
