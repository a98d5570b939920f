#pragma once
// How many GDI and USER objects this process holds, to check that repeated work leaves
// nothing behind. Where the system counts them (GetGuiResources) its counts are used;
// Wine does not count, so there the GDI objects are found by walking the process's GDI
// handle table and the USER objects counted are the icons and cursors among its handles.
#include <windows.h>

struct GuiObjectCounts {
    DWORD gdi = 0;
    DWORD user = 0;

    bool operator==(const GuiObjectCounts&) const = default;
};

GuiObjectCounts CurrentGuiObjectCounts();
