#pragma once
// Start of the program: settings, the installation key, store folder 0 and a backup of
// the desktop files, then the main form. The steps that belong to other parts (the
// splash screen, the language layer, the help, the main form) are done by the parts the
// program hands to Main.
#include <windows.h>

#include <cstdint>
#include <string>

// The splash screen: shown modeless at start when the setting "ShowSplash" is not "0".
class SplashScreen {
public:
    virtual void ShowAtStart() = 0;

protected:
    ~SplashScreen() = default;
};

// The program's help: created at start before the main form, told its file when the
// main form loads, shown from the tray menu, released by the program's end step.
class ProgramHelp {
public:
    virtual void Create() = 0;
    virtual void SetHelpFile(const std::wstring& path) = 0;
    virtual void ShowContents(HWND owner) = 0;
    virtual void Release() = 0;

protected:
    ~ProgramHelp() = default;
};

// The start-up steps of the language layer and the main form.
class StartupSteps {
public:
    // Initialises the language layer.
    virtual void InitLanguage() = 0;
    // Lets the language dialog run in its start-up mode (shown only when its setting is on).
    // False when the program is to end there, before it starts (its end was asked for
    // while the dialog was up): nothing of the start after it is done.
    virtual bool RunLanguageDialogAtStart() = 0;
    // Loads the main form, whose first switch goes from desktopInPlace (the desktop whose
    // files are in the desktop folder) to desktop 0; returns when the form is unloaded and
    // the program is to end.
    virtual void RunMainForm(int16_t desktopInPlace) = 0;

protected:
    ~StartupSteps() = default;
};

// The whole start: splash (when "ShowSplash" is not "0"), "UseIcons", language, language
// dialog (the start ends there when the program's end was asked for meanwhile),
// EnsureInstallationKey, the help object, RecoverFromAbnormalEnd, PrepareDesktopStore,
// then the main form until it unloads. A failure is reported for "Main" and ends the start.
void Main(StartupSteps& steps, SplashScreen& splash, ProgramHelp& help);
void EnsureInstallationKey();
// A journal left behind means the previous run did not end normally (and its watchdog
// may have died with it): every window it names that still belongs to its process is
// shown, and every pinned window it names that still belongs to its process is pinned
// again. Returns the desktop whose files that run left in the desktop folder; 0 when
// there is no journal or it does not say.
int16_t RecoverFromAbnormalEnd();
// Store folder 0, and a backup of desktop 0's small files when they are the ones in the
// desktop folder (desktopInPlace is 0).
void PrepareDesktopStore(int16_t desktopInPlace = 0);
// The end step run right before the main form unloads: no system error box for a fault
// while the common controls tear down, and the help object is released.
void ProgramEndStep(ProgramHelp& help);
