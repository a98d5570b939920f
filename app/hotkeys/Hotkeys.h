#pragma once
// The per-desktop hotkeys of the main window: registration under the global atom "V" +
// desktop number, release, and the dispatch of WM_HOTKEY to the switch request of every
// desktop whose identifier matches, after which the message goes on to the window's
// previous procedure. Owned by the main form; releases everything when it goes.
//
// Beside each desktop's hotkey the desktop may have a move hotkey ("hasMoveHotkey",
// "MoveHotkey") that sends the window in front there without switching, and one more
// hotkey, the AppKey value "PinHotkey", pins the window in front to every desktop or takes
// its pin away; "NextDesktopHotkey" and "PreviousDesktopHotkey" ask for the next and the
// previous desktop, wrapping around. Only what the settings name is taken; a key the system refuses (another
// program holds it) is remembered, so the user can be told.
#include "DesktopModel.h"
#include "HotkeyControl.h"
#include "HotkeyTables.h"
#include "Msghook.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>

// Identifiers of the hotkeys that are no desktop's own (a program's range, below the atoms).
inline constexpr int kFirstMoveHotkeyId = 0x4000;  // + desktop
inline constexpr int kPinHotkeyId = 0x3FFF;
inline constexpr int kNextDesktopHotkeyId = 0x3FFE;
inline constexpr int kPreviousDesktopHotkeyId = 0x3FFD;

// What a pressed hotkey asks of the main form.
struct HotkeyCommands {
    // The switch request (RequestSwitch), password check included.
    std::function<void(int16_t desktop)> switchTo;
    // Sends the window in front to the desktop.
    std::function<void(int16_t desktop)> moveWindowInFrontTo;
    // Pins the window in front, or takes its pin away.
    std::function<void()> togglePinOfWindowInFront;
    // The switch request for the next (1) or the previous (−1) desktop.
    std::function<void(int step)> switchToNeighbour;
};

class DesktopHotkeys final : public HotkeyControl {
public:
    explicit DesktopHotkeys(HotkeyCommands commands);
    // Releases every hotkey and atom still held.
    ~DesktopHotkeys();
    DesktopHotkeys(const DesktopHotkeys&) = delete;
    DesktopHotkeys& operator=(const DesktopHotkeys&) = delete;

    void FillHotkeyTables() override;
    void SettleStoredHotkeys(int desktopCount) override;
    const HotkeyTables& Tables() const { return tables_; }

    // Registers the stored hotkey of a desktop for mainWindow. Never raises: a desktop
    // without "hasHotkey", with a malformed "Hotkey", with a modifier position other than
    // the four named ones or a key position outside the table gets no hotkey (a malformed or out-of-table one keeps its atom until released); a
    // combination the system refuses is remembered as refused. Its move hotkey likewise.
    void RegisterDesktopHotkey(HWND mainWindow, int desktop) override;
    // Unregisters a desktop's hotkey and deletes its atom; nothing when it has none. Its
    // move hotkey goes with it.
    void ReleaseDesktopHotkey(HWND mainWindow, int desktop) override;
    // Registers the pin hotkey "PinHotkey" of AppKey; a missing, empty or malformed value
    // or one outside the tables registers nothing.
    void RegisterPinHotkey(HWND mainWindow) override;
    void ReleasePinHotkey(HWND mainWindow) override;
    // Registers "NextDesktopHotkey" and "PreviousDesktopHotkey" of AppKey, each like the pin
    // hotkey; a missing, empty or malformed value registers nothing.
    void RegisterNeighbourHotkeys(HWND mainWindow) override;
    void ReleaseNeighbourHotkeys(HWND mainWindow) override;
    void ReleaseAll();
    // Lets the message hook watch mainWindow for WM_HOTKEY.
    void HookHotkeyMessages(HWND mainWindow) override;
    std::vector<HotkeySlot> RefusedHotkeys() const override;
    // True when the system refused that hotkey at its last registration.
    bool Refused(const HotkeySlot& slot) const;

    // The identifier (global atom) a desktop's hotkey is registered under; 0 when none.
    ATOM HotkeyId(int desktop) const;
    // The desktop's move hotkey is registered (under kFirstMoveHotkeyId + desktop).
    bool HasMoveHotkey(int desktop) const;
    bool HasPinHotkey() const { return pinWindow_ != nullptr; }
    // step 1: the next desktop's hotkey, −1: the previous desktop's.
    bool HasNeighbourHotkey(int step) const { return neighbours_[NeighbourIndex(step)].window != nullptr; }

    // The hook's Message event: the switch request for every desktop whose identifier is
    // wParam (or the move of the window in front, or the pin), then the message goes on
    // to the window's previous procedure.
    void OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    struct Registration {
        ATOM id = 0;
        HWND window = nullptr;
        bool moveRegistered = false;
        bool switchRefused = false;
        bool moveRefused = false;
    };

    // The hotkey of the next (index 0) or the previous (index 1) desktop.
    struct NeighbourRegistration {
        HWND window = nullptr;  // the window it is registered for
        bool refused = false;
    };
    static int NeighbourIndex(int step) { return step > 0 ? 0 : 1; }

    HotkeyCommands commands_;
    HWND pinWindow_ = nullptr;  // the window the pin hotkey is registered for
    bool pinRefused_ = false;
    std::array<NeighbourRegistration, 2> neighbours_{};
    HotkeyTables tables_;
    std::array<Registration, kDesktopLimit> registrations_{};
    msghook::Msghook messageHook_;
};
