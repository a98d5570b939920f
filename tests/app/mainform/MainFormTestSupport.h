#pragma once
// What the main form's tests share: the screenshot library registered in the test
// prefix, hotkeys and desktop icons that record what the form asks of them, and a wait
// for a condition that another process or a window message brings about.
#include "MainFormParts.h"
#include "PumpUntil.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Registers Vantor.dll from the test program's folder (machine-wide, as creation by
// class name needs under Wine). Once per process; false when that failed.
bool RegisterScreenShotLibrary();

// Records "register 2", "release 0", "register pin", "release pin", "hook" in call order
// (filling the tables, settling the stored hotkeys and the hotkeys of the next and the
// previous desktop are not recorded); the system
// refuses none of them.
class RecordingHotkeys final : public HotkeyControl {
public:
    void FillHotkeyTables() override {}
    void SettleStoredHotkeys(int) override {}
    std::vector<HotkeySlot> RefusedHotkeys() const override { return {}; }
    void RegisterDesktopHotkey(HWND, int desktop) override { calls.push_back(L"register " + std::to_wstring(desktop)); }
    void ReleaseDesktopHotkey(HWND, int desktop) override { calls.push_back(L"release " + std::to_wstring(desktop)); }
    void RegisterPinHotkey(HWND) override { calls.push_back(L"register pin"); }
    void ReleasePinHotkey(HWND) override { calls.push_back(L"release pin"); }
    void RegisterNeighbourHotkeys(HWND) override {}
    void ReleaseNeighbourHotkeys(HWND) override {}
    void HookHotkeyMessages(HWND) override { calls.push_back(L"hook"); }
    std::vector<std::wstring> calls;
};

// Desktop icons without a desktop to tweak: no hook (its message is 0); the layouts saved
// and restored are recorded as "save 0", "restore 1". whenSaving runs when a layout is
// saved, inside the switch.
class RecordingIcons final : public DesktopIconControl {
public:
    UINT SetUpIconTweaking(HWND, HWND) override { return 0; }
    void ReleaseIconTweaking() override {}
    void LocateDesktopWindows() override {}
    void ReadAllDesktopIcons() override {}
    void SaveIconLayout(int16_t desktop) override {
        layouts.push_back(L"save " + std::to_wstring(desktop));
        if (whenSaving) whenSaving(desktop);
    }
    void RestoreIconLayout(int16_t desktop) override { layouts.push_back(L"restore " + std::to_wstring(desktop)); }
    void IconHookReport(WPARAM, LPARAM, bool&, LRESULT&) override {}
    bool RebuildRunning() const override { return rebuilding; }

    std::vector<std::wstring> layouts;
    // Stands for an icon rebuild under way.
    bool rebuilding = false;
    std::function<void(int16_t desktop)> whenSaving;
};

// Counts how often the program was told that the tray icon and the hotkeys are up;
// whenTold runs then, inside the start.
class RecordingReady final : public TrayReadyListener {
public:
    void TrayReady() override {
        ++told;
        if (whenTold) whenTold();
    }
    int told = 0;
    std::function<void()> whenTold;
};

// Counts how often the options dialog was asked for.
class RecordingOptions final : public OptionsDialog {
public:
    void Show(HWND) override { ++shown; }
    int shown = 0;
};

// Counts how often the exit dialog was asked for, and how often the exit without asking.
class RecordingExit final : public ExitPrompt {
public:
    void Show() override { ++shown; }
    void ExitShowingEveryWindow() override { ++exitsShowingEveryWindow; }
    int shown = 0;
    int exitsShowingEveryWindow = 0;
};

