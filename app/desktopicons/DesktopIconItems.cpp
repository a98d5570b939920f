/*
 * Reads captions, image indexes and positions of the desktop list view and sets positions back.
 * Every transfer goes through SharedBuffer blocks allocated in the list view's process, so the
 * pointers in LVM messages are valid there. IconMirror entries are tied to list view items only by
 * the key "i" plus the item index: ReadAllIconsInto builds entries with those keys, and
 * UpdateIconPositions and ApplyIconPositions turn keys back into indexes. Positions are kept as
 * "x;y" text.
 */
#include "DesktopIconItems.h"

#include "AnsiText.h"
#include "Background.h"
#include "IconIdentity.h"
#include "NumberText.h"
#include "AppError.h"

#include <cstdint>
#include <vector>

namespace {

// The desktop view's commands that switch auto-arrange off.
constexpr WPARAM kAutoArrangeOffNT = 0x7051;
constexpr WPARAM kAutoArrangeOff9x = 0x7041;

HWND DesktopListView() { return TheDesktopViewWindows().desktopListView; }

int DesktopItemCount(HWND listView) {
    // A null list view counts as having no items.
    return listView ? static_cast<int>(SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

POINT ReadPosition(HWND listView, int index, const SharedBuffer& buffer) {
    POINT point = {0, 0};
    // The list view writes the point into the shared buffer; it is copied out only when the
    // message succeeds, and any failure leaves 0,0.
    if (SendMessageA(listView, LVM_GETITEMPOSITION, index, buffer.AddressParam())) {
        int32_t xy[2] = {0, 0};
        if (buffer.Read(xy, sizeof xy)) point = {xy[0], xy[1]};
    }
    return point;
}

}  // namespace

IconItemBuffers AllocIconItemBuffers(HWND listView) {
    IconItemBuffers buffers;
    buffers.item = AllocShared(kItemRecordSize, {}, listView, false);
    // The text buffer is requested only when the item buffer was obtained; unless both exist, an
    // empty IconItemBuffers is returned.
    if (buffers.item) buffers.text = AllocShared(kItemTextBufferSize, {}, listView, false);
    if (!buffers.Valid()) return IconItemBuffers();
    return buffers;
}

std::wstring ReadIconItem(int index, const IconItemBuffers& buffers, int* image) {
    if (image) *image = 0;
    HWND listView = DesktopListView();
    if (!listView || !buffers.Valid()) return {};
    // The record in the layout of the list view's process.
    const ProcessWidth width = buffers.item.Width();
    // ItemRequestRecord lays the record out for the width of the list view's process, with the
    // text pointer set to the text buffer's address in that process and room for kItemTextChars
    // characters.
    std::vector<uint8_t> record =
        ItemRequestRecord(width, LVIF_TEXT | LVIF_IMAGE, index,
                          static_cast<uint64_t>(reinterpret_cast<uintptr_t>(buffers.text.Address())), kItemTextChars);
    if (!buffers.item.Write(record.data(), record.size())) return {};
    if (!SendMessageA(listView, LVM_GETITEMA, index, buffers.item.AddressParam())) return {};
    // One zero byte beyond what is read keeps the text terminated; FromAnsiBuffer also stops at
    // kItemTextChars.
    char text[kItemTextChars + 1] = {};
    if (!buffers.text.Read(text, kItemTextChars)) return {};
    // The record is read back only to learn the image index; if that read fails, *image stays 0
    // while the caption is still returned.
    if (buffers.item.Read(record.data(), record.size()) && image) *image = ItemRecordImage(width, record);
    return FromAnsiBuffer(text, kItemTextChars);
}

std::optional<int> IconIndexOfKey(const std::wstring& key) {
    // "i12" gives 12; "i" alone or a key without the leading i gives nothing, and the rest must
    // pass WholeNumberOf.
    if (key.size() < 2 || key[0] != L'i') return std::nullopt;
    return WholeNumberOf(key.substr(1));
}

std::wstring KeyOfIconIndex(int index) { return L"i" + std::to_wstring(index); }

void ReadAllIconsInto(IconMirror& mirror) {
    HWND listView = DesktopListView();
    int count = DesktopItemCount(listView);
    // The mirror is cleared only after items exist and buffers were obtained, so an empty or
    // unreachable list view leaves the old entries in place.
    if (count <= 0) return;
    IconItemBuffers buffers = AllocIconItemBuffers(listView);
    if (!buffers.Valid()) return;
    mirror.Clear();
    mirror.SetSorted(false);
    for (int index = 0; index < count; ++index) {
        int image = 0;
        std::wstring caption = ReadIconItem(index, buffers, &image);
        IconEntry entry;
        entry.key = KeyOfIconIndex(index);
        entry.text = IconIdentity(caption);
        entry.tag = caption;
        entry.tooltip = caption;
        entry.iconIndex = std::to_wstring(image);
        entry.realName = caption;
        mirror.Add(std::move(entry));
    }
    // The item buffers are replaced with empty ones before positions are read, since
    // UpdateIconPositions obtains its own point buffer here.
    buffers = IconItemBuffers();
    UpdateIconPositions(mirror, std::nullopt, false);
}

void UpdateIconPositions(IconMirror& mirror, std::optional<int> index, bool copyToRestore,
                         const SharedBuffer* pointBuffer) {
    HWND listView = DesktopListView();
    SharedBuffer ownBuffer;
    // A caller's buffer is used only when it holds at least a point; ReconcileMirror passes its
    // item buffer this way.
    if (!pointBuffer || pointBuffer->Size() < kPointBufferSize) {
        ownBuffer = AllocShared(kPointBufferSize, {}, listView, false);
        pointBuffer = &ownBuffer;
    }
    if (!pointBuffer->Valid()) return;
    auto update = [&](size_t position) {
        std::optional<int> icon = IconIndexOfKey(mirror.At(position).key);
        // Entries whose key names no index are skipped.
        if (!icon) return;
        std::wstring current = IconPositionText(ReadPosition(listView, *icon, *pointBuffer));
        mirror.Modify(position, [&](IconEntry& entry) {
            entry.currentXY = current;
            if (copyToRestore) entry.restoreXY = current;
        });
    };
    if (index) {
        if (std::optional<size_t> position = mirror.FindKey(KeyOfIconIndex(*index))) update(*position);
    } else {
        for (size_t position = 0; position < mirror.Count(); ++position) update(position);
    }
}

void ApplyIconPositions(const IconMirror& mirror, bool useRestore) {
    const DesktopViewWindows& windows = TheDesktopViewWindows();
    SharedBuffer point = AllocShared(kPointBufferSize, "0", windows.desktopListView, false);
    if (!point) return;
    // While the list view has the auto-arrange style, the desktop view is sent the command that
    // turns it off (the NT or the 9x one by IsWindowsNT), so the placed icons are not arranged
    // again.
    if (GetWindowLongPtrW(windows.desktopListView, GWL_STYLE) & LVS_AUTOARRANGE)
        SendMessageA(windows.desktopView, WM_COMMAND, IsWindowsNT() ? kAutoArrangeOffNT : kAutoArrangeOff9x, 0);
    for (const IconEntry& entry : mirror.Entries()) {
        // One shared point buffer is rewritten for each entry; entries with an unreadable position
        // or key are passed over.
        std::optional<POINT> target = ParseIconPosition(useRestore ? entry.restoreXY : entry.currentXY);
        std::optional<int> icon = IconIndexOfKey(entry.key);
        if (!target || !icon) continue;
        int32_t xy[2] = {target->x, target->y};
        if (point.Write(xy, sizeof xy))
            SendMessageA(windows.desktopListView, LVM_SETITEMPOSITION32, *icon, point.AddressParam());
    }
}

std::optional<POINT> ParseIconPosition(const std::wstring& text) {
    // Only the first ';' splits, so "10;20;30" hands "20;30" to WholeNumberOf for y.
    size_t separator = text.find(L';');
    if (separator == std::wstring::npos) return std::nullopt;
    std::optional<int> x = WholeNumberOf(text.substr(0, separator));
    std::optional<int> y = WholeNumberOf(text.substr(separator + 1));
    if (!x || !y) return std::nullopt;
    return POINT{*x, *y};
}

std::wstring IconPositionText(POINT point) { return std::to_wstring(point.x) + L";" + std::to_wstring(point.y); }
