#include "PlexorApp.h"

#include "EngineLocations.h"
#include "LanguageDialog.h"
#include "LanguageStrings.h"

PlexorApp::PlexorApp(ShellNotifyIcon& shell) : shell_(shell) {}

PlexorApp::~PlexorApp() { EndTray(); }

void PlexorApp::Run() { Main(*this, splash_, help_); }

void PlexorApp::InitLanguage() { InitLanguageRuntime(); }

void PlexorApp::RunLanguageDialogAtStart() {
    LanguageDialog(CurrentEngineLocations().appKey + L"\\MultiLang").ShowDialog(true);
}

MainForm& PlexorApp::StartTray() {
    EndTray();
    watchdog_.emplace(StartWatchdog(CurrentEngineLocations().storeRoot));
    icons_.emplace();
    // A hotkey reaches the form's switch request; the hotkeys watch the form's window
    // only once the form has loaded.
    hotkeys_.emplace([this](int16_t desktop) {
        if (form_) form_->RequestSwitch(desktop);
    });
    exitDialog_.emplace(static_cast<ExitDialogHost&>(*this));
    form_.emplace(MainFormParts{.shell = shell_,
                                .hotkeys = *hotkeys_,
                                .icons = *icons_,
                                .options = options_,
                                .help = help_,
                                .about = about_,
                                .exit = static_cast<ExitPrompt&>(*this)});
    form_->Load();
    return *form_;
}

void PlexorApp::EndTray() {
    form_.reset();
    exitDialog_.reset();
    hotkeys_.reset();
    icons_.reset();
    watchdog_.reset();
}

void PlexorApp::RunMainForm() {
    MainForm& form = StartTray();
    MSG message;
    while (form.IsLoaded()) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // A quit request from elsewhere ends the program as the exit would.
            form.Unload();
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    EndTray();
}

void PlexorApp::SwitchToMainDesktop() { form_->SwitchToMainDesktop(); }

// The options dialog and the About box are not available in this version: no other form
// is ever loaded.
void PlexorApp::UnloadOtherForms() {}

void PlexorApp::ExitingNormally() { watchdog_->ExitNormally(); }

void PlexorApp::RunProgramEndStep() { ProgramEndStep(help_); }

void PlexorApp::UnloadMainForm() { form_->Unload(); }

void PlexorApp::Show() { exitDialog_->Show(); }
