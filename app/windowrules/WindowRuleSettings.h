#pragma once
// The window rules in the registry, below the program key (HKEY_CURRENT_USER):
//
//   <AppKey>\Rules        "Count"     the number of rules, decimal text 0 … 256
//   <AppKey>\Rules\<i>    one key per rule, i = 0 … Count − 1, in the order the rules are
//                         tried (the first that matches a window applies):
//       "Program"   the executable's file name ("notepad.exe"), any letter case; required
//       "Class"     a window class the rule is narrowed to; empty or missing: any
//       "Title"     a text the window's title contains, any letter case; empty or missing: any
//       "Desktop"   the desktop, decimal 0 … 1023 (the user sees it as 1 … 1024); a desktop
//                   that no longer exists is the main desktop (0)
//       "Pinned"    "1": the windows stay on every desktop ("Desktop" is then not read)
//       "SwitchTo"  "1": the desktop is entered as the window goes there
// Every value is text (REG_SZ); yes/no values take "1"/"0" or "True"/"False". A rule
// whose values cannot be read so (no program, a folder in the program's name, a desktop
// out of range, a yes/no that is neither, a missing key) is skipped and named; the
// others still apply. A count that is no number of that range counts as no rule.
#include "WindowRule.h"

#include <string>
#include <vector>

inline constexpr int kWindowRuleLimit = 256;

struct StoredWindowRules {
    std::vector<WindowRule> rules;
    // The rules skipped, each by its key and, when known, its program: "Rules\2 (notepad.exe)".
    std::vector<std::wstring> skipped;
};

// The rules below appKey (HKEY_CURRENT_USER). Reading creates no key.
StoredWindowRules ReadWindowRules(const std::wstring& appKey);
// Stores the rules in place of those stored; rule keys beyond the new count go. 0, or
// the error of the first write that failed.
long WriteWindowRules(const std::wstring& appKey, const std::vector<WindowRule>& rules);
