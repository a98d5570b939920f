// Window rules in Plexor.exe run as its own process: helper programs' windows that appear
// while Plexor runs go to the desktop their rule names (or stay on every desktop), and
// are there when the user enters that desktop, also after Plexor was killed and started
// again. Windows there before Plexor started stay where they are.
#include "HiddenWindowsJournal.h"
#include "PlexorProcess.h"
#include "PumpUntil.h"
#include "WindowOwnerProcess.h"
#include "WindowRuleTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct RulesRun {
    explicit RulesRun(const wchar_t* prefix, int desktops = 4)
        : name(prefix + std::to_wstring(GetCurrentProcessId())), copy(name), profile(name, desktops) {}
    std::wstring name;
    ProgramCopy copy;
    ProgramProfile profile;
};

// The desktop the journal lists the window for; -1 when it lists it pinned; nothing when absent.
std::optional<int> JournalledDesktop(const std::wstring& storeRoot, HWND window) {
    const std::optional<HiddenWindowsJournal> journal = ReadHiddenWindowsJournal(storeRoot);
    if (!journal) return std::nullopt;
    for (const JournalWindow& entry : journal->windows)
        if (entry.window.hwnd == window) return entry.desktop;
    for (const RecordedWindow& pinned : journal->pinned)
        if (pinned.hwnd == window) return -1;
    return std::nullopt;
}

TEST(WindowRuleJourney, ARuleSendsANewlyStartedProgramsWindowToDesktop3WhereItAppearsWhenTheUserGoesThere) {
    RulesRun run(L"PlexorRules");
    ASSERT_TRUE(run.copy.Copied());
    WriteWindowRules(run.profile.AppKey(), {RuleToDesktop(2)});

    // A window of the same program there before Plexor starts stays where it is.
    WindowOwnerProcess before({L"titled:Open before"});
    ASSERT_TRUE(before.Started());
    RunningProgram plexor(run.copy);
    ASSERT_TRUE(plexor.Loaded());

    WindowOwnerProcess started({L"titled:Started later"});
    ASSERT_TRUE(started.Started());
    const HWND window = started.Window(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(window); })) << "the rule hides it on desktop 1";
    EXPECT_EQ(JournalledDesktop(run.profile.StoreRoot(), window), 2) << "journalled for desktop 3";
    EXPECT_TRUE(IsShown(before.Window(1)));

    plexor.SwitchTo(2);
    EXPECT_TRUE(IsShown(window)) << "desktop 3 shows it";
    EXPECT_FALSE(IsShown(before.Window(1)));
    plexor.SwitchTo(0);
    EXPECT_FALSE(IsShown(window));
    EXPECT_TRUE(IsShown(before.Window(1)));
    // Shown again by the switch, the window is not decided anew: it stays on desktop 3.
    plexor.SwitchTo(2);
    plexor.SwitchTo(1);
    EXPECT_FALSE(IsShown(window));
    EXPECT_EQ(JournalledDesktop(run.profile.StoreRoot(), window), 2);
    plexor.SwitchTo(0);
}

TEST(WindowRuleJourney, AfterPlexorDiedTheRulesWindowComesBackThroughTheJournalAndTheRuleStillApplies) {
    RulesRun run(L"PlexorRulesKill");
    ASSERT_TRUE(run.copy.Copied());
    WriteWindowRules(run.profile.AppKey(), {RuleToDesktop(2)});
    std::optional<RunningProgram> plexor(std::in_place, run.copy);
    ASSERT_TRUE(plexor->Loaded());
    WindowOwnerProcess started({L"titled:Survivor"});
    ASSERT_TRUE(started.Started());
    const HWND window = started.Window(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(window); }));

    // Power lost: the watchdog, which would bring every hidden window back, stops first,
    // so only the journal knows the window.
    LosePower(*plexor);
    plexor.reset();
    EXPECT_FALSE(IsShown(window)) << "nobody brought it back";
    plexor.emplace(run.copy);
    ASSERT_TRUE(plexor->Loaded());
    // The start after an abnormal end brings every journalled window back to the main
    // desktop; a window there at start is no new window, so the rule leaves it there.
    ASSERT_TRUE(PumpUntil([&] { return IsShown(window); })) << "the journal brought it back";
    plexor->SwitchTo(2);
    EXPECT_FALSE(IsShown(window));
    plexor->SwitchTo(0);
    EXPECT_TRUE(IsShown(window));

    WindowOwnerProcess next({L"titled:Started after the restart"});
    ASSERT_TRUE(next.Started());
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(next.Window(1)); })) << "the rule applies after the restart";
    plexor->SwitchTo(2);
    EXPECT_TRUE(IsShown(next.Window(1)));
    plexor->SwitchTo(0);
}

TEST(WindowRuleJourney, APinnedRuleKeepsTheWindowOnEveryDesktopAndTheTitleNarrowsWhichWindowsARuleTakes) {
    RulesRun run(L"PlexorRulesPin");
    ASSERT_TRUE(run.copy.Copied());
    WindowRule pinned = RuleToDesktop(0, L"everywhere");
    pinned.pinned = true;
    WindowRule report = RuleToDesktop(3, L"REPORT");
    report.windowClass = L"hexaplaneenginetestwindow";
    WindowRule otherClass = RuleToDesktop(2);
    otherClass.windowClass = L"Notepad";
    WriteWindowRules(run.profile.AppKey(), {pinned, report, otherClass});
    RunningProgram plexor(run.copy);
    ASSERT_TRUE(plexor.Loaded());

    WindowOwnerProcess started({L"titled:Clock everywhere", L"titled:Monthly report", L"titled:Letter"});
    ASSERT_TRUE(started.Started());
    const HWND clock = started.Window(1);
    const HWND monthly = started.Window(2);
    const HWND letter = started.Window(3);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(monthly); }));
    ASSERT_TRUE(PumpUntil([&] { return JournalledDesktop(run.profile.StoreRoot(), clock) == -1; }));
    EXPECT_EQ(JournalledDesktop(run.profile.StoreRoot(), monthly), 3);
    EXPECT_TRUE(IsShown(letter)) << "no rule matches it: it stays on the desktop it appeared on";

    for (int desktop : {1, 2, 3, 0}) {
        plexor.SwitchTo(desktop);
        EXPECT_TRUE(IsShown(clock)) << "desktop " << desktop + 1;
        EXPECT_EQ(IsShown(monthly), desktop == 3) << "desktop " << desktop + 1;
        EXPECT_EQ(IsShown(letter), desktop == 0) << "desktop " << desktop + 1;
    }
}

TEST(WindowRuleJourney, WithSwitchToItTheDesktopOfTheRuleIsEnteredAndARemovedDesktopMeansTheMainDesktop) {
    RulesRun run(L"PlexorRulesFollow", 3);
    ASSERT_TRUE(run.copy.Copied());
    WindowRule follow = RuleToDesktop(1, L"Follow");
    follow.switchToIt = true;
    WindowRule gone = RuleToDesktop(7, L"Gone");  // desktop 8 does not exist (any more)
    WriteWindowRules(run.profile.AppKey(), {follow, gone});
    RunningProgram plexor(run.copy);
    ASSERT_TRUE(plexor.Loaded());
    plexor.SwitchTo(2);

    WindowOwnerProcess started({L"titled:Gone desktop"});
    ASSERT_TRUE(started.Started());
    const HWND gonesWindow = started.Window(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(gonesWindow); })) << "it goes to desktop 1";
    EXPECT_EQ(JournalledDesktop(run.profile.StoreRoot(), gonesWindow), 0);

    WindowOwnerProcess followed({L"titled:Follow me"});
    ASSERT_TRUE(followed.Started());
    const HWND window = followed.Window(1);
    // The journal names the desktop entered before the windows move: the window follows.
    ASSERT_TRUE(PumpUntil([&] { return DesktopOnScreen(run.profile) == 1; }))
        << "Plexor goes to desktop 2 with the window; on desktop " << DesktopOnScreen(run.profile) + 1
        << ", the window " << (IsShown(window) ? "shown" : "hidden") << " and journalled for desktop "
        << JournalledDesktop(run.profile.StoreRoot(), window).value_or(-1) + 1;
    EXPECT_TRUE(PumpUntil([&] { return IsShown(window); })) << "the window is there on desktop 2";
    // The rule's switch may still be running (its last steps come after the windows show):
    // the menu command then waits for it and runs right after.
    plexor.SwitchTo(0);
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(window) && IsShown(gonesWindow); }))
        << "desktop 1 shows the window of the removed desktop's rule and not the followed one";
}

}  // namespace
