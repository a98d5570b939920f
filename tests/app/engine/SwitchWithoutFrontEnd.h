#pragma once
// The switch as the engine's own tests and tools run it: there is no main form whose
// window would be kept and no desktop icons part, so no icon layout is kept either.
#include "SwitchDesktop.h"

class NoIconLayouts final : public IconLayoutSaver {
public:
    void SaveIconLayout(int16_t) override {}
};

// The words the program takes from its English string table.
inline const StuckFilesWording kEnglishStuckFilesWording{
    L"These desktop files could not be moved. Each stays with its desktop and follows it as soon as it can be "
    L"moved (close the program that holds it open):",
    L"Desktop "};

// The switch with the given cloaking and hiding of windows.
inline long SwitchWithoutFrontEnd(int16_t from, int16_t to, const SystemWindows& windows) {
    NoIconLayouts layouts;
    return SwitchDesktop(from, to, nullptr, layouts, windows, kEnglishStuckFilesWording);
}

// The switch with the system's cloaking and hiding.
inline long SwitchWithoutFrontEnd(int16_t from, int16_t to) {
    DwmWindowCloaking cloaking;
    SystemWindowHiding hiding;
    return SwitchWithoutFrontEnd(from, to, {cloaking, hiding});
}
