#pragma once
// frmExit: the only way to end the program from its menu. Modeless and topmost, it asks
// what becomes of the programs hidden on other desktops, brings the user back to desktop 0,
// does what was chosen and ends the program through its host.
#include "DialogBase.h"
#include "LanguageRuntime.h"
#include "ScopedHandle.h"

#include <windows.h>

#include <functional>
#include <memory>

// What the exit dialog needs from the program around it.
class ExitDialogHost {
public:
    // Runs the exit now, or once the switch, change of the desktop count or icon rebuild
    // under way has returned: an exit inside one of them (from one of its message pumps)
    // would show every window and then have them hidden again by what is under way.
    virtual void ExitWhenIdle(std::function<void()> exit) = 0;
    // The switch to desktop 0 without a password prompt (frmSettings.SwitchToMainDesktop).
    virtual void SwitchToMainDesktop() = 0;
    // Unloads every loaded form except frmSettings and this dialog, which unloads itself.
    virtual void UnloadOtherForms() = 0;
    // Every window has been shown or closed and none of them is still hidden: the
    // program's end is the normal one (the journal goes, the watchdog may end quietly).
    // Called last, after UnloadMainForm.
    virtual void ExitingNormally() = 0;
    // The program's end step (ProgramEndStep with the program's help).
    virtual void RunProgramEndStep() = 0;
    // Unloads frmSettings; the program then ends. Must not destroy this dialog's object
    // before the dialog's confirm handler has returned.
    virtual void UnloadMainForm() = 0;

protected:
    ~ExitDialogHost() = default;
};

// The two choices, in list order.
enum class ExitChoice { MoveAllToMainDesktop = 0, CloseAllNotOnMainDesktop = 1 };

class ExitDialog : private DialogBase {
public:
    explicit ExitDialog(ExitDialogHost& host);
    ~ExitDialog() override;

    // Loads the dialog when it is not loaded and shows it modeless.
    void Show();
    // Unloads the dialog; nothing else changes.
    void Unload();
    bool IsLoaded() const { return Dialog() != nullptr; }
    HWND Window() const { return Dialog(); }
    // The exit of choice, as if it had been confirmed in the dialog (loaded or not).
    void ExitWith(ExitChoice choice);

private:
    bool OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDialogGone() override;
    void OnDpiChanged(UINT dpi) override;
    void ShowPicture(UINT dpi);

    // The default button: does the chosen exit and ends the program, once nothing else
    // is under way.
    void ExitWithChoice();
    void CarryOutExit(LRESULT choice);
    void ApplyTexts();
    void FillOptions();
    void OnLanguageChanged(long languageId);

    ExitDialogHost& host_;
    HWND tooltip_ = nullptr;
    GdiObject optionsFont_;
    ScopedIcon picture_;
    std::unique_ptr<langruntime::RuntimeSupport> languageSupport_;
};
