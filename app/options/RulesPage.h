#pragma once
// The options dialog's window-rules page: the list of rules in the order they are tried,
// and the editor of one rule below it (program, window class, title text, desktop or
// every desktop, switch to it). Add, Change, Remove, Move up and Move down write the
// whole list at once, as every other page writes its settings, and tell the running
// tray, which applies the new rules to the next window that appears. A rule without a
// program, or with a folder in the program's name, is refused with a note on the page.
#include "OptionsHost.h"
#include "OptionsPage.h"
#include "WindowRule.h"

#include <commctrl.h>

#include <string>
#include <vector>

class RulesPage {
public:
    RulesPage(OptionsPage& page, OptionsHost& host) : page_(page), host_(host) {}

    void ApplyTexts();
    // The stored rules into the list; the desktops, with their names, into the editor.
    void Load();
    // Moved to a monitor of another scale (the dialog has rescaled the controls and their
    // fonts): the list's columns in the widths of that scale.
    void FollowDpi(UINT dpi);
    // The desktops' entries again (a name may have changed meanwhile).
    void FillDesktops();
    // The page's own commands; false for any other control.
    bool OnCommand(WORD id, WORD code, int chosenDesktop);
    // The list's notifications; false for any other control.
    bool OnNotify(const NMHDR& header);
    // "Always on this desktop": the windows of window's program go to desktop from now on.
    // A rule for the program alone (no class, no title) takes the new desktop; else a new
    // rule is added at the end.
    void KeepProgramOn(HWND window, int desktop);

    const std::vector<WindowRule>& Rules() const { return rules_; }

private:
    // The rule the editor shows; false (with the note saying why) when it cannot be stored.
    bool EditedRule(WindowRule& rule) const;
    void ShowInEditor(const WindowRule& rule);
    void Add(int chosenDesktop);
    void Change();
    void Remove();
    void Move(int step);
    // Writes the rules, tells the tray, and shows the list with item selected.
    void Store(int selected);
    void ShowList(int selected);
    int Selected() const;
    void EnableButtons();
    void ShowNote(const std::wstring& text) const;
    std::wstring DesktopText(const WindowRule& rule) const;

    OptionsPage& page_;
    OptionsHost& host_;
    std::vector<WindowRule> rules_;
    std::wstring skippedNote_;  // the stored rules that cannot be read, named
};
