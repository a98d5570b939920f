#pragma once
// One hotkey of the program: a desktop's own (switch), a desktop's move hotkey (sends the
// window in front there), or the pin hotkey (desktop unused).
enum class HotkeyKind { Switch, Move, Pin };

struct HotkeySlot {
    HotkeyKind kind = HotkeyKind::Switch;
    int desktop = 0;
    bool operator==(const HotkeySlot&) const = default;
};
