#include "DesktopCount.h"

#include "DesktopFiles.h"
#include "DesktopModel.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "HiddenWindowsJournal.h"
#include "LanguageStrings.h"
#include "MessageBoxSeam.h"
#include "MessagePump.h"
#include "NumberText.h"
#include "Registry.h"
#include "SystemText.h"
#include "WindowRecovery.h"

#include <string>
#include <vector>

namespace {

constexpr FailureSite kAddSite{L"mnuAddNewDesktop_Click", ModuleKind::Form, L"frmSettings"};
constexpr FailureSite kRemoveSite{L"mnuRemoveOldDesktop_Click", ModuleKind::Form, L"frmSettings"};
constexpr UINT kInformation = MB_OK | MB_ICONINFORMATION;
constexpr UINT kDeleteQuestion = 4132;  // Yes and No, question icon, system-modal

// String-table texts; the same words in every language.
constexpr int kTooManyText = 93;
constexpr int kInformationCaption = 94;
constexpr int kDesktopText = 95;
constexpr int kCreatedText = 96;
constexpr int kTooFewText = 97;
constexpr int kDeleteSettingsText = 98;
constexpr int kDeleteSettingsCaption = 99;
constexpr int kDeletedText = 100;
// The opening of the box that names desktop files that could not move (in each language).
constexpr int kStuckFilesText = 140;

std::wstring CountKey() { return CurrentEngineLocations().appKey + L"\\Desktop"; }

// Writes "Count" and takes the value read back as the number of desktops.
int32_t WriteAndReadBackCount(int32_t count) {
    Registry registry;
    long written = registry.ValueWrite(HKEY_CURRENT_USER, CountKey(), L"Count", std::to_wstring(count), REG_SZ);
    // A count that did not reach the registry must not be announced as done.
    if (written != 0) throw AppError(written, ProgramName() + L".Reg_cls", SystemErrorText(static_cast<DWORD>(written)));
    PumpPendingMessages();
    int32_t readBack = LongOfText(registry.ValueRead(HKEY_CURRENT_USER, CountKey(), L"Count", L"1", REG_SZ));
    TheDesktopModel().desktopCount = readBack;
    return readBack;
}

// What makes a desktop somebody's own goes with it, whatever the answer to the question:
// a desktop added later under the number starts without a name, hotkey or password.
void DeleteDesktopIdentity(int desktop) {
    Registry registry;
    const EngineLocations& where = CurrentEngineLocations();
    const std::wstring name = std::to_wstring(desktop);
    for (const wchar_t* setting : {L"Name", L"hasHotkey", L"Hotkey"})
        registry.ValueDelete(HKEY_CURRENT_USER, DesktopSettingKey(where, setting), name);
    const std::wstring& installationKey = TheDesktopModel().installationKey;
    if (installationKey.empty()) return;
    const std::wstring passwordKeys = where.installationKeyParent + installationKey;
    for (const wchar_t* setting : {L"\\HPD", L"\\MPD"})
        registry.ValueDelete(HKEY_CURRENT_USER, passwordKeys + setting, name);
}

// The rest the user chose to delete.
void DeleteDesktopSettings(int desktop) {
    Registry registry;
    const EngineLocations& where = CurrentEngineLocations();
    for (const wchar_t* setting : {L"ShowNames", L"Wallpaper"})
        registry.ValueDelete(HKEY_CURRENT_USER, DesktopSettingKey(where, setting), std::to_wstring(desktop));
}

void RebuildMenus(DesktopCountHost& host) {
    PumpPendingMessages();
    host.RebuildDesktopEntries(false);
    PumpPendingMessages();
}

}  // namespace

void AddDesktop(DesktopCountHost& host) {
    RunReported(kAddSite, [&] {
        const int32_t current = TheDesktopModel().desktopCount;
        if (current + 1 > kMostDesktops) {
            ShowMessageBox(LanguageText(kTooManyText), LanguageText(kInformationCaption), kInformation);
            return;
        }
        const int32_t count = WriteAndReadBackCount(current + 1);
        host.ResizeDesktopPictures(count);
        RebuildMenus(host);
        ShowMessageBox(LanguageText(kDesktopText) + std::to_wstring(count) + LanguageText(kCreatedText),
                       LanguageText(kInformationCaption), kInformation);
    });
}

void RemoveDesktop(DesktopCountHost& host) {
    RunReported(kRemoveSite, [&] {
        DesktopModel& model = TheDesktopModel();
        if (model.desktopCount - 1 < kFewestDesktops) {
            ShowMessageBox(LanguageText(kTooFewText), LanguageText(kInformationCaption), kInformation);
            return;
        }
        const int32_t count = WriteAndReadBackCount(model.desktopCount - 1);
        const int removed = count;  // the old highest number
        host.ResizeDesktopPictures(count);

        DeleteDesktopIdentity(removed);
        if (ShowMessageBox(LanguageText(kDeleteSettingsText), LanguageText(kDeleteSettingsCaption), kDeleteQuestion) ==
            IDYES)
            DeleteDesktopSettings(removed);

        if (model.currentDesktop >= count) host.SwitchForCountChange(0);
        MoveWindowsToMainDesktop(removed);
        // Its files come to the main desktop too, once the desktop is no longer shown.
        if (model.currentDesktop != removed) ReturnFilesOfRemovedDesktop(removed, model.currentDesktop)
                .stuck.Report({LanguageText(kStuckFilesText), LanguageText(kDesktopText)});

        RebuildMenus(host);
        ShowMessageBox(LanguageText(kDesktopText) + std::to_wstring(count + 1) + LanguageText(kDeletedText),
                       LanguageText(kInformationCaption), kInformation);
    });
}

void MoveWindowsToMainDesktop(int removedDesktop) {
    DesktopModel& model = TheDesktopModel();
    if (removedDesktop <= 0 || removedDesktop >= kDesktopLimit || removedDesktop == model.currentDesktop) return;
    const std::vector<RecordedWindow> moving = model.Recorded(removedDesktop);
    if (moving.empty()) return;
    model.RecordLeftDesktop(removedDesktop, {});

    // Shown windows are shown by their owners in their own time: a program that hangs
    // holds up nothing.
    std::vector<HWND> shown;
    if (model.currentDesktop == 0) {
        for (const RecordedWindow& window : moving) {
            if (StillTheRecordedWindow(window)) shown.push_back(window.hwnd);
        }
    } else {
        std::vector<RecordedWindow> mainDesktop = model.Recorded(0);
        for (const RecordedWindow& window : moving) {
            if (!StillTheRecordedWindow(window)) continue;
            if (mainDesktop.size() < static_cast<size_t>(kWindowSlotLimit))
                mainDesktop.push_back(window);
            else
                shown.push_back(window.hwnd);  // no slot left: shown rather than lost
        }
        model.RecordLeftDesktop(0, std::move(mainDesktop));
    }
    WindowAnswerWait wait;
    SetWindowsShown(shown, true, wait);
    // The journal follows, so a recovery after a crash finds them under desktop 0.
    RunReported(kRemoveSite, [&] {
        WriteHiddenWindowsJournal(CurrentEngineLocations().storeRoot, model, model.currentDesktop,
                                  model.currentDesktop);
    });
}
