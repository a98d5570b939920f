/*
 * Wires the tray's commands to the main form. The constructor starts the watchdog from the store
 * root and sets up the hotkeys, whose presses switch the loaded main form. The hotkey hooks are
 * passed on to DesktopHotkeys. Add and remove wrap the form in a FormCountHost for the one call.
 * The exit dialog and its host are made on the first ShowExitDialog and then reused.
 */
#include "TrayCommandWiring.h"

#include "DesktopCount.h"
#include "EngineLocations.h"
#include "MainForm.h"

namespace {

// The main form as the add and remove commands see it.
class FormCountHost : public DesktopCountHost {
public:
    // It lives only for one AddDesktop or RemoveDesktop call and holds the form by reference.
    explicit FormCountHost(MainForm& form) : form_(form) {}
    void RebuildDesktopEntries(bool unRegHotKeys) override { form_.RebuildDesktopEntries(unRegHotKeys); }
    void RequestSwitch(int16_t Index) override { form_.RequestSwitch(Index); }
    // The form's picture slots grow when a picture is stored; nothing to resize here.

private:
    MainForm& form_;
};

}  // namespace

// The main form as the exit dialog sees it.
class TrayCommandWiring::ExitHost : public ExitDialogHost {
public:
    // Both are held by reference: the form and the wiring's own watchdog must outlive the dialog
    // that calls through this host.
    ExitHost(MainForm& form, Watchdog& watchdog) : form_(form), watchdog_(watchdog) {}
    void SwitchToMainDesktop() override { form_.SwitchToMainDesktop(); }
    void ExitingNormally() override { watchdog_.ExitNormally(); }
    void UnloadMainForm() override { form_.Unload(); }

private:
    MainForm& form_;
    Watchdog& watchdog_;
};

// A null inner binds inner_ to defaults_, which is declared before it. watchdog_ is built here, so
// StartWatchdog runs before any main form is made from this wiring.
TrayCommandWiring::TrayCommandWiring(MainFormHooks* inner)
    : inner_(inner ? *inner : defaults_),
      watchdog_(StartWatchdog(CurrentEngineLocations().storeRoot)),
      hotkeys_([](int16_t desktop) {
          // The form is looked up at each press; when no main form is loaded, the hotkey does
          // nothing.
          if (MainForm* form = LoadedMainForm()) form->RequestSwitch(desktop);
      }) {}

// The destructor is defined here, where ExitHost is complete, because destroying
// std::unique_ptr<ExitHost> needs the complete type.
TrayCommandWiring::~TrayCommandWiring() = default;

void TrayCommandWiring::FillHotkeyTables() { hotkeys_.FillHotkeyTables(); }

void TrayCommandWiring::RegisterDesktopHotkey(HWND mainWindow, int desktop) {
    hotkeys_.RegisterDesktopHotkey(mainWindow, desktop);
}

void TrayCommandWiring::ReleaseDesktopHotkey(HWND mainWindow, int desktop) {
    hotkeys_.ReleaseDesktopHotkey(mainWindow, desktop);
}

void TrayCommandWiring::HookHotkeyMessages(HWND mainWindow) { hotkeys_.HookHotkeyMessages(mainWindow); }

void TrayCommandWiring::AddNewDesktop(MainForm& form) {
    FormCountHost host(form);
    AddDesktop(host);
}

void TrayCommandWiring::RemoveOldDesktop(MainForm& form) {
    FormCountHost host(form);
    RemoveDesktop(host);
}

void TrayCommandWiring::ShowExitDialog(MainForm& form) {
    // The first call binds host and dialog to the form passed then; later calls show the same
    // dialog even when given another form.
    if (!exitDialog_) {
        exitHost_ = std::make_unique<ExitHost>(form, watchdog_);
        exitDialog_ = std::make_unique<ExitDialog>(*exitHost_);
    }
    exitDialog_->Show();
}
