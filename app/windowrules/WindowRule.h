#pragma once
// A window rule: the windows of one program (its executable's file name, any letter case),
// optionally only those of one window class or whose title contains a text, go to one
// desktop or are pinned to every desktop. With "switch to it" the desktop is entered as
// the window goes there, so the window stays in sight.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WindowRule {
    std::wstring program;        // "notepad.exe": a file name, no folder
    std::wstring windowClass;    // empty: any class; else the class name, any letter case
    std::wstring titleContains;  // empty: any title; else a text the title contains, any letter case
    bool pinned = false;         // on every desktop; desktop is then not used
    int16_t desktop = 0;         // 0 … 1023, as stored (the user sees desktop + 1)
    bool switchToIt = false;

    bool operator==(const WindowRule&) const = default;
};

// A window as a rule sees it.
struct RuledWindow {
    std::wstring program;  // the file name of its process's executable
    std::wstring windowClass;
    std::wstring title;
};

bool RuleMatches(const WindowRule& rule, const RuledWindow& window);
// The first rule that matches the window, in the order the rules are kept.
std::optional<WindowRule> FirstMatchingRule(const std::vector<WindowRule>& rules, const RuledWindow& window);
// The desktop a rule sends its windows to when desktopCount desktops exist: a desktop that
// no longer exists is the main desktop, 0.
int16_t RuleDesktop(const WindowRule& rule, int32_t desktopCount);
// A program name a rule can hold: a file name without a folder, not empty.
bool IsProgramFileName(const std::wstring& text);
