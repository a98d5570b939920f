#include "Hotkeys.h"

#include "BooleanText.h"

#include "EngineLocations.h"
#include "FailureReport.h"
#include "NumberText.h"
#include "Registry.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr FailureSite kDispatchSite{L"Msghook_Message", ModuleKind::Form, L"frmSettings"};

std::wstring DesktopSetting(const std::wstring& setting, int desktop, const std::wstring& fallback) {
    Registry registry;
    return registry.ValueRead(HKEY_CURRENT_USER, DesktopSettingKey(CurrentEngineLocations(), setting),
                              std::to_wstring(desktop), fallback, REG_SZ);
}

bool IsDesktopNumber(int desktop) { return desktop >= 0 && desktop < kDesktopLimit; }

constexpr int kShiftModifier = 2;  // position of SHIFT in the modifier table
constexpr UINT kDefaultPinModifiers = MOD_ALT | MOD_SHIFT;
constexpr UINT kDefaultPinKey = 'P';

int MoveHotkeyId(int desktop) { return kFirstMoveHotkeyId + desktop; }

}  // namespace

DesktopHotkeys::DesktopHotkeys(HotkeyCommands commands)
    : commands_(std::move(commands)),
      tables_(::FillHotkeyTables()),
      messageHook_([this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
          OnHookedMessage(message, wParam, lParam, result);
      }) {}

DesktopHotkeys::~DesktopHotkeys() {
    ReleaseAll();
    ReleasePinHotkey(nullptr);
}

void DesktopHotkeys::FillHotkeyTables() { tables_ = ::FillHotkeyTables(); }

void DesktopHotkeys::RegisterDesktopHotkey(HWND mainWindow, int desktop) {
    if (!IsDesktopNumber(desktop)) return;
    // A second registration without a release in between would leave an atom behind.
    ReleaseDesktopHotkey(mainWindow, desktop);
    try {
        if (!BooleanOfText(DesktopSetting(L"hasHotkey", desktop, L"0"))) return;
        Registration& slot = registrations_[desktop];
        slot.id = GlobalAddAtomW((L"V" + std::to_wstring(desktop)).c_str());
        slot.window = mainWindow;
        if (slot.id == 0) return;
        HotkeyChoice choice = ParseHotkeySetting(DesktopSetting(L"Hotkey", desktop, L""));
        if (!IsInTables(choice)) return;
        const UINT modifiers = tables_.modifierFlags[choice.modifier];
        const UINT key = tables_.keys[choice.key].virtualKey;
        RegisterHotKey(mainWindow, slot.id, modifiers, key);
        // With SHIFT added it sends the window in front there; SHIFT alone has no such twin.
        if (choice.modifier != kShiftModifier)
            slot.moveRegistered = RegisterHotKey(mainWindow, MoveHotkeyId(desktop), modifiers | MOD_SHIFT, key) != FALSE;
    } catch (...) {
        // A malformed setting leaves the desktop without a hotkey; nothing is reported.
    }
}

void DesktopHotkeys::ReleaseDesktopHotkey(HWND mainWindow, int desktop) {
    if (!IsDesktopNumber(desktop)) return;
    Registration& slot = registrations_[desktop];
    if (slot.id == 0) return;
    // The hotkey belongs to the window it was registered for.
    UnregisterHotKey(slot.window ? slot.window : mainWindow, slot.id);
    if (slot.moveRegistered) UnregisterHotKey(slot.window ? slot.window : mainWindow, MoveHotkeyId(desktop));
    GlobalDeleteAtom(slot.id);
    slot = {};
}

void DesktopHotkeys::RegisterPinHotkey(HWND mainWindow) {
    ReleasePinHotkey(mainWindow);
    try {
        const std::wstring stored =
            Registry().ValueRead(HKEY_CURRENT_USER, CurrentEngineLocations().appKey, L"PinHotkey", L"", REG_SZ);
        UINT modifiers = kDefaultPinModifiers;
        UINT key = kDefaultPinKey;
        if (!stored.empty()) {
            HotkeyChoice choice = ParseHotkeySetting(stored);
            if (!IsInTables(choice)) return;
            modifiers = tables_.modifierFlags[choice.modifier];
            key = tables_.keys[choice.key].virtualKey;
        }
        if (RegisterHotKey(mainWindow, kPinHotkeyId, modifiers, key)) pinWindow_ = mainWindow;
    } catch (...) {
        // A malformed setting leaves the program without a pin hotkey; nothing is reported.
    }
}

void DesktopHotkeys::ReleasePinHotkey(HWND) {
    if (!pinWindow_) return;
    // The hotkey belongs to the window it was registered for.
    UnregisterHotKey(pinWindow_, kPinHotkeyId);
    pinWindow_ = nullptr;
}

bool DesktopHotkeys::HasMoveHotkey(int desktop) const {
    return IsDesktopNumber(desktop) && registrations_[desktop].moveRegistered;
}

void DesktopHotkeys::ReleaseAll() {
    for (int desktop = 0; desktop < kDesktopLimit; ++desktop) ReleaseDesktopHotkey(nullptr, desktop);
}

void DesktopHotkeys::HookHotkeyMessages(HWND mainWindow) {
    if (messageHook_.HwndHook(mainWindow)) messageHook_.Message(WM_HOTKEY, true);
}

ATOM DesktopHotkeys::HotkeyId(int desktop) const { return IsDesktopNumber(desktop) ? registrations_[desktop].id : 0; }

void DesktopHotkeys::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    RunReported(kDispatchSite, [&] {
        const int count = std::min<int>(TheDesktopModel().desktopCount, kDesktopLimit);
        for (int desktop = 0; desktop < count; ++desktop) {
            // 0 is no identifier: a WM_HOTKEY with id 0 must not switch to every desktop
            // that has no hotkey.
            const ATOM id = registrations_[desktop].id;
            if (id != 0 && wParam == id && commands_.switchTo) commands_.switchTo(static_cast<int16_t>(desktop));
            if (registrations_[desktop].moveRegistered && wParam == static_cast<WPARAM>(MoveHotkeyId(desktop)) &&
                commands_.moveWindowInFrontTo)
                commands_.moveWindowInFrontTo(static_cast<int16_t>(desktop));
        }
        if (pinWindow_ && wParam == static_cast<WPARAM>(kPinHotkeyId) && commands_.togglePinOfWindowInFront)
            commands_.togglePinOfWindowInFront();
        messageHook_.InvokeWindowProc(message, wParam, lParam);
    });
}
