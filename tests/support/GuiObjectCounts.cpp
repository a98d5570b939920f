#include "GuiObjectCounts.h"

namespace {

// Handles are small table indexes; the table holds at most this many entries.
constexpr ULONG_PTR kHandleTableSize = 0x10000;

DWORD WalkGdiHandles() {
    DWORD count = 0;
    for (ULONG_PTR index = 1; index < kHandleTableSize; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++count;
    return count;
}

DWORD WalkIconHandles() {
    DWORD count = 0;
    for (ULONG_PTR index = 1; index < kHandleTableSize; ++index) {
        ICONINFO info{};
        if (!GetIconInfo(reinterpret_cast<HICON>(index), &info)) continue;
        ++count;
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    return count;
}

}  // namespace

GuiObjectCounts CurrentGuiObjectCounts() {
    GuiObjectCounts counts;
    counts.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    counts.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    // A process with windows always holds GDI objects; none counted means no count.
    if (counts.gdi == 0) {
        counts.user = WalkIconHandles();  // its own bitmaps are gone before the GDI walk
        counts.gdi = WalkGdiHandles();
    }
    return counts;
}
