#pragma once
// The composition root of Plexor: it owns every part of the program and hands each part
// the small interfaces it works with.
//
// Run does the engine's start-up steps (Main) with the language layer, the splash screen
// and the help, and then the tray: the desktop icons, the follower of the window in front,
// the hotkeys, the exit dialog and the main form, which runs until it is unloaded. The
// watchdog starts once the form has its tray icon and hotkeys up, and in any case before
// the first window is hidden. Its end asked for from
// outside ("Plexor.exe /exit") is heard from the first moment of the start on, and so are
// the other commands of the command line ("/switch N", "/next", ...), which the running
// tray carries out.
#include "ExitDialog.h"
#include "ExitRequestListener.h"
#include "ForegroundFollower.h"
#include "HelpWiring.h"
#include "Hotkeys.h"
#include "IconLayoutWiring.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "PlexorAboutBox.h"
#include "ShellNotifyIcon.h"
#include "SplashWindow.h"
#include "Startup.h"
#include "Watchdog.h"
#include "WindowCloaking.h"
#include "WindowHiding.h"
#include "WindowRuleFollower.h"

#include <functional>
#include <optional>

class PlexorApp final : private StartupSteps,
                        private ExitDialogHost,
                        private ExitPrompt,
                        private OptionsHost,
                        private ExitRequestHandler,
                        private RemoteCommandCarrier,
                        private WindowRuleHost,
                        private TrayReadyListener,
                        private WindowHiding {
public:
    // shell: the seam the tray icon talks to the notification area through; aboutActions:
    // what the About box starts outside the process (browser, mail, system information).
    explicit PlexorApp(ShellNotifyIcon& shell, AboutActions& aboutActions = ShellAboutActions());
    // Ends the tray if it still runs.
    ~PlexorApp();
    PlexorApp(const PlexorApp&) = delete;
    PlexorApp& operator=(const PlexorApp&) = delete;

    // The program: returns when the main form is unloaded.
    void Run();
    // The program with the user's part given: once the main form has loaded, user runs in
    // place of the message loop; what the form still has loaded afterwards is unloaded.
    void Run(std::function<void(MainForm&)> user);

    // Makes the tray's parts and loads the main form, whose first switch goes from
    // desktopInPlace to desktop 0 (the last start-up step does this and then processes
    // window messages until the form is unloaded).
    MainForm& StartTray(int16_t desktopInPlace = 0);
    // The program's message loop while the main form is loaded: after every message a
    // waiting end runs, and a watchdog that has died is started again.
    void RunMessageLoop(MainForm& form);
    // Lets the tray's parts go, the main form first (it unloads if it still is loaded).
    void EndTray();

    // The tray's parts while the tray runs; nullptr otherwise.
    MainForm* RunningMainForm() { return form_ ? &*form_ : nullptr; }
    const Watchdog* RunningWatchdog() const { return watchdog_ ? &*watchdog_ : nullptr; }
    const DesktopHotkeys* RunningHotkeys() const { return hotkeys_ ? &*hotkeys_ : nullptr; }
    ForegroundFollower* RunningForegroundFollower() { return front_ ? &*front_ : nullptr; }
    WindowRuleFollower* RunningWindowRules() { return rules_ ? &*rules_ : nullptr; }
    const HelpWiring& Help() const { return help_; }
    OptionsForm& Options() { return options_; }

private:
    // The start-up steps of the language layer and the main form.
    void InitLanguage() override;
    bool RunLanguageDialogAtStart() override;
    void RunMainForm(int16_t desktopInPlace) override;

    // The end asked for from outside: before the tray runs, the start ends where it is;
    // once it runs, the program ends as the exit dialog's first choice ends it.
    void EndRequested() override;
    void CarryOutRequestedEnd() override;

    // A command of the command line, carried out as the tray menu or a hotkey does it.
    CommandOutcome CarryOut(const RemoteCommand& command) override;
    CommandOutcome SwitchOutcome(int16_t target) const;

    // Starts the watchdog; the first start that fails is reported, later ones are not.
    void StartWatchdogReported();

    // The exit dialog's host.
    void ExitWhenIdle(std::function<void()> exit) override;
    void SwitchToMainDesktop() override;
    void UnloadOtherForms() override;
    void ExitingNormally() override;
    void RunProgramEndStep() override;
    void UnloadMainForm() override;

    // The main form's exit command, and the exit asked for from outside.
    void Show() override;
    void ExitShowingEveryWindow() override;

    // The options dialog's host: the running tray.
    void RebuildDesktopEntries() override;
    void MinimizeToTray(HWND dialog) override;
    HWND MainWindow() const override;
    IDispatch* DesktopPicture(int desktop) const override;
    void StoreDesktopPicture(int desktop, IDispatch* picture) override;
    bool HotkeyTaken(const HotkeySlot& slot) const override;
    const WindowCloaking& Cloaking() const override { return cloaking_; }
    void ShowDesktopInTray() override;
    void WindowRulesChanged() override;

    // The window rules' host: the running main form.
    bool RulesMustWait() const override;
    void SwitchForRule(int16_t desktop) override;
    void TellWindowsThatCannotMove() override;
    // Names the rules skipped at start, once, in a balloon.
    void TellSkippedRules(const std::vector<std::wstring>& skipped);

    // The tray icon and the hotkeys are up: the watchdog starts now, not before them.
    void TrayReady() override;
    // Every hide of the form goes through here: the watchdog runs before the first window
    // is hidden, whenever that comes.
    void RequestHide(HWND window) override;

    ShellNotifyIcon& shell_;
    // The system's cloaking and hiding of windows, for the switch, the window in front
    // and the options dialog's list of task windows.
    DwmWindowCloaking cloaking_;
    SystemWindowHiding hiding_;
    std::function<void(MainForm&)> user_;
    SplashWindow splash_;
    HelpWiring help_;
    OptionsForm options_{static_cast<OptionsHost&>(*this)};
    PlexorAboutBox about_;
    ExitRequestListener exitRequests_{static_cast<ExitRequestHandler&>(*this),
                                      static_cast<RemoteCommandCarrier&>(*this)};
    bool endRequested_ = false;

    // The tray's parts, in the order they are made.
    std::optional<Watchdog> watchdog_;
    bool watchdogFailureReported_ = false;
    std::optional<IconLayoutWiring> icons_;
    std::optional<ForegroundFollower> front_;
    std::optional<WindowRuleFollower> rules_;
    // The rules hide through this program too: the watchdog runs before their first hide.
    SystemWindows systemWindows_{cloaking_, static_cast<WindowHiding&>(*this)};
    std::optional<DesktopHotkeys> hotkeys_;
    std::optional<ExitDialog> exitDialog_;
    std::optional<MainForm> form_;
};
