#include "SwitchDesktop.h"

#include "AppError.h"
#include "Background.h"
#include "DesktopFiles.h"
#include "DesktopModel.h"
#include "DisplayMode.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "HiddenWindowsJournal.h"
#include "LeftBehindFiles.h"
#include "PathRoutines.h"
#include "NumberText.h"
#include "Registry.h"
#include "TaskWindows.h"
#include "WindowRecovery.h"
#include "WindowsOnDesktops.h"

#include <string>
#include <vector>

namespace {

constexpr FailureSite kSwitchSite{L"switchDesktop", ModuleKind::Module, L"modWindowFunctions"};
constexpr DWORD kDisplayModeFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;  // 0x1C0000

// Runs the actions of one switch: a failing action is reported and the next one runs.
class SwitchActions {
public:
    template <typename Action>
    bool Run(Action&& action) {
        try {
            action();
            return true;
        } catch (...) {
            AppError error = CurrentExceptionAsError();
            ShowFailureReport(error, kSwitchSite);
            lastError_ = error.Number();
            return false;
        }
    }
    long LastError() const { return lastError_; }

private:
    long lastError_ = 0;
};

bool SamePath(std::wstring a, std::wstring b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Notes files of folder that could not move as belonging to desktop, unless listed already.
void ListLeftBehind(std::vector<LeftBehindFile>& list, int desktop, const std::wstring& folder,
                    const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) {
        const std::wstring path = folder + name;
        bool listed = false;
        for (const LeftBehindFile& file : list) listed = listed || SamePath(file.path, path);
        if (!listed) list.push_back({desktop, path});
    }
}

// Names of the files in the desktop folder that belong to a desktop other than desktop.
std::vector<std::wstring> OthersInFolder(const std::vector<LeftBehindFile>& list, int desktop,
                                         const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const LeftBehindFile& file : list) {
        if (file.desktop != desktop && SamePath(PathFolderPart(file.path), folder))
            names.push_back(PathFilePart(file.path));
    }
    return names;
}

std::wstring TrimBlanks(const std::wstring& text) {
    size_t begin = text.find_first_not_of(L' ');
    if (begin == std::wstring::npos) return {};
    return text.substr(begin, text.find_last_not_of(L' ') - begin + 1);
}

// The parts of a text split at a separator; an empty text has no parts.
std::vector<std::wstring> SplitAt(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
        if (at == std::wstring::npos) return parts;
        start = at + 1;
    }
}

std::vector<HWND> HandlesOf(const std::vector<RecordedWindow>& windows) {
    std::vector<HWND> handles;
    handles.reserve(windows.size());
    for (const RecordedWindow& window : windows) handles.push_back(window.hwnd);
    return handles;
}

// Records the task windows on screen for desktop, chosen as leaving a desktop hides them.
bool RecordTaskWindows(SwitchActions& actions, DesktopModel& model, int16_t desktop, HWND keptWindow,
                       const SystemWindows& windows) {
    return actions.Run([&] {
        std::vector<RecordedWindow> chosen =
            ChooseWindowsToHide(ListTopLevelWindows(windows.cloaking), keptWindow, model.OnEveryDesktop());
        // A window recorded for another desktop that is on screen here (its program showed
        // it while its desktop was away) belongs to the desktop it came up on, and to no
        // other: entering its old desktop would show it there too.
        for (const RecordedWindow& window : chosen) model.ForgetWindow(window.hwnd);
        model.RecordLeftDesktop(desktop, std::move(chosen));
    });
}

// Notes the windows of desktop whose hide did not take as on every desktop.
void MarkUnhideable(DesktopModel& model, int16_t desktop, const std::vector<HWND>& refused) {
    for (HWND hwnd : refused) {
        for (const RecordedWindow& window : model.Recorded(desktop)) {
            if (window.hwnd != hwnd) continue;
            RecordedWindow unhideable = window;  // the row changes
            model.MarkUnhideable(std::move(unhideable));
            break;
        }
    }
}

// The switch with the windows of windowsFrom hidden and recorded (from for a switch,
// the main desktop for the first switch of a run).
long SwitchWithWindowsOf(int16_t windowsFrom, int16_t from, int16_t to, HWND keptWindow, IconLayoutSaver& layouts,
                         const SystemWindows& windows, const StuckFilesWording& wording) {
    const EngineLocations& where = CurrentEngineLocations();
    DesktopModel& model = TheDesktopModel();
    SwitchActions actions;
    Registry registry;
    const std::wstring desktopFolder = AddBackslash(where.desktopFolder);
    const std::wstring fromStore = StoreFolderOf(where, from);
    const std::wstring toStore = StoreFolderOf(where, to);
    const std::wstring fromName = std::to_wstring(from);
    const std::wstring toName = std::to_wstring(to);
    const std::wstring wallpaperKey = DesktopSettingKey(where, L"Wallpaper");
    const std::wstring resolutionKey = DesktopSettingKey(where, L"Resolution");
    const std::wstring colorDepthKey = DesktopSettingKey(where, L"ColorDepth");

    // An unknown desktop folder ("\" here) would make the drive's root the desktop: then
    // no file moves at all.
    const bool filesMove =
        FilesCanMoveBetween(desktopFolder, fromStore) && FilesCanMoveBetween(toStore, desktopFolder);
    // Files that could not go with their desktop before, and the desktop of each: they
    // never go into the store of the desktop that happens to be left.
    std::vector<LeftBehindFile> leftBehind;
    StuckFiles stuck;

    // Leaving desktop from.
    if (filesMove) {
        actions.Run([&] { CreateStoreFolder(fromStore); });
        actions.Run([&] {
            leftBehind = ReadLeftBehindFiles(where.storeRoot);
            const SmallFilesMove move =
                MoveSmallFiles(desktopFolder, fromStore, OthersInFolder(leftBehind, from, desktopFolder));
            // Files of from listed in the desktop folder went home with the others: the
            // list written now must not name them, or a file of the desktop entered that
            // comes under the same name in another case would be taken for them.
            leftBehind = FilesStillLeftBehind(std::move(leftBehind));
            ListLeftBehind(leftBehind, from, desktopFolder, move.stuck);
            WriteLeftBehindFiles(where.storeRoot, leftBehind);
        });
    }
    actions.Run([&] { layouts.SaveIconLayout(from); });

    // The windows move first. A switch to the desktop whose windows are on screen (the
    // start's switch to the main desktop) leaves every window where it is.
    const bool windowsMove = windowsFrom != to;
    const bool recorded = windowsMove && RecordTaskWindows(actions, model, windowsFrom, keptWindow, windows);
    // The journal, once and before any window hides: it lists the windows about to hide and
    // those of the desktop entered, still hidden, and names the desktop entered as the one
    // whose files are in place (those of the desktop left are in its store by now), so a
    // run that ends from here on loses neither.
    const bool journalled =
        actions.Run([&] { WriteHiddenWindowsJournal(where.storeRoot, model, windowsMove ? -1 : to, to); });
    if (recorded && !journalled) {
        // Without a journal a crash would lose them: they stay on screen, and the desktop
        // left keeps no record of windows it did not hide.
        model.RecordLeftDesktop(windowsFrom, {});
    }
    std::vector<HWND> refused;
    if (windowsMove) {
        // The windows this switch hides and shows wait for their programs this long in all.
        WindowAnswerWait windowWait;
        actions.Run([&] {
            std::vector<HWND> shown;
            for (const RecordedWindow& window : model.Recorded(to)) {
                if (StillTheRecordedWindow(window)) shown.push_back(window.hwnd);
            }
            // A window whose program does not answer is recorded all the same and hides
            // when it answers.
            const std::vector<HWND> hidden = recorded && journalled ? HandlesOf(model.Recorded(windowsFrom))
                                                                    : std::vector<HWND>();
            refused = HideAndShowWindows(hidden, windows.hiding, shown, windowWait);
            MarkUnhideable(model, windowsFrom, refused);
        });
        // Windows that closed while recorded elsewhere, or pinned, are forgotten quietly once
        // the windows have moved, not before: looking at every recorded window costs the
        // system a call or two each. A journal that still names a closed window shows
        // nothing for it (a recovery shows only a window that still belongs to its process).
        actions.Run([&] { ForgetClosedWindows(model); });
        // A window that stayed on screen is on every desktop: as after a move of a single
        // window, the journal is written again without it (only then).
        if (!refused.empty()) actions.Run([&] { WriteHiddenWindowsJournal(where.storeRoot, model, -1, to); });
    }

    // The settings of the desktop left, still in force: kept once its windows have moved.
    actions.Run([&] { registry.ValueWrite(HKEY_CURRENT_USER, wallpaperKey, fromName, CurrentWallpaper(), REG_SZ); });
    actions.Run([&] {
        registry.ValueWrite(HKEY_CURRENT_USER, DesktopSettingKey(where, L"Backcolor"), fromName,
                            std::to_wstring(CurrentDesktopColour()), REG_SZ);
    });
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    bool haveMode = actions.Run([&] {
        if (!EnumDisplaySettingsW(nullptr, ENUM_REGISTRY_SETTINGS, &mode))
            throw RuntimeFailure(RuntimeError::InvalidCall);
    });
    const std::wstring leftResolution =
        std::to_wstring(mode.dmPelsWidth) + L"x" + std::to_wstring(mode.dmPelsHeight);
    const std::wstring leftColorDepth = std::to_wstring(mode.dmBitsPerPel);
    if (haveMode) {
        actions.Run([&] { registry.ValueWrite(HKEY_CURRENT_USER, resolutionKey, fromName, leftResolution, REG_SZ); });
        actions.Run([&] { registry.ValueWrite(HKEY_CURRENT_USER, colorDepthKey, fromName, leftColorDepth, REG_SZ); });
    }

    // Entering desktop to: its wallpaper only when it is not the one in force already (a
    // new wallpaper is drawn again and announced to every window).
    actions.Run([&] {
        std::wstring wallpaper = registry.ValueRead(HKEY_CURRENT_USER, wallpaperKey, toName, L"", REG_SZ);
        if (TrimBlanks(wallpaper).empty()) wallpaper.clear();
        if (!WallpaperInForce(wallpaper)) ApplyWallpaper(to, wallpaper);
    });
    // Without the display's stored mode there is nothing sound to apply.
    if (haveMode) {
        std::vector<std::wstring> resolution;
        std::wstring colorDepth;
        actions.Run([&] {
            resolution = SplitAt(registry.ValueRead(HKEY_CURRENT_USER, resolutionKey, toName, leftResolution, REG_SZ),
                                 L'x');
        });
        actions.Run([&] { colorDepth = registry.ValueRead(HKEY_CURRENT_USER, colorDepthKey, toName, leftColorDepth, REG_SZ); });
        mode.dmFields = kDisplayModeFields;
        // Texts that are no mode (named at start) leave the mode in force.
        const int32_t width = resolution.size() == 2 ? WholeNumberOf(resolution[0]).value_or(0) : 0;
        const int32_t height = resolution.size() == 2 ? WholeNumberOf(resolution[1]).value_or(0) : 0;
        const int32_t depth = WholeNumberOf(colorDepth).value_or(0);
        if (width > 0 && height > 0) {
            mode.dmPelsWidth = static_cast<DWORD>(width);
            mode.dmPelsHeight = static_cast<DWORD>(height);
        }
        if (depth > 0 && depth <= 32) mode.dmBitsPerPel = static_cast<DWORD>(depth);
        actions.Run([&] { ApplyDisplayMode(mode); });
    }
    if (filesMove) {
        actions.Run([&] { ListLeftBehind(leftBehind, to, toStore, MoveSmallFiles(toStore, desktopFolder).stuck); });
        actions.Run([&] {
            leftBehind = SendLeftBehindFilesHome(std::move(leftBehind), to, stuck);
            WriteLeftBehindFiles(where.storeRoot, leftBehind);
        });
        // Every file that still cannot move, named once in one box; the switch itself
        // is carried through.
        actions.Run([&] { stuck.Report(wording); });
    }

    model.previousDesktop = from;
    model.currentDesktop = to;
    return actions.LastError();
}

}  // namespace

long SwitchDesktop(int16_t from, int16_t to, HWND keptWindow, IconLayoutSaver& layouts, const SystemWindows& windows,
                   const StuckFilesWording& wording) {
    return SwitchWithWindowsOf(from, from, to, keptWindow, layouts, windows, wording);
}

long SwitchDesktopAtStart(int16_t desktopInPlace, HWND keptWindow, IconLayoutSaver& layouts,
                          const SystemWindows& windows, const StuckFilesWording& wording) {
    return SwitchWithWindowsOf(0, desktopInPlace, 0, keptWindow, layouts, windows, wording);
}
