/*
 * Tests for the desktop background: the desktop colour read from the user's system colours,
 * wallpaper written to the registry and handed to the system through SystemParametersInfo, and
 * refresh messages to the desktop view windows. Each test holds a SystemBackgroundGuard while it
 * changes the user's settings.
 */
#include "Background.h"
#include "EngineTestPlaces.h"
#include "MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <vector>

namespace {

TEST(Background, GetBackColorReadsTheSystemColour) {
    SystemBackgroundGuard guard;
    WriteUserValue(kSystemColorsKey, L"background", L"58 110 165");
    // The same text as BackColorOfText's first case: 58 + 110*256 + 165*65536 = 10841658.
    EXPECT_EQ(CurrentDesktopColour(), 10841658);
}

// A system desktop colour that is no colour (the start names it with the other damaged
// settings) is the colour the system shows, with no report on every switch.
TEST(Background, AMalformedOrMissingColourGivesTheColourTheSystemShowsWithoutAReport) {
    SystemBackgroundGuard guard;
    // Too few numbers, no numbers, no value at all (nullptr deletes it), and a sum too large for
    // 32 bits.
    const wchar_t* const cases[] = {L"58 110", L"red green blue", nullptr, L"32767 32767 32767"};
    for (const wchar_t* value : cases) {
        if (value)
            WriteUserValue(kSystemColorsKey, L"background", value);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kSystemColorsKey, L"background");
        // A fresh recorder for each case, so a message box from one case cannot hide behind
        // another.
        MessageBoxRecorder boxes;
        // GetSysColor returns an unsigned DWORD; the cast lets it compare with the signed result.
        EXPECT_EQ(CurrentDesktopColour(), static_cast<int32_t>(GetSysColor(COLOR_BACKGROUND)))
            << (value ? std::string(value, value + wcslen(value)) : std::string("no value"));
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

TEST(Background, EveryTextForNoWallpaperHandsTheSystemTheEmptyPath) {
    SystemBackgroundGuard guard;
    WriteUserValue(kSystemDesktopKey, L"wallpaper", L"C:\\old.bmp");
    EXPECT_EQ(ClearStoredWallpaper(), 0);
    EXPECT_EQ(CurrentWallpaper(), L"");

    // "None" and "(None)" are what older runs stored for no wallpaper.
    for (const wchar_t* none : {L"None", L"(None)", L"", L"   "}) {
        const std::string shown(none, none + wcslen(none));
        WriteUserValue(kSystemDesktopKey, L"wallpaper", L"C:\\old.bmp");
        // Every spelling of no wallpaper, including blank text, must leave an empty value both in
        // the registry and in the system's own setting read back below.
        EXPECT_TRUE(ApplyWallpaper(0, none)) << shown;
        EXPECT_EQ(ReadUserValue(kSystemDesktopKey, L"wallpaper"), L"") << shown;
        // The buffer starts as "?", so an empty string afterwards shows the system really wrote
        // it.
        wchar_t system[MAX_PATH] = L"?";
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, system, 0));
        EXPECT_STREQ(system, L"") << shown;
    }
    // An older run's "None" in the system's value reads as no wallpaper.
    WriteUserValue(kSystemDesktopKey, L"wallpaper", L"None");
    EXPECT_EQ(CurrentWallpaper(), L"");
}

TEST(Background, AWallpaperPathIsHandedToTheSystem) {
    SystemBackgroundGuard guard;
    TempFolder folder;
    // A one-pixel bitmap in a folder whose name is outside the ANSI code page.
    std::wstring sub = folder.Subfolder(L"\x65e5\x672c");
    const unsigned char bitmap[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
                                    0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 255, 0, 0, 0};
    std::wstring path = sub + L"one.bmp";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bitmap, sizeof bitmap, &written, nullptr);
    CloseHandle(file);

    EXPECT_TRUE(ApplyWallpaper(4, path));
    EXPECT_EQ(CurrentWallpaper(), path);
}

TEST(Background, RefreshSendsTheShellCommandAndRedrawsToTheFoundWindows) {
    // The window procedure logs WM_COMMAND and LVM_REDRAWITEMS and answers LVM_GETITEMCOUNT with
    // 5, so a redraw range worked out from the item count can be checked. The log is a
    // function-local static because the static procedure has no other place to reach.
    struct Recorder {
        static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_COMMAND || message == LVM_REDRAWITEMS)
                log().push_back({message, wParam, lParam});
            if (message == LVM_GETITEMCOUNT) return 5;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        struct Entry {
            UINT message;
            WPARAM wParam;
            LPARAM lParam;
        };
        static std::vector<Entry>& log() {
            static std::vector<Entry> entries;
            return entries;
        }
    };
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Recorder::Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"HexaplaneRefreshRecorder";
    RegisterClassW(&windowClass);
    HWND view = CreateWindowW(L"HexaplaneRefreshRecorder", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateWindowW(L"HexaplaneRefreshRecorder", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);

    // Both found windows are of the recording class, so a message to either one is logged.
    TheDesktopViewWindows() = {view, list};
    DesktopViewRefresh(true, true, -1);
    DesktopViewRefresh(false, true, -1);
    DesktopViewRefresh(false, true, 3);
    DesktopViewRefresh(true, false, -1);  // posted: arrives with the next message pump
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    TheDesktopViewWindows() = {};
    DesktopViewRefresh(true, false, -1);  // nothing found: nothing is posted anywhere
    // With no windows found, the last refresh left nothing in the queue.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));

    const auto& log = Recorder::log();
    // Four entries are expected: a command, a redraw of items 0 to 4 (the count 5 less one) for
    // item -1, a redraw of item 3 alone, and the posted command delivered by the pump.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(log[0].wParam, 28931u);
    EXPECT_EQ(log[1].message, static_cast<UINT>(LVM_REDRAWITEMS));
    EXPECT_EQ(log[1].wParam, 0u);
    EXPECT_EQ(log[1].lParam, 4);
    EXPECT_EQ(log[2].wParam, 3u);
    EXPECT_EQ(log[2].lParam, 3);
    EXPECT_EQ(log[3].message, static_cast<UINT>(WM_COMMAND));
    DestroyWindow(view);
    DestroyWindow(list);
}

}  // namespace
