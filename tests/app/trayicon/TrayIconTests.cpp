/*
 * Tests TrayIcon against a RecordingShell that records each NOTIFYICONDATAA record and answers
 * TRUE. The shell major version comes from an injected reader, so each shell generation can be
 * simulated without the real shell. The tests check record sizes, flags, text cutting and ANSI
 * conversion, balloon behaviour, Restore and removal. TrayAnimationTarget is checked separately
 * with fixed rectangles.
 */
#include "RecordingShell.h"
#include "TestWindows.h"
#include "TrayAnimation.h"
#include "TrayIcon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kTrayMessage = WM_APP + 20;
constexpr UINT kIconId = 0x1234;

std::string Ansi(const std::wstring& text) {
    // With -1 the text's terminating NUL is converted too, so size includes it.
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
    // Drops the converted NUL: for L"" size is 1 and the result ends empty.
    result.resize(size - 1);
    return result;
}

// Standard icons loaded with a null instance are shared, so every call returns the same handle and
// records can be compared against them.
HICON FirstIcon() { return LoadIconW(nullptr, IDI_APPLICATION); }
HICON SecondIcon() { return LoadIconW(nullptr, IDI_WARNING); }

class TrayIconTest : public testing::Test {
protected:
    Trace trace;
    TraceWindow window{trace};
    RecordingShell shell;

    // A reader that always reports the given major version.
    TrayIcon::ShellMajorVersionReader Shell(unsigned major) {
        return [major] { return std::optional<unsigned>(major); };
    }
    // A tray on a shell of this major version, its icon added with the tip "Plexor".
    std::unique_ptr<TrayIcon> AddedTray(unsigned major) {
        auto tray = std::make_unique<TrayIcon>(shell, Shell(major));
        tray->InitializeTray(FirstIcon(), L"Plexor");
        tray->AddTrayIcon(window.Handle(), kIconId, kTrayMessage);
        return tray;
    }
    const ShellCall& Last() const { return shell.calls.back(); }
};

}  // namespace

TEST(ShellGeneration, RecordSizesAreThePlatformsOwn) {
    struct Case {
        unsigned major;
        DWORD size;
    } cases[] = {
        {3, NOTIFYICONDATAA_V1_SIZE}, {4, NOTIFYICONDATAA_V1_SIZE}, {5, NOTIFYICONDATAA_V2_SIZE},
        {6, NOTIFYICONDATAA_V3_SIZE}, {10, NOTIFYICONDATAA_V3_SIZE},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordSizeForShell(c.major), c.size) << c.major;
    // The third size ends right after guidItem.
    EXPECT_EQ(NOTIFYICONDATAA_V3_SIZE, offsetof(NOTIFYICONDATAA, guidItem) + sizeof(GUID));
}

TEST(ShellGeneration, Shell32OfThisSystemHasAVersion) {
    std::optional<unsigned> major = Shell32MajorVersion();
    ASSERT_TRUE(major.has_value());
    EXPECT_GE(*major, 4u);
}

TEST_F(TrayIconTest, RecordHandedToTheShellForEachShellGeneration) {
    struct Case {
        unsigned major;
        DWORD size;
        bool balloons;
        // Trace for 0x15: 0x01 | 0x04 | 0x10; the second generation passes on only 0x01.
        DWORD balloonFlags;  // what the shell gets for 0x01 | 0x04 | 0x10
    } cases[] = {
        {4, NOTIFYICONDATAA_V1_SIZE, false, 0},
        {5, NOTIFYICONDATAA_V2_SIZE, true, 0x01},
        {6, NOTIFYICONDATAA_V3_SIZE, true, 0x15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        shell.calls.clear();
        auto tray = AddedTray(c.major);
        // Adding sends NIM_ADD and then NIM_SETVERSION.
        ASSERT_EQ(shell.calls.size(), 2u);
        EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_ADD));
        EXPECT_EQ(shell.calls[1].message, static_cast<DWORD>(NIM_SETVERSION));
        for (const ShellCall& call : shell.calls) {
            const NOTIFYICONDATAA& record = call.record;
            EXPECT_EQ(record.cbSize, c.size);
            EXPECT_EQ(record.hWnd, window.Handle());
            EXPECT_EQ(record.uID, kIconId);
            EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
            EXPECT_EQ(record.uCallbackMessage, kTrayMessage);
            EXPECT_EQ(record.hIcon, FirstIcon());
            EXPECT_EQ(FieldString(record.szTip), "Plexor");
            // Both records carry version 3, whatever the shell generation.
            EXPECT_EQ(record.uVersion, 3u);
            EXPECT_EQ(record.dwState | record.dwStateMask, 0u);
        }
        // Balloons are expected from major 5 on.
        EXPECT_EQ(tray->isBalloonCapable(), c.balloons);

        shell.calls.clear();
        tray->ShowBalloon(L"Viewing Desktop 1", L"Polyplane Aktuell:", 0x01 | 0x04 | 0x10);
        tray->HideBalloon();
        // Without balloons, showing and hiding send nothing and store no text.
        if (!c.balloons) {
            EXPECT_TRUE(shell.calls.empty());
            EXPECT_EQ(tray->BalloonMessage(), L"");
            continue;
        }
        ASSERT_EQ(shell.calls.size(), 3u);
        const NOTIFYICONDATAA& shown = shell.calls[0].record;
        EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(shown.uFlags, static_cast<UINT>(NIF_INFO));
        EXPECT_EQ(shown.dwInfoFlags, c.balloonFlags);
        EXPECT_EQ(FieldString(shown.szInfo), "Viewing Desktop 1");
        EXPECT_EQ(FieldString(shown.szInfoTitle), "Polyplane Aktuell:");

        // Hiding: empty texts first, then the stored tooltip again.
        const NOTIFYICONDATAA& emptied = shell.calls[1].record;
        EXPECT_EQ(emptied.uFlags, static_cast<UINT>(NIF_INFO | NIF_TIP));
        // All three fields are empty only if their concatenation is.
        EXPECT_EQ(FieldString(emptied.szInfo) + FieldString(emptied.szInfoTitle) + FieldString(emptied.szTip), "");
        const NOTIFYICONDATAA& tipBack = shell.calls[2].record;
        EXPECT_EQ(tipBack.uFlags, static_cast<UINT>(NIF_TIP));
        EXPECT_EQ(FieldString(tipBack.szTip), "Plexor");
        // Hiding leaves the stored balloon texts in place.
        EXPECT_EQ(tray->BalloonMessage(), L"Viewing Desktop 1");
        EXPECT_EQ(tray->BalloonTitle(), L"Polyplane Aktuell:");
    }
}

TEST_F(TrayIconTest, EmptyBalloonTextsKeepThePreviousOnes) {
    auto tray = AddedTray(6);
    tray->ShowBalloon(L"first", L"A", 1);
    // An empty title keeps "A", while the message is replaced.
    tray->ShowBalloon(L"second", L"", 1);
    EXPECT_EQ(FieldString(Last().record.szInfoTitle), "A");
    EXPECT_EQ(FieldString(Last().record.szInfo), "second");
    // An empty message keeps "second", while the title becomes "B".
    tray->ShowBalloon(L"", L"B", 1);
    EXPECT_EQ(FieldString(Last().record.szInfoTitle), "B");
    EXPECT_EQ(FieldString(Last().record.szInfo), "second");
}

TEST_F(TrayIconTest, IconWordWithBit40KeepsThePreviousFlagsAndStillUpdatesTexts) {
    auto tray = AddedTray(6);
    tray->ShowBalloon(L"first", L"A", 0x02);
    tray->ShowBalloon(L"second", L"B", 0x41);
    // 0x41 has bit 0x40 set, so the earlier 0x02 is sent again.
    EXPECT_EQ(Last().record.dwInfoFlags, 0x02u);
    EXPECT_EQ(FieldString(Last().record.szInfo), "second");
    EXPECT_EQ(FieldString(Last().record.szInfoTitle), "B");
}

TEST_F(TrayIconTest, TipAndIconChangeTheIconInTheTrayOnly) {
    TrayIcon tray(shell, Shell(6));
    // Before the add nothing goes to the shell; the stored values are used by the add.
    tray.Tip(L"before the add");
    tray.Icon(SecondIcon());
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_EQ(tray.Tip(), L"before the add");
    EXPECT_EQ(tray.Icon(), SecondIcon());

    tray.AddTrayIcon(window.Handle(), kIconId, kTrayMessage);
    EXPECT_EQ(FieldString(shell.calls[0].record.szTip), "before the add");
    EXPECT_EQ(shell.calls[0].record.hIcon, SecondIcon());

    shell.calls.clear();
    tray.Tip(L"Polyplane: Viewing Desktop 3");
    tray.Icon(FirstIcon());
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(shell.calls[0].record.uFlags, static_cast<UINT>(NIF_TIP));
    EXPECT_EQ(FieldString(shell.calls[0].record.szTip), "Polyplane: Viewing Desktop 3");
    EXPECT_EQ(shell.calls[1].record.uFlags, static_cast<UINT>(NIF_ICON));
    EXPECT_EQ(shell.calls[1].record.hIcon, FirstIcon());

    // Adding again while in the tray changes the icon instead.
    shell.calls.clear();
    // A second add while the icon is shown sends one NIM_MODIFY instead of a new NIM_ADD.
    tray.AddTrayIcon(window.Handle(), kIconId, kTrayMessage);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_MODIFY));
}

TEST_F(TrayIconTest, TextsAreCutToTheirFieldsAndAlwaysTerminated) {
    const std::wstring longText(300, L'x');
    struct Case {
        unsigned major;
        size_t tipSent;  // the oldest shell reads only 64 characters of the tooltip field
    } cases[] = {{4, 63}, {6, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        shell.calls.clear();
        TrayIcon tray(shell, Shell(c.major));
        tray.Tip(longText);
        tray.AddTrayIcon(window.Handle(), kIconId, kTrayMessage);
        tray.ShowBalloon(longText, longText, 1);
        // The stored tip keeps 127 characters, one fewer than the 128-character field, to leave
        // room for the terminator.
        EXPECT_EQ(tray.Tip(), std::wstring(127, L'x'));
        EXPECT_EQ(FieldString(shell.calls[0].record.szTip), std::string(c.tipSent, 'x'));
        // Balloon texts are checked only for shells with balloons.
        if (c.major < 5) continue;
        // The balloon message keeps 255 characters and the title 63, each leaving room for its
        // field's terminator.
        EXPECT_EQ(tray.BalloonMessage(), std::wstring(255, L'x'));
        EXPECT_EQ(tray.BalloonTitle(), std::wstring(63, L'x'));
        EXPECT_EQ(FieldString(Last().record.szInfo), std::string(255, 'x'));
        EXPECT_EQ(FieldString(Last().record.szInfoTitle), std::string(63, 'x'));
    }

    // Text goes to the shell in the ANSI code page, up to its first NUL.
    TrayIcon tray(shell, Shell(6));
    tray.AddTrayIcon(window.Handle(), kIconId, kTrayMessage);
    // The explicit length 31 keeps the NUL and "hidden" in the string: 24 characters, the NUL,
    // then 6.
    tray.Tip(std::wstring(L"Rechtsklick f\u00fcr Optionen\0hidden", 31));
    EXPECT_EQ(tray.Tip(), L"Rechtsklick f\u00fcr Optionen");
    // Compared against a CP_ACP conversion, so the umlaut is checked in the local code page.
    EXPECT_EQ(FieldString(Last().record.szTip), Ansi(L"Rechtsklick f\u00fcr Optionen"));
}

TEST_F(TrayIconTest, RemovingTwiceSendsOneDelete) {
    auto tray = AddedTray(6);
    shell.calls.clear();
    tray->RemoveTrayIcon();
    tray->RemoveTrayIcon();
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_DELETE));
    // The delete record carries no flags but the icon's id.
    EXPECT_EQ(shell.calls[0].record.uFlags, 0u);
    EXPECT_EQ(shell.calls[0].record.uID, kIconId);
    tray.reset();
    // Destroying the tray after the removal sends nothing more.
    EXPECT_EQ(shell.calls.size(), 1u);

    // An instance that still shows its icon removes it when it ends.
    AddedTray(5).reset();
    EXPECT_EQ(Last().message, static_cast<DWORD>(NIM_DELETE));
}

TEST_F(TrayIconTest, RestorePutsTheIconBackOnlyAfterAnAdd) {
    TrayIcon fresh(shell, Shell(6));
    fresh.InitializeTray(FirstIcon(), L"Plexor");
    // Restore before any add sends nothing.
    fresh.Restore(kTrayMessage);
    EXPECT_TRUE(shell.calls.empty());

    auto tray = AddedTray(6);
    tray->Tip(L"Polyplane: Viewing Desktop 2");
    tray->Icon(SecondIcon());
    tray->ShowBalloon(L"Viewing Desktop 2", L"Polyplane Aktuell:", 1);
    shell.calls.clear();
    tray->Restore(kTrayMessage);
    // Restore sends NIM_ADD and NIM_SETVERSION with the current tip and icon, and does not send
    // the shown balloon again.
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(shell.calls[1].message, static_cast<DWORD>(NIM_SETVERSION));
    const NOTIFYICONDATAA& record = shell.calls[0].record;
    EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(FieldString(record.szTip), "Polyplane: Viewing Desktop 2");
    EXPECT_EQ(record.hIcon, SecondIcon());
    EXPECT_EQ(record.uCallbackMessage, kTrayMessage);
    EXPECT_EQ(record.hWnd, window.Handle());
    EXPECT_EQ(record.uID, kIconId);
}

TEST_F(TrayIconTest, UnreadableShellVersionGivesTheOldestRecordWithoutBalloons) {
    // An empty reader result stands for an unreadable version.
    TrayIcon tray(shell, [] { return std::optional<unsigned>(); });
    EXPECT_FALSE(tray.isBalloonCapable());
    tray.AddTrayIcon(window.Handle(), kIconId, kTrayMessage);
    EXPECT_EQ(shell.calls[0].record.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE));
    tray.ShowBalloon(L"text", L"title", 1);
    // Only the add and its version call were sent; the balloon was ignored.
    EXPECT_EQ(shell.calls.size(), 2u);
    EXPECT_FALSE(tray.isBalloonCapable());
}

TEST(TrayAnimation, TargetIsASmallRectangleNearTheMiddleOfTheArea) {
    struct Case {
        RECT area;
        RECT target;
    } cases[] = {
        {{900, 700, 1000, 740}, {948, 718, 950, 720}},
        {{901, 700, 1000, 741}, {948, 718, 950, 720}},
        // Narrower than 4 pixels: the division truncates toward zero.
        {{10, 10, 11, 11}, {9, 9, 11, 11}},
        {{10, 10, 12, 12}, {9, 9, 11, 11}},
        // No width: the whole area.
        {{50, 60, 50, 90}, {50, 60, 50, 90}},
        {{50, 60, 40, 90}, {50, 60, 40, 90}},
    };
    // The cases show that 100 by 40 and 99 by 41 give the same target, and so do areas of one and
    // two pixels.
    for (const Case& c : cases) {
        RECT target = TrayAnimationTarget(c.area);
        EXPECT_EQ(target.left, c.target.left);
        EXPECT_EQ(target.top, c.target.top);
        EXPECT_EQ(target.right, c.target.right);
        EXPECT_EQ(target.bottom, c.target.bottom);
    }
}
