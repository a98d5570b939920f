// Hotkeys another program already holds when Plexor starts: the real main form with its
// real hotkeys, the notification area's records seen on their way to the shell.
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "HotkeyTestWindow.h"
#include "LanguageStrings.h"
#include "MessageBoxRecorder.h"
#include "PlexorApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passes every record on to the shell and keeps the balloons among them.
class BalloonRecordingShell final : public ShellNotifyIcon {
public:
    struct Balloon {
        std::string title, text;
    };
    BOOL NotifyIcon(DWORD message, NOTIFYICONDATAA& record) override {
        const BOOL answer = TheSystemShellNotifyIcon().NotifyIcon(message, record);
        if (message == NIM_MODIFY && (record.uFlags & NIF_INFO) && record.szInfo[0])
            balloons.push_back({record.szInfoTitle, record.szInfo});
        return answer;
    }
    std::vector<Balloon> balloons;
};

// What a German user reads, in the code page the shell gets it in.
std::string Ansi(const std::wstring& text) {
    std::string bytes(text.size() * 2 + 1, '\0');
    bytes.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                                         bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

TEST(HotkeyWiring, AtStartPlexorSaysOnceInABalloonWhichDesktopsKeysAnotherProgramHolds) {
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    InitLanguageRuntime();
    SetLanguage(Language::GermanAustria);
    places.SetAppValue(L"Desktop", L"Count", L"3");
    places.SetAppValue(L"hasHotkey", L"1", L"1");
    places.SetAppValue(L"Hotkey", L"1", L"1,7");  // desktop 2: CTRL+1
    places.SetAppValue(L"hasHotkey", L"2", L"1");
    places.SetAppValue(L"Hotkey", L"2", L"1,8");  // desktop 3: CTRL+2
    places.SetAppValue(L"hasMoveHotkey", L"2", L"1");
    places.SetAppValue(L"MoveHotkey", L"2", L"5,8");  // desktop 3's move hotkey: CTRL+SHIFT+2
    places.SetAppValue(L"", L"PinHotkey", L"");

    // Another program took CTRL+1 and CTRL+SHIFT+2 before Plexor started.
    HotkeyTestWindow otherProgram;
    ASSERT_TRUE(RegisterHotKey(otherProgram.Handle(), 1, MOD_CONTROL, '1'));
    ASSERT_TRUE(RegisterHotKey(otherProgram.Handle(), 2, MOD_CONTROL | MOD_SHIFT, '2'));

    BalloonRecordingShell shell;
    {
        PlexorApp app(shell);
        app.StartTray();
        std::vector<std::string> told;
        for (const auto& balloon : shell.balloons)
            if (balloon.title == Ansi(L"Hotkeys belegt")) told.push_back(balloon.text);
        ASSERT_EQ(told.size(), 1u) << "said once";
        EXPECT_EQ(told[0], Ansi(L"Ein anderes Programm hält diese Hotkeys: Desktop 2, Fenster nach Desktop 3"));
        app.EndTray();
    }
    UnregisterHotKey(otherProgram.Handle(), 1);
    UnregisterHotKey(otherProgram.Handle(), 2);
    TheDesktopModel().desktopCount = 1;
}

}  // namespace
