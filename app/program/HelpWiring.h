#pragma once
// The program's one help object as start-up and the main form see it: created by the
// start, told the help file when the main form loads, shown from the tray menu's "Hilfe"
// and released by the program's end step, which closes the viewer window it opened.
#include "CompiledHtmlHelp.h"
#include "Startup.h"

#include <optional>

class HelpWiring final : public ProgramHelp {
public:
    void Create() override;
    void SetHelpFile(const std::wstring& path) override;
    // The contents open without an owner window: the main form is hidden, and a viewer
    // owned by it would have no taskbar button of its own.
    void ShowContents(HWND owner) override;
    void Release() override;

    // The help object while it exists; nullptr before Create and after Release.
    const CompiledHtmlHelp* Object() const { return help_ ? &*help_ : nullptr; }

private:
    CompiledHtmlHelp& Existing();

    std::optional<CompiledHtmlHelp> help_;
};
