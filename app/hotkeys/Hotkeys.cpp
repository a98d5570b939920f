/*
 * DesktopHotkeys registers the program's hotkeys on the main window and dispatches WM_HOTKEY. A
 * desktop's switch hotkey uses a global atom as its id, its move hotkey a computed id, and the pin
 * and neighbour hotkeys fixed ids. Each registration remembers its window and whether the system
 * refused it. Each register call releases first, so registering again replaces the old hotkey. The
 * message hook passes its messages to OnHookedMessage, which matches wParam against the live ids.
 */
#include "Hotkeys.h"

#include "BooleanText.h"

#include "EngineLocations.h"
#include "FailureReport.h"
#include "HotkeyCombinations.h"
#include "HotkeySettings.h"
#include "NumberText.h"
#include "Registry.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr FailureSite kDispatchSite{L"Msghook_Message", ModuleKind::Form, L"frmSettings"};

// Reads value "n" under the setting's key, or the fallback when it is missing.
std::wstring DesktopSetting(const std::wstring& setting, int desktop, const std::wstring& fallback) {
    Registry registry;
    return registry.ValueRead(HKEY_CURRENT_USER, DesktopSettingKey(CurrentEngineLocations(), setting),
                              std::to_wstring(desktop), fallback, REG_SZ);
}

bool IsDesktopNumber(int desktop) { return desktop >= 0 && desktop < kDesktopLimit; }

// A registration the system refuses because the combination is held elsewhere.
bool RegisterOrRefused(HWND window, int id, const SystemHotkey& combination, bool& refused) {
    // Only a combination already registered elsewhere counts as refused; any other failure leaves
    // refused false, so RefusedHotkeys lists only those.
    if (RegisterHotKey(window, id, combination.modifiers, combination.virtualKey)) return true;
    refused = GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED;
    return false;
}

// Consecutive ids from kFirstMoveHotkeyId, one per desktop.
int MoveHotkeyId(int desktop) { return kFirstMoveHotkeyId + desktop; }

struct NeighbourHotkey {
    int step;
    int id;
    const wchar_t* value;
};

// step is passed to switchToNeighbour: +1 for the next desktop, -1 for the previous.
constexpr NeighbourHotkey kNeighbourHotkeys[] = {
    {1, kNextDesktopHotkeyId, kNextDesktopHotkeyValue},
    {-1, kPreviousDesktopHotkeyId, kPreviousDesktopHotkeyValue},
};

}  // namespace

DesktopHotkeys::DesktopHotkeys(HotkeyCommands commands)
    : commands_(std::move(commands)),
      tables_(::FillHotkeyTables()),
      messageHook_([this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
          OnHookedMessage(message, wParam, lParam, result);
      }) {}

DesktopHotkeys::~DesktopHotkeys() {
    // Passing nullptr is enough, because each release uses the window stored at registration.
    ReleaseAll();
    ReleasePinHotkey(nullptr);
    ReleaseNeighbourHotkeys(nullptr);
}

void DesktopHotkeys::FillHotkeyTables() { tables_ = ::FillHotkeyTables(); }

void DesktopHotkeys::SettleStoredHotkeys(int desktopCount) { ::SettleStoredHotkeys(desktopCount); }

void DesktopHotkeys::RegisterDesktopHotkey(HWND mainWindow, int desktop) {
    if (!IsDesktopNumber(desktop)) return;
    // A second registration without a release in between would leave an atom behind.
    ReleaseDesktopHotkey(mainWindow, desktop);
    // Reset by the release above, so the id and refused flags belong to this registration only.
    Registration& slot = registrations_[desktop];
    slot.window = mainWindow;
    try {
        if (BooleanOfText(DesktopSetting(L"hasHotkey", desktop, L"0"))) {
            // The atom named "V" plus the number serves as the hotkey id. It stays in slot.id even
            // when registration fails, so the release deletes it.
            slot.id = GlobalAddAtomW((L"V" + std::to_wstring(desktop)).c_str());
            const std::optional<SystemHotkey> combination =
                DesktopHotkeyOf(DesktopSetting(L"Hotkey", desktop, L""), tables_);
            // An atom of 0 or a combination outside the tables registers nothing and does not
            // count as refused.
            if (slot.id != 0 && combination) RegisterOrRefused(mainWindow, slot.id, *combination, slot.switchRefused);
        }
    } catch (...) {
        // A malformed setting leaves the desktop without a hotkey; nothing is reported.
    }
    try {
        // Kept apart from the switch hotkey, so a damaged switch setting does not cost the desktop
        // its move hotkey.
        if (BooleanOfText(DesktopSetting(kHasMoveHotkeySetting, desktop, L"0"))) {
            const std::optional<SystemHotkey> combination =
                CombinedHotkeyOf(DesktopSetting(kMoveHotkeySetting, desktop, L""), tables_);
            if (combination)
                slot.moveRegistered =
                    RegisterOrRefused(mainWindow, MoveHotkeyId(desktop), *combination, slot.moveRefused);
        }
    } catch (...) {
        // Likewise for the move hotkey.
    }
}

void DesktopHotkeys::ReleaseDesktopHotkey(HWND mainWindow, int desktop) {
    if (!IsDesktopNumber(desktop)) return;
    Registration& slot = registrations_[desktop];
    // The hotkey belongs to the window it was registered for.
    HWND window = slot.window ? slot.window : mainWindow;
    // The move id is computed, not stored, so moveRegistered tells whether there is one to
    // unregister; the switch id is 0 when no atom was made.
    if (slot.moveRegistered) UnregisterHotKey(window, MoveHotkeyId(desktop));
    if (slot.id != 0) {
        UnregisterHotKey(window, slot.id);
        GlobalDeleteAtom(slot.id);
    }
    // Clears id, window and all flags, so dispatch ignores this desktop afterwards.
    slot = {};
}

void DesktopHotkeys::RegisterPinHotkey(HWND mainWindow) {
    ReleasePinHotkey(mainWindow);
    // Cleared first, so a refusal from an earlier registration does not remain after a success or
    // an empty setting.
    pinRefused_ = false;
    try {
        const std::optional<SystemHotkey> combination = CombinedHotkeyOf(
            Registry().ValueRead(HKEY_CURRENT_USER, CurrentEngineLocations().appKey, kPinHotkeyValue, L"", REG_SZ),
            tables_);
        // pinWindow_ is set only on success; release and dispatch test it.
        if (combination && RegisterOrRefused(mainWindow, kPinHotkeyId, *combination, pinRefused_))
            pinWindow_ = mainWindow;
    } catch (...) {
        // A damaged setting leaves the program without a pin hotkey; nothing is reported.
    }
}

void DesktopHotkeys::ReleasePinHotkey(HWND) {
    // Nothing to release unless a registration succeeded.
    if (!pinWindow_) return;
    // The hotkey belongs to the window it was registered for.
    UnregisterHotKey(pinWindow_, kPinHotkeyId);
    pinWindow_ = nullptr;
}

void DesktopHotkeys::RegisterNeighbourHotkeys(HWND mainWindow) {
    ReleaseNeighbourHotkeys(mainWindow);
    for (const NeighbourHotkey& hotkey : kNeighbourHotkeys) {
        NeighbourRegistration& registration = neighbours_[NeighbourIndex(hotkey.step)];
        registration.refused = false;
        try {
            const std::optional<SystemHotkey> combination = CombinedHotkeyOf(
                Registry().ValueRead(HKEY_CURRENT_USER, CurrentEngineLocations().appKey, hotkey.value, L"", REG_SZ),
                tables_);
            // registration.window marks success, as pinWindow_ does for the pin hotkey.
            if (combination && RegisterOrRefused(mainWindow, hotkey.id, *combination, registration.refused))
                registration.window = mainWindow;
        } catch (...) {
            // A damaged setting leaves the program without that hotkey; nothing is reported.
        }
    }
}

void DesktopHotkeys::ReleaseNeighbourHotkeys(HWND) {
    for (const NeighbourHotkey& hotkey : kNeighbourHotkeys) {
        NeighbourRegistration& registration = neighbours_[NeighbourIndex(hotkey.step)];
        // The hotkey belongs to the window it was registered for.
        if (registration.window) UnregisterHotKey(registration.window, hotkey.id);
        registration.window = nullptr;
    }
}

bool DesktopHotkeys::HasMoveHotkey(int desktop) const {
    // False for a number outside 0 … kDesktopLimit − 1.
    return IsDesktopNumber(desktop) && registrations_[desktop].moveRegistered;
}

void DesktopHotkeys::ReleaseAll() {
    // Every possible desktop, not just the current count, so slots of desktops removed since then
    // are freed too.
    for (int desktop = 0; desktop < kDesktopLimit; ++desktop) ReleaseDesktopHotkey(nullptr, desktop);
}

void DesktopHotkeys::HookHotkeyMessages(HWND mainWindow) {
    // WM_HOTKEY is asked for only when hooking the window succeeded.
    if (messageHook_.HwndHook(mainWindow)) messageHook_.Message(WM_HOTKEY, true);
}

std::vector<HotkeySlot> DesktopHotkeys::RefusedHotkeys() const {
    // Order: desktops ascending, each switch before its move hotkey, then pin, next and previous.
    std::vector<HotkeySlot> refused;
    for (int desktop = 0; desktop < kDesktopLimit; ++desktop) {
        if (registrations_[desktop].switchRefused) refused.push_back({HotkeyKind::Switch, desktop});
        if (registrations_[desktop].moveRefused) refused.push_back({HotkeyKind::Move, desktop});
    }
    if (pinRefused_) refused.push_back({HotkeyKind::Pin, 0});
    if (neighbours_[NeighbourIndex(1)].refused) refused.push_back({HotkeyKind::Next, 0});
    if (neighbours_[NeighbourIndex(-1)].refused) refused.push_back({HotkeyKind::Previous, 0});
    return refused;
}

bool DesktopHotkeys::Refused(const HotkeySlot& slot) const {
    switch (slot.kind) {
    case HotkeyKind::Switch: return IsDesktopNumber(slot.desktop) && registrations_[slot.desktop].switchRefused;
    case HotkeyKind::Move: return IsDesktopNumber(slot.desktop) && registrations_[slot.desktop].moveRefused;
    case HotkeyKind::Pin: return pinRefused_;
    case HotkeyKind::Next: return neighbours_[NeighbourIndex(1)].refused;
    case HotkeyKind::Previous: return neighbours_[NeighbourIndex(-1)].refused;
    }
    // Reached only for a kind value outside the enum.
    return false;
}

// 0 for a number out of range, as for a desktop without a switch hotkey.
ATOM DesktopHotkeys::HotkeyId(int desktop) const { return IsDesktopNumber(desktop) ? registrations_[desktop].id : 0; }

void DesktopHotkeys::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    RunReported(kDispatchSite, [&] {
        // Only desktops the model has now, capped at the number of slots.
        const int count = std::min<int>(TheDesktopModel().desktopCount, kDesktopLimit);
        for (int desktop = 0; desktop < count; ++desktop) {
            // 0 is no identifier: a WM_HOTKEY with id 0 must not switch to every desktop
            // that has no hotkey.
            const ATOM id = registrations_[desktop].id;
            // E.g. the atom of desktop 2 in wParam calls switchTo(2).
            if (id != 0 && wParam == id && commands_.switchTo) commands_.switchTo(static_cast<int16_t>(desktop));
            if (registrations_[desktop].moveRegistered && wParam == static_cast<WPARAM>(MoveHotkeyId(desktop)) &&
                commands_.moveWindowInFrontTo)
                commands_.moveWindowInFrontTo(static_cast<int16_t>(desktop));
        }
        // A pin hotkey that was refused or never set has no pinWindow_ and is ignored.
        if (pinWindow_ && wParam == static_cast<WPARAM>(kPinHotkeyId) && commands_.togglePinOfWindowInFront)
            commands_.togglePinOfWindowInFront();
        for (const NeighbourHotkey& hotkey : kNeighbourHotkeys) {
            if (neighbours_[NeighbourIndex(hotkey.step)].window && wParam == static_cast<WPARAM>(hotkey.id) &&
                commands_.switchToNeighbour)
                commands_.switchToNeighbour(hotkey.step);
        }
        // Each message then goes on to the window's own procedure, whether or not it matched a
        // hotkey.
        messageHook_.InvokeWindowProc(message, wParam, lParam);
    });
}
