#include "FileIconCache.h"

#include "AppError.h"
#include "ShellIcons.h"

#include <climits>
#include <new>

namespace {

constexpr int kLargeSize = 32;
constexpr int kSmallSize = 16;
constexpr int kTileSize = 48;
constexpr wchar_t kDefaultKey[] = L"Default";

COLORREF TransparentColour() { return GetSysColor(COLOR_BTNFACE); }

// What one drawing puts on a list's surface: an image of the system list at its own
// size (drawSize 0), or the first drawSize pixels of it, or a stretched copy.
struct SystemImage {
    const ShellIcon* source;
    int drawSize;
    bool stretch;
};

void DrawSystemImage(void* context, HDC dc, int width, int height) {
    const SystemImage& image = *static_cast<const SystemImage*>(context);
    if (!image.source || !*image.source) return;  // the shell gave nothing: the image stays clear
    const ShellIcon& shell = *image.source;
    if (image.stretch) {
        ScopedIcon icon(ImageList_GetIcon(shell.systemList, shell.index, ILD_TRANSPARENT));
        if (icon) DrawIconEx(dc, 0, 0, icon.Get(), width, height, 0, nullptr, DI_NORMAL);
        return;
    }
    const int size = image.drawSize > 0 ? image.drawSize : 0;  // 0: the whole image
    ImageList_DrawEx(shell.systemList, shell.index, dc, 0, 0, size, size, CLR_NONE, CLR_NONE,
                     ILD_TRANSPARENT);
}

// Adds image to list under key; the list's refusal is raised as out of memory.
void AddImage(KeyedImageList& list, const std::wstring& key, SystemImage image) {
    if (!list.AddDrawn(key, TransparentColour(), &DrawSystemImage, &image))
        throw RuntimeFailure(RuntimeError::OutOfMemory);
}

std::shared_ptr<KeyedImageList> NewList(int size, HICON placeholder, bool firstIsDefault) {
    auto list = std::make_shared<KeyedImageList>(size, size);
    if (!list->Handle()) throw std::bad_alloc();
    for (int i = 0; i < FileIconCache::kPreloadedImages; ++i) {
        const bool added = i == 0 && firstIsDefault ? list->Add(kDefaultKey, placeholder) : list->AddUnkeyed(placeholder);
        if (!added) throw std::bad_alloc();
    }
    return list;
}

// Takes back what a failed addition put into the lists, so they stay of equal length.
class ListsInStep {
public:
    ListsInStep(KeyedImageList& a, KeyedImageList& b, KeyedImageList& c) : lists_{&a, &b, &c} {
        for (int i = 0; i < 3; ++i) counts_[i] = lists_[i]->Count();
    }
    ~ListsInStep() {
        if (kept_) return;
        for (int i = 0; i < 3; ++i)
            while (lists_[i]->Count() > counts_[i]) lists_[i]->RemoveLast();
    }
    ListsInStep(const ListsInStep&) = delete;
    ListsInStep& operator=(const ListsInStep&) = delete;
    void Keep() { kept_ = true; }

private:
    KeyedImageList* lists_[3];
    int counts_[3];
    bool kept_ = false;
};

}  // namespace

FileIconCache::FileIconCache(HICON placeholder, short iconCount)
    : large_(NewList(kLargeSize, placeholder, true)),
      small_(NewList(kSmallSize, placeholder, false)),
      tile_(NewList(kTileSize, placeholder, false)),
      iconCount_(iconCount) {}

short FileIconCache::IndexOf(IconMethod method, std::wstring& path, bool& added) {
    path = LoweredPath(path);
    if (IsBlankPath(path)) return 1;
    const IconRequest request = RequestFor(method, KindOfPath(path, method), path);
    if (std::optional<int> known = small_->IndexOf(request.key)) return static_cast<short>(*known);
    const short index = Add(method, request);
    if (index > 0) added = true;
    return index;
}

short FileIconCache::Add(IconMethod method, const IconRequest& request) {
    const bool openState = method == IconMethod::OpenState;
    // The shell must describe the item before anything is added.
    if (openState) {
        if (!QueryShellIcon(request.queryName, request.flags.large)) return 0;
    } else if (!QueryShellIcon(request.queryName, request.flags.large) &&
               !QueryShellIcon(request.queryName, request.flags.small) &&
               !QueryShellIcon(request.queryName, request.flags.tile)) {
        return 0;
    }
    if (iconCount_ == SHRT_MAX) throw RuntimeFailure(RuntimeError::Overflow);
    AddToAll(request, openState);
    ++iconCount_;
    return static_cast<short>(small_->Count() - 1);
}

void FileIconCache::AddToAll(const IconRequest& request, bool openState) {
    ListsInStep step(*large_, *small_, *tile_);
    {
        const ShellIcon large = QueryShellIcon(request.queryName, request.flags.large);
        AddImage(*large_, request.key, {&large, 0, false});
    }
    {
        const ShellIcon small = QueryShellIcon(request.queryName, request.flags.small);
        AddImage(*small_, request.key, {&small, 0, false});
    }
    const ShellIcon tile = QueryShellIcon(request.queryName, request.flags.tile);
    if (tile || openState) {
        AddImage(*tile_, request.key, {&tile, openState ? 0 : ShellIconSize(), false});
    } else {
        // No tile-sized icon: the small one, stretched to the tile.
        const ShellIcon small = QueryShellIcon(request.queryName, request.flags.small);
        AddImage(*tile_, request.key, {&small, 0, true});
    }
    step.Keep();
}
