/*
 * Ties the program's parts together around one main form. Run passes this object, the splash and
 * the help wiring to Main. StartTray builds icons, front tracking, window rules, hotkeys, the exit
 * dialog and the form in that order; EndTray unloads the options dialog and destroys them in
 * reverse. The same object also answers the exit prompt, the outside end request, remote commands
 * and window-rule callbacks. The watchdog starts when the tray is ready or at the first hide
 * request, and is started anew whenever its process ends during the loop.
 */
#include "PlexorApp.h"

#include "AppError.h"
#include "DamagedSettings.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "HiddenWindowsJournal.h"
#include "SystemText.h"
#include "LanguageDialog.h"
#include "LanguageStrings.h"
#include "WindowRuleSettings.h"

namespace {
constexpr FailureSite kWatchdogSite{L"StartWatchdog", ModuleKind::Module, L"Main_mod"};
constexpr FailureSite kCommandSite{L"CarryOutCommand", ModuleKind::Module, L"Main_mod"};
constexpr int kSkippedRulesText = 160;   // "These window rules cannot be read and are skipped:"
constexpr int kSkippedRulesTitle = 161;  // "Window rules"
}  // namespace

PlexorApp::PlexorApp(ShellNotifyIcon& shell, AboutActions& aboutActions) : shell_(shell), about_(aboutActions) {}

PlexorApp::~PlexorApp() { EndTray(); }

void PlexorApp::Run() { Main(*this, splash_, help_); }

void PlexorApp::Run(std::function<void(MainForm&)> user) {
    // user_ is set only for this run: RunMainForm hands the form to it instead of running the
    // message loop. It is cleared afterwards.
    user_ = std::move(user);
    Main(*this, splash_, help_);
    user_ = nullptr;
}

void PlexorApp::InitLanguage() { InitLanguageRuntime(); }

bool PlexorApp::RunLanguageDialogAtStart() {
    // Found before the language dialog writes its choice and anything else a setting
    // anew, and told in the language chosen there.
    const std::vector<std::wstring> damaged =
        DamagedSettingsFound(CurrentEngineLocations().appKey, CurrentEngineLocations().installationKeyParent);
    // A cancelled dialog, or an end request that arrived while the dialog was open, stops the
    // start before the damaged settings are reported.
    if (!LanguageDialog(CurrentEngineLocations().appKey + L"\\MultiLang").ShowDialog(true) || endRequested_)
        return false;
    ReportDamagedSettings(damaged);
    // Checked again, because an end request may arrive while the report runs.
    return !endRequested_;
}

// Only marks the end. The listener posts CarryOutRequestedEnd on its own, and the start, the
// switch outcome and the commands read this flag.
void PlexorApp::EndRequested() { endRequested_ = true; }

void PlexorApp::CarryOutRequestedEnd() {
    // Before the form has loaded, nothing is hidden yet. The request then only leaves
    // endRequested_ set, which RunMainForm checks.
    if (form_ && form_->IsLoaded()) ExitShowingEveryWindow();
}

MainForm& PlexorApp::StartTray(int16_t desktopInPlace) {
    // A second call tears down the earlier tray first, so each part exists only once.
    EndTray();
    icons_.emplace();
    front_.emplace(cloaking_);
    // Before the first switch: the windows there at start are left where they are.
    StoredWindowRules stored = ReadWindowRules(CurrentEngineLocations().appKey);
    // Only the readable rules go to the engine. The skipped names wait in stored until the form
    // has loaded, because their balloon needs the tray.
    rules_.emplace(std::move(stored.rules), systemWindows_, static_cast<WindowRuleHost&>(*this));
    // A hotkey reaches the form's switch request (or its commands for the window in
    // front); the hotkeys watch the form's window only once the form has loaded.
    hotkeys_.emplace(HotkeyCommands{.switchTo =
                                        [this](int16_t desktop) {
                                            // Each callback checks form_: the hotkeys exist before
                                            // form_ is emplaced and still exist after EndTray has
                                            // reset it.
                                            if (form_) form_->RequestSwitch(desktop);
                                        },
                                    .moveWindowInFrontTo =
                                        [this](int16_t desktop) {
                                            if (form_) form_->MoveWindowInFrontTo(desktop);
                                        },
                                    .togglePinOfWindowInFront =
                                        [this] {
                                            if (form_) form_->TogglePinOfWindowInFront();
                                        },
                                    .switchToNeighbour =
                                        [this](int step) {
                                            if (form_) form_->RequestNeighbourDesktop(step);
                                        }});
    // The casts pick which of this object's interfaces the exit dialog and the form are given.
    exitDialog_.emplace(static_cast<ExitDialogHost&>(*this));
    // Built last, from references to the parts above, so those parts must outlive it. EndTray
    // resets it before them.
    form_.emplace(MainFormParts{.shell = shell_,
                                .hotkeys = *hotkeys_,
                                .icons = *icons_,
                                .options = options_,
                                .help = help_,
                                .about = about_,
                                .exit = static_cast<ExitPrompt&>(*this),
                                .front = *front_,
                                .windows = systemWindows_,
                                .ready = static_cast<TrayReadyListener&>(*this)});
    form_->Load(desktopInPlace);
    // Told after Load so the tray exists. Nothing shows when nothing was skipped or there is no
    // tray.
    TellSkippedRules(stored.skipped);
    return *form_;
}

void PlexorApp::TrayReady() { StartWatchdogReported(); }

void PlexorApp::RequestHide(HWND window) {
    // A hide that comes before the tray has reported ready starts the watchdog first.
    if (!watchdog_) StartWatchdogReported();
    hiding_.RequestHide(window);
}

void PlexorApp::StartWatchdogReported() {
    // Each call replaces the earlier watchdog. A failure to start is reported only once per
    // PlexorApp; later failures stay silent.
    watchdog_.emplace(StartWatchdog(CurrentEngineLocations().storeRoot));
    if (watchdog_->Running() || watchdogFailureReported_) return;
    watchdogFailureReported_ = true;
    const DWORD error = watchdog_->StartError();
    ShowFailureReport(AppError(static_cast<long>(error), ProgramName(), SystemErrorText(error)), kWatchdogSite);
}

void PlexorApp::EndTray() {
    options_.Unload();
    form_.reset();
    exitDialog_.reset();
    hotkeys_.reset();
    rules_.reset();
    front_.reset();
    icons_.reset();
    watchdog_.reset();
}

void PlexorApp::RunMainForm(int16_t desktopInPlace) {
    // Asked to end while the start was still under way: nothing is hidden yet.
    if (endRequested_) return;
    MainForm& form = StartTray(desktopInPlace);
    if (user_)
        user_(form);
    else
        RunMessageLoop(form);
    // Reached whether the loop ended by the form unloading or by WM_QUIT.
    EndTray();
}

void PlexorApp::RunMessageLoop(MainForm& form) {
    MSG message;
    while (form.IsLoaded()) {
        // The watchdog's process is waited for beside the messages, on this thread.
        HANDLE watched = watchdog_ && watchdog_->Running() ? watchdog_->Process() : nullptr;
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(watched ? 1 : 0, watched ? &watched : nullptr, INFINITE, QS_ALLINPUT,
                                        MWMO_INPUTAVAILABLE);
        if (watched && woken == WAIT_OBJECT_0) {
            // Killed or crashed: the program would be unwatched from here on.
            StartWatchdogReported();
            continue;
        }
        // IsLoaded is checked before each message, so a message that unloads the form stops the
        // loop before the next one is taken.
        while (form.IsLoaded() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // A quit request from elsewhere ends the program as the exit would.
                form.Unload();
                return;
            }
            // A message the options dialog takes is not dispatched again.
            if (!options_.TranslateDialogMessage(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            // Called after each message, so a waiting end runs between messages, not inside one.
            form.RunWaitingEnd();
        }
    }
}

void PlexorApp::ExitWhenIdle(std::function<void()> exit) {
    // Without a form the exit runs at once; with a form, the form chooses when it runs.
    if (form_)
        form_->EndWhenIdle(std::move(exit));
    else
        exit();
}

// This method, UnloadMainForm and Show use form_ and exitDialog_ without checking them, so they
// may only be called while the tray is started.
void PlexorApp::SwitchToMainDesktop() { form_->SwitchToMainDesktop(); }

// The options dialog is the one other form that may be loaded.
void PlexorApp::UnloadOtherForms() { options_.Unload(); }

void PlexorApp::ExitingNormally() {
    // Nothing is hidden any more: the next start has nothing to recover.
    RemoveHiddenWindowsJournal(CurrentEngineLocations().storeRoot);
    if (watchdog_) watchdog_->ExitNormally();
}

void PlexorApp::RunProgramEndStep() { ProgramEndStep(help_); }

void PlexorApp::UnloadMainForm() { form_->Unload(); }

void PlexorApp::Show() { exitDialog_->Show(); }

void PlexorApp::ExitShowingEveryWindow() { exitDialog_->ExitWith(ExitChoice::MoveAllToMainDesktop); }

void PlexorApp::RebuildDesktopEntries() {
    if (!form_) return;
    form_->RebuildDesktopEntries(false);
    // A name typed for the desktop on screen shows in the tray's tip at once.
    form_->ShowDesktopInTray();
}

void PlexorApp::ShowDesktopInTray() {
    if (form_) form_->ShowDesktopInTray();
}

void PlexorApp::MinimizeToTray(HWND dialog) {
    if (form_ && form_->Tray()) form_->Tray()->MinimizeAnimated(dialog);
}

HWND PlexorApp::MainWindow() const { return form_ ? form_->Window() : nullptr; }

IDispatch* PlexorApp::DesktopPicture(int desktop) const { return form_ ? form_->DesktopPicture(desktop) : nullptr; }

void PlexorApp::StoreDesktopPicture(int desktop, IDispatch* picture) {
    if (form_) form_->StoreDesktopPicture(desktop, picture);
}

// False before the hotkeys exist and after EndTray.
bool PlexorApp::HotkeyTaken(const HotkeySlot& slot) const { return hotkeys_ && hotkeys_->Refused(slot); }

CommandOutcome PlexorApp::SwitchOutcome(int16_t target) const {
    if (endRequested_ || !form_ || !form_->IsLoaded()) return CommandOutcome::NotRunning;
    // Waiting behind the switch under way, it runs as soon as that one is done.
    if (form_->Busy()) return CommandOutcome::Done;
    // A form that is not busy and did not reach the target means the switch was refused. For
    // example, a request for desktop 2 while the model still shows 0 gives PasswordRefused.
    return TheDesktopModel().currentDesktop == target ? CommandOutcome::Done : CommandOutcome::PasswordRefused;
}

CommandOutcome PlexorApp::CarryOut(const RemoteCommand& command) {
    // The outcome stays NotRunning whenever the lambda returns early.
    CommandOutcome outcome = CommandOutcome::NotRunning;
    RunReported(kCommandSite, [&] {
        if (endRequested_ || !form_ || !form_->IsLoaded()) return;
        const int count = TheDesktopModel().desktopCount;
        const bool named = command.verb == CommandVerb::Switch || command.verb == CommandVerb::Move;
        // Only Switch and Move carry a desktop. It is zero-based here (the command line's 3
        // arrives as 2), so the valid values run from 0 to count - 1.
        if (named && (command.desktop < 0 || command.desktop >= count)) {
            outcome = CommandOutcome::NoSuchDesktop;
            return;
        }
        // Whether a window is in front is read once, before the command, for Move and Pin.
        const bool front = front_ && front_->Current().has_value();
        switch (command.verb) {
        case CommandVerb::Switch:
            form_->RequestSwitch(static_cast<int16_t>(command.desktop));
            outcome = SwitchOutcome(static_cast<int16_t>(command.desktop));
            break;
        case CommandVerb::Next:
        case CommandVerb::Previous:
            // RequestNeighbourDesktop returns the desktop it asked for, and the outcome is checked
            // against that desktop.
            outcome = SwitchOutcome(form_->RequestNeighbourDesktop(command.verb == CommandVerb::Next ? 1 : -1));
            break;
        case CommandVerb::Move:
            if (front) form_->MoveWindowInFrontTo(static_cast<int16_t>(command.desktop));
            outcome = front ? CommandOutcome::Done : CommandOutcome::NoWindowInFront;
            break;
        case CommandVerb::Pin:
            if (front) form_->TogglePinOfWindowInFront();
            outcome = front ? CommandOutcome::Done : CommandOutcome::NoWindowInFront;
            break;
        case CommandVerb::Exit:
            // The outcome stays NotRunning.
            break;  // "/exit" has its own request
        }
    });
    return outcome;
}

void PlexorApp::WindowRulesChanged() {
    // Before StartTray or after EndTray there is no engine to update, and the next StartTray reads
    // the rules itself.
    if (!rules_) return;
    StoredWindowRules stored = ReadWindowRules(CurrentEngineLocations().appKey);
    // On a change, the skipped names are not told again.
    rules_->SetRules(std::move(stored.rules));
}

// Rules wait while there is no form or the form has not settled.
bool PlexorApp::RulesMustWait() const { return !form_ || !form_->Settled(); }

void PlexorApp::SwitchForRule(int16_t desktop) {
    if (form_) form_->RequestSwitch(desktop);
}

void PlexorApp::TellWindowsThatCannotMove() {
    if (form_) form_->TellWindowsThatCannotMove();
}

void PlexorApp::TellSkippedRules(const std::vector<std::wstring>& skipped) {
    if (skipped.empty() || !form_ || !form_->Tray()) return;
    std::wstring text = LanguageText(kSkippedRulesText);
    // Each skipped name goes on its own line below the heading text.
    for (const std::wstring& name : skipped) text += L"\n" + name;
    form_->Tray()->ShowBalloon(text, LanguageText(kSkippedRulesTitle), NIIF_WARNING);
}
