#include "Startup.h"

#include "AppError.h"
#include "DesktopFiles.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "FileRoutines.h"
#include "HiddenWindowsJournal.h"
#include "PathRoutines.h"
#include "Registry.h"
#include "RegistryPath.h"
#include "ShellRoutines.h"
#include "SystemText.h"
#include "WindowRecovery.h"

namespace {

constexpr FailureSite kMainSite{L"Main", ModuleKind::Module, L"Main_mod"};
constexpr FailureSite kCheckFirstUserRunSite{L"CheckFirstUserRun", ModuleKind::Module, L"Main_mod"};
constexpr FailureSite kMainInitSite{L"Main_Init", ModuleKind::Module, L"Main_mod"};

void RaiseIfFailed(long number) {
    if (number != 0) throw AppError(number, ProgramName() + L".Reg_cls", SystemErrorText(static_cast<DWORD>(number)));
}

}  // namespace

void Main(StartupSteps& steps, SplashScreen& splash, ProgramHelp& help) {
    RunReported(kMainSite, [&] {
        InitialiseCommonControls();
        const Registry registry;
        const EngineLocations& where = CurrentEngineLocations();

        if (registry.ValueRead(HKEY_CURRENT_USER, where.appKey, L"ShowSplash", L"0", REG_SZ) != L"0")
            splash.ShowAtStart();
        TheDesktopModel().useIcons =
            registry.ValueRead(HKEY_CURRENT_USER, where.appKey, L"UseIcons", L"0", REG_SZ) != L"0";
        steps.InitLanguage();
        if (!steps.RunLanguageDialogAtStart()) return;
        EnsureInstallationKey();
        help.Create();
        const int16_t desktopInPlace = RecoverFromAbnormalEnd();
        PrepareDesktopStore(desktopInPlace);
        steps.RunMainForm(desktopInPlace);
    });
}

void EnsureInstallationKey() {
    RunReported(kCheckFirstUserRunSite, [] {
        const Registry registry;
        const EngineLocations& where = CurrentEngineLocations();
        DesktopModel& model = TheDesktopModel();

        model.installationKey = registry.ValueRead(HKEY_CURRENT_USER, where.appKey, L"Key", L"", REG_SZ);
        // A text that cannot name the key of the passwords (named at start as damaged)
        // is no key: a new one is made, as on a first run.
        if (IsKeyName(model.installationKey)) return;
        model.installationKey = L"{" + NewGuidString() + L"}";
        // A key that was not stored would be made anew at the next start and orphan the
        // password settings below the old one.
        RaiseIfFailed(registry.ValueWrite(HKEY_CURRENT_USER, where.appKey, L"Key", model.installationKey, REG_SZ));
        registry.KeyCreate(HKEY_CURRENT_USER, where.installationKeyParent + model.installationKey);
    });
}

int16_t RecoverFromAbnormalEnd() {
    std::optional<HiddenWindowsJournal> journal = ReadHiddenWindowsJournal(CurrentEngineLocations().storeRoot);
    if (!journal) return 0;
    ShowJournalledWindows(*journal);
    // The pins of that run stay: the first switch leaves these windows on screen.
    for (const RecordedWindow& pinned : journal->pinned)
        if (StillTheRecordedWindow(pinned)) TheDesktopModel().Pin(pinned);
    return static_cast<int16_t>(journal->desktopInPlace.value_or(0));
}

void PrepareDesktopStore(int16_t desktopInPlace) {
    RunReported(kMainInitSite, [&] {
        const Registry registry;
        const EngineLocations& where = CurrentEngineLocations();

        const std::wstring wallpaperKey = DesktopSettingKey(where, L"Wallpaper");
        if (registry.KeyExists(HKEY_CURRENT_USER, wallpaperKey) != 0) registry.KeyCreate(HKEY_CURRENT_USER, wallpaperKey);

        const std::wstring storeFolder0 = StoreFolderOf(where, 0);
        std::wstring storeRootFolder = where.storeRoot;
        if (!storeRootFolder.empty() && storeRootFolder.back() == L'\\') storeRootFolder.pop_back();
        if (!FolderExists(storeRootFolder)) CreateStoreFolder(storeFolder0);
        CreateStoreFolder(storeFolder0);

        // A backup of desktop 0's small files. A different file of the same name already
        // waiting in store folder 0 (left by a run that ended on another desktop) is kept.
        // Files of another desktop are no backup of desktop 0's: its store keeps what it has.
        if (desktopInPlace == 0) CopySmallFiles(AddBackslash(where.desktopFolder), storeFolder0);
    });
}

void ProgramEndStep(ProgramHelp& help) {
    EndCommonControls();
    help.Release();
}
