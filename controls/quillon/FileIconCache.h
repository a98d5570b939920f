#pragma once
// The three image lists of file icons (large 32, small 16 and tile 48 pixels), always of
// equal length, so that one index is valid in all three. Each list starts with three
// images; every new file, folder, drive or file type asked for adds the shell's icon to
// all three under one key, later requests with that key find its index.
#include "IconRequest.h"
#include "KeyedImageList.h"

#include <windows.h>

#include <memory>
#include <string>

class FileIconCache {
public:
    static constexpr short kPreloadedImages = 3;

    // Each list starts with placeholder three times (the large list's first image keyed
    // "Default"). iconCount is the counter of images the lists hold; it is 16-bit and an
    // addition past its limit is refused. std::bad_alloc when the lists cannot be made.
    explicit FileIconCache(HICON placeholder, short iconCount = kPreloadedImages);

    // The index of path's icon for method. path is lowered in place first; an empty or
    // blank path gives 1 and touches nothing. added becomes true when an icon was
    // added and is left as it was otherwise. A path the shell cannot describe gives 0.
    // Raises AppError (runtime error 6 when the counter would overflow, 7 when a list
    // refuses an image); the lists then hold what they held before.
    short IndexOf(IconMethod method, std::wstring& path, bool& added);

    const std::shared_ptr<KeyedImageList>& Large() const { return large_; }
    const std::shared_ptr<KeyedImageList>& Small() const { return small_; }
    const std::shared_ptr<KeyedImageList>& Tile() const { return tile_; }

private:
    short Add(IconMethod method, const IconRequest& request);
    void AddToAll(const IconRequest& request, bool openState);

    // Shared with the list objects a host may still hold after the control is gone.
    std::shared_ptr<KeyedImageList> large_;
    std::shared_ptr<KeyedImageList> small_;
    std::shared_ptr<KeyedImageList> tile_;
    short iconCount_;
};
