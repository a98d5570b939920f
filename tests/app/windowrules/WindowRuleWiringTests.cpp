// The window rules wired into the composition root, in the test process: rules that cannot
// be read are named once in a balloon, in the language chosen, and the others still apply
// to a helper program's new window.
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "LanguageStrings.h"
#include "MessageBoxRecorder.h"
#include "PlexorApp.h"
#include "PumpUntil.h"
#include "WindowOwnerProcess.h"
#include "WindowRuleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passes every record on to the shell and keeps the balloons among them.
class BalloonRecordingShell final : public ShellNotifyIcon {
public:
    // One balloon, kept as the shell was asked to show it.
    struct Balloon {
        std::string title, text;
    };
    // Forwards first, so the real tray sees every record and the system's answer is returned. Only
    // a modify with NIF_INFO and non-empty text counts as a balloon, so a record with empty
    // balloon text is not kept.
    BOOL NotifyIcon(DWORD message, NOTIFYICONDATAA& record) override {
        const BOOL answer = TheSystemShellNotifyIcon().NotifyIcon(message, record);
        if (message == NIM_MODIFY && (record.uFlags & NIF_INFO) && record.szInfo[0])
            balloons.push_back({record.szInfoTitle, record.szInfo});
        return answer;
    }
    // Texts of the balloons with exactly this title, in the order they were shown; empty when none
    // match.
    std::vector<std::string> TextsTitled(const std::string& title) const {
        std::vector<std::string> texts;
        for (const Balloon& balloon : balloons)
            if (balloon.title == title) texts.push_back(balloon.text);
        return texts;
    }
    std::vector<Balloon> balloons;
};

// The balloon fields are char, so expected texts are converted to the ANSI code page. Two bytes
// per wide character plus one leaves room for double-byte code pages. The resize keeps only the
// bytes written, and since the input length is given, no terminator is counted.
std::string Ansi(const std::wstring& text) {
    std::string bytes(text.size() * 2 + 1, '\0');
    bytes.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                                         bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

TEST(WindowRuleWiring, RulesThatCannotBeReadAreNamedOnceInABalloonAndTheOthersStillApply) {
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    InitLanguageRuntime();
    SetLanguage(Language::GermanAustria);
    // Three desktops, so index 2 in a rule names an existing desktop.
    places.SetAppValue(L"Desktop", L"Count", L"3");
    const std::wstring appKey = places.Locations().appKey;
    // A count of 5 makes Rules\0 to Rules\4 the rules to read.
    SetRuleValue(appKey, L"", L"Count", L"5");
    SetRuleValue(appKey, L"0", L"Program", kHelperProgram);
    SetRuleValue(appKey, L"0", L"Desktop", L"abc");  // no number
    // A program given with a folder makes this rule unreadable.
    SetRuleValue(appKey, L"1", L"Program", L"C:\\Tools\\engine_window_owner.exe");  // a folder
    SetRuleValue(appKey, L"1", L"Desktop", L"1");
    SetRuleValue(appKey, L"2", L"Program", kHelperProgram);
    SetRuleValue(appKey, L"2", L"Desktop", L"2");
    // This rule has a good program and desktop but is still unreadable because of this value.
    SetRuleValue(appKey, L"2", L"SwitchTo", L"vielleicht");  // no yes/no
    // Rules\3 is missing.
    SetRuleValue(appKey, L"4", L"Program", kHelperProgram);
    // Rule 4 is the one readable rule: desktop index 1, the second desktop.
    SetRuleValue(appKey, L"4", L"Desktop", L"1");

    BalloonRecordingShell shell;
    {
        PlexorApp app(shell);
        MainForm& form = app.StartTray();
        WindowOwnerProcess started({L"titled:Neues Fenster"});
        ASSERT_TRUE(started.Started());
        const HWND window = started.Window(1);
        ASSERT_TRUE(PumpUntil([&] { return !IsShown(window); })) << "the one good rule sends it to desktop 2";
        // Entering desktop index 1 shows the window the rule sent there.
        form.RequestSwitch(1);
        EXPECT_TRUE(IsShown(window));
        form.RequestSwitch(0);
        EXPECT_FALSE(IsShown(window));

        const std::vector<std::string> told = shell.TextsTitled(Ansi(L"Fensterregeln"));
        // Counted by title, so one entry proves the report was not repeated at the two switches.
        ASSERT_EQ(told.size(), 1u) << "said once, not at every switch";
        // The unreadable rules are listed in key order, each with its program text when it has
        // one; Rules\3 has no values, so it is listed by name alone.
        EXPECT_EQ(told[0], Ansi(L"Diese Fensterregeln lassen sich nicht lesen und werden übersprungen; die anderen "
                                L"gelten:\nRules\\0 (engine_window_owner.exe)\n"
                                L"Rules\\1 (C:\\Tools\\engine_window_owner.exe)\n"
                                L"Rules\\2 (engine_window_owner.exe)\nRules\\3"));
        app.EndTray();
    }
    // Puts the shared desktop count back to one, so the three desktops of this test do not carry
    // into later tests.
    TheDesktopModel().desktopCount = 1;
}

}  // namespace
