/*
 * Reads and changes the desktop background that the system keeps under HKEY_CURRENT_USER, and
 * makes the shell redraw. The readers go through RunReported with a fallback value. ApplyWallpaper
 * hands the path to SystemParametersInfoW, tells other windows through a short-timeout broadcast,
 * notifies the shell, and refreshes the desktop view through the window handles the tray stores in
 * the one shared DesktopViewWindows.
 */
#include "Background.h"

#include "AppError.h"
#include "FailureReport.h"
#include "NumberText.h"
#include "Registry.h"
#include "ScopedHandle.h"
#include "TextFields.h"

#include <commctrl.h>
#include <shlobj.h>

#include <vector>

namespace {

constexpr FailureSite kGetBackgroundSite{L"getBackground", ModuleKind::Module, L"modWindowFunctions"};
constexpr FailureSite kGetBackColorSite{L"getBackColor", ModuleKind::Module, L"modWindowFunctions"};
constexpr FailureSite kSetBackgroundSite{L"setBackground", ModuleKind::Module, L"WindowFunctions_mod"};
constexpr FailureSite kSetBackgroundNoneSite{L"setBackgroundNone", ModuleKind::Module, L"modWindowFunctions"};

constexpr WPARAM kShellViewRefreshCommand = 28931;  // 0x7103

void Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool synchronous) {
    // A window that was never found gets nothing (a post to 0 would land in this thread's queue).
    if (!window) return;
    if (synchronous)
        SendMessageW(window, message, wParam, lParam);
    else
        PostMessageW(window, message, wParam, lParam);
}

// Every top-level window hears of the new wallpaper, as SPIF_SENDWININICHANGE would tell
// it, but a window whose program does not answer holds the caller up for at most
// kSettingChangeWait instead of seconds.
constexpr UINT kSettingChangeWait = 50;

void AnnounceWallpaperChange() {
    static const wchar_t kNoSection[] = L"";
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, reinterpret_cast<LPARAM>(kNoSection),
                        SMTO_ABORTIFHUNG | SMTO_NORMAL, kSettingChangeWait, &answer);
}

}  // namespace

DesktopViewWindows& TheDesktopViewWindows() {
    // A function-local static: one instance for the whole program, made on first use.
    static DesktopViewWindows windows;
    return windows;
}

bool MeansNoWallpaper(const std::wstring& text) {
    // Empty or all blanks, such as "   ", means no wallpaper; the other two words must match
    // exactly, case included.
    if (text.find_first_not_of(L' ') == std::wstring::npos) return true;
    return text == L"None" || text == L"(None)";
}

std::wstring CurrentWallpaper() {
    return RunReported(kGetBackgroundSite, std::wstring(), [] {
        Registry registry;
        std::wstring path = registry.ValueRead(HKEY_CURRENT_USER, kSystemDesktopKey, L"wallpaper", L"", REG_SZ);
        return MeansNoWallpaper(path) ? std::wstring() : path;
    });
}

int32_t BackColorOfText(const std::wstring& text) {
    std::vector<std::wstring> parts = SplitFields(text, L' ');
    if (parts.size() < 3) throw RuntimeFailure(RuntimeError::SubscriptOutOfRange);
    // Computed in 64 bits so the range check below sees the true sum: "255 128 0" gives 255 +
    // 32768 = 33023, while "32767 32767 32767" gives 2155806464 and raises Overflow.
    const int64_t colour = int64_t{IntegerOfText(parts[0])} + 256 * int64_t{IntegerOfText(parts[1])} +
                           65536 * int64_t{IntegerOfText(parts[2])};
    if (colour < INT32_MIN || colour > INT32_MAX) throw RuntimeFailure(RuntimeError::Overflow);
    return static_cast<int32_t>(colour);
}

int32_t CurrentDesktopColour() {
    return RunReported(kGetBackColorSite, int32_t{0}, [] {
        Registry registry;
        const std::wstring text = registry.ValueRead(HKEY_CURRENT_USER, kSystemColorsKey, L"background", L"", REG_SZ);
        try {
            return BackColorOfText(text);
        } catch (const AppError&) {
            // No colour (the start names a damaged one): the colour the system shows.
            return static_cast<int32_t>(GetSysColor(COLOR_BACKGROUND));
        }
    });
}

bool WallpaperInForce(const std::wstring& path) {
    Registry registry;
    const std::wstring stored = registry.ValueRead(HKEY_CURRENT_USER, kSystemDesktopKey, L"wallpaper", L"", REG_SZ);
    const std::wstring wanted = MeansNoWallpaper(path) ? std::wstring() : path;
    // Compared ordinally, ignoring case, so a path that differs only in letter case counts as
    // already in force.
    return CompareStringOrdinal(stored.c_str(), static_cast<int>(stored.size()), wanted.c_str(),
                                static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL;
}

long ClearStoredWallpaper() {
    return RunReported(kSetBackgroundNoneSite, 0L, [] {
        Registry registry;
        return registry.ValueWrite(HKEY_CURRENT_USER, kSystemDesktopKey, L"wallpaper", std::wstring(), REG_EXPAND_SZ);
    });
}

bool ApplyWallpaper(int16_t /*desktop*/, const std::wstring& path) {
    return RunReported(kSetBackgroundSite, false, [&] {
        // The system's "no wallpaper" is the empty path; a file named "None" it would look for.
        const bool none = MeansNoWallpaper(path);
        // Blank texts and "None" or "(None)" empty the stored value first; an already empty path
        // skips that write.
        if (none && !path.empty()) ClearStoredWallpaper();
        std::wstring text = none ? std::wstring() : path;
        // SPIF_UPDATEINIFILE alone stores the wallpaper without the system's own broadcast; the
        // announcement with the short wait follows only when the system accepted it.
        BOOL accepted = SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, text.data(), SPIF_UPDATEINIFILE);
        if (accepted) AnnounceWallpaperChange();
        ItemIdList desktop;
        if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, desktop.Receive())))
            SHChangeNotify(SHCNE_ALLEVENTS, SHCNF_IDLIST, desktop.Get(), nullptr);
        // The whole view, sent rather than posted.
        DesktopViewRefresh(true, true, -1);
        return accepted != FALSE;
    });
}

void DesktopViewRefresh(bool whole, bool synchronous, int32_t item) {
    const DesktopViewWindows& windows = TheDesktopViewWindows();
    // A non-negative item redraws only that icon in the list view; otherwise whole sends the
    // shell's refresh command to the view, and failing both, every icon is redrawn.
    if (item >= 0) {
        Deliver(windows.desktopListView, LVM_REDRAWITEMS, item, item, synchronous);
    } else if (whole) {
        Deliver(windows.desktopView, WM_COMMAND, kShellViewRefreshCommand, 0, synchronous);
    } else if (windows.desktopListView) {
        LRESULT count = SendMessageW(windows.desktopListView, LVM_GETITEMCOUNT, 0, 0);
        // The range runs from 0 to count − 1, so 12 icons give 0 … 11.
        Deliver(windows.desktopListView, LVM_REDRAWITEMS, 0, count - 1, synchronous);
    }
}
