#pragma once
// One hotkey of the program: a desktop's own (switch), a desktop's move hotkey (sends the
// window in front there), the pin hotkey, or the hotkey of the next or of the previous
// desktop (desktop unused for these three).
enum class HotkeyKind { Switch, Move, Pin, Next, Previous };

struct HotkeySlot {
    HotkeyKind kind = HotkeyKind::Switch;
    int desktop = 0;
    bool operator==(const HotkeySlot&) const = default;
};
