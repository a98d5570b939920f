#pragma once
// What the options dialog's tests share: a host that records what the dialog asks of the
// tray and, like the tray, registers the stored hotkeys on every rebuild (for a window of
// the test), and a fixture that opens the dialog over throwaway engine places with four
// desktops, desktop 0 current, and drives it as a user does.
#include "ControlLibraryUnderTest.h"
#include "DesktopModel.h"
#include "DialogDriver.h"
#include "EngineTestPlaces.h"
#include "HotkeyTestWindow.h"
#include "Hotkeys.h"
#include "LanguageStrings.h"
#include "MessageBoxRecorder.h"
#include "OptionsForm.h"
#include "OptionsIds.h"
#include "WindowStandIns.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

class RecordingOptionsHost final : public OptionsHost {
public:
    void RebuildDesktopEntries() override {
        ++rebuilds;
        for (int desktop = 0; desktop < kDesktopLimit; ++desktop) hotkeys.ReleaseDesktopHotkey(window.Handle(), desktop);
        for (int desktop = 0; desktop < TheDesktopModel().desktopCount; ++desktop)
            hotkeys.RegisterDesktopHotkey(window.Handle(), desktop);
        hotkeys.RegisterPinHotkey(window.Handle());
    }
    void MinimizeToTray(HWND dialog) override {
        minimized.push_back(dialog);
        ShowWindow(dialog, SW_HIDE);
    }
    HWND MainWindow() const override { return nullptr; }
    IDispatch* DesktopPicture(int desktop) const override {
        auto found = pictures.find(desktop);
        return found == pictures.end() ? nullptr : found->second.Get();
    }
    void StoreDesktopPicture(int desktop, IDispatch* picture) override { pictures[desktop] = picture; }
    bool HotkeyTaken(const HotkeySlot& slot) const override { return hotkeys.Refused(slot); }
    const WindowCloaking& Cloaking() const override { return cloaking; }
    void ShowDesktopInTray() override { ++trayShowings; }
    void WindowRulesChanged() override { ++ruleChanges; }

    int rebuilds = 0;
    int trayShowings = 0;
    int ruleChanges = 0;
    std::vector<HWND> minimized;
    std::map<int, ComPtr<IDispatch>> pictures;
    HotkeyTestWindow window;
    DesktopHotkeys hotkeys{{.switchTo = [](int16_t) {}, .moveWindowInFrontTo = [](int16_t) {},
                            .togglePinOfWindowInFront = [] {}, .switchToNeighbour = [](int) {}}};
    CloakedWindowsStandIn cloaking;
};

inline void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class OptionsFormTest : public testing::Test {
protected:
    void SetUp() override {
        // The dialog creates its controls by their registered class names.
        ASSERT_TRUE(LoadRegisteredProgramControls());
        InitLanguageRuntime();
        SetLanguage(Language::GermanAustria);
        DesktopModel& model = TheDesktopModel();
        model.desktopCount = 4;
        model.currentDesktop = 0;
        model.installationKey = L"{OPTIONSTEST}";
        form_.Show(nullptr);
        Pump();
        ASSERT_TRUE(form_.IsOpen());
    }

    HWND Dialog() const { return form_.Dialog(); }
    HWND Item(int id) const { return GetDlgItem(Dialog(), id); }
    HWND PageItem(int page, int id) const { return GetDlgItem(form_.Page(page), id); }

    // As a user picks an entry of a drop-down list.
    void Choose(HWND combo, int position) {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    void ChooseDesktop(int desktop) { Choose(Item(IDC_DESKTOPS), desktop); }
    void Click(HWND dialog, int id) { ClickButton(dialog, id); }
    // As a user clicks tab position (1 = the first) of the tab strip with the mouse.
    void ClickTab(int position) {
        HWND tabs = FindWindowExW(form_.TabStrip()->Window(), nullptr, WC_TABCONTROLW, nullptr);
        ASSERT_NE(tabs, nullptr) << "the tab strip has no tab window";
        RECT item{};
        ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(position - 1), reinterpret_cast<LPARAM>(&item)));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(tabs, WM_LBUTTONUP, 0, at);
        Pump();
    }
    void Type(HWND edit, const std::wstring& text) {
        for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
    }
    // The entry watch runs every tenth of a second.
    bool CloseEnabledAfterWatch() {
        const DWORD until = GetTickCount() + 400;
        while (GetTickCount() < until) {
            Pump();
            Sleep(20);
        }
        return IsWindowEnabled(Item(IDC_CLOSE)) != FALSE;
    }
    // The password page enables and disables the close button as the user types.
    bool CloseEnabled() const { return IsWindowEnabled(Item(IDC_CLOSE)) != FALSE; }
    std::wstring PasswordValue(const wchar_t* which, int desktop) const {
        return ReadUserValue(places_.Locations().installationKeyParent + L"{OPTIONSTEST}\\" + which,
                             std::to_wstring(desktop));
    }

    MessageBoxRecorder boxes_;
    EngineTestPlaces places_;
    RecordingOptionsHost host_;
    OptionsForm form_{host_};
};
