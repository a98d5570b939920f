/*
 * Keeps the IconMirror in step with the desktop list view while icon tweaking is on.
 * SetupIconTweaking loads the hook library, asks HookDesktop for the names of two shared blocks
 * and a registered message, opens the blocks and builds the mirror once. The hook's reports then
 * come as that message and are handled by OnTweakReport, which edits single entries or restarts
 * the rebuild timer. OnRebuildTimer then runs RebuildListView, which hides and refreshes the
 * desktop view and matches its items to entries by caption. rebuildBusy_ shuts reports and reads
 * out while a rebuild runs, and ReleaseIconTweaking, also run by the destructor, stops reports and
 * unhooks.
 */
#include "DesktopIconTweaking.h"

#include "AnsiText.h"
#include "Background.h"
#include "DesktopHookProtocol.h"
#include "DesktopIconItems.h"
#include "DesktopWindows.h"
#include "IconLayouts.h"
#include "LanguageStrings.h"
#include "MessageBoxSeam.h"
#include "MessagePump.h"
#include "SubclassBlock.h"
#include "SystemText.h"
#include "WindowSubclasser.h"

#include <cstring>

namespace {

// Texts of the string table the icon set-up shows.
constexpr int kActiveDesktopText = 86;
constexpr int kActiveDesktopCaption = 87;
constexpr int kNoIconsText = 88;
constexpr int kNoIconsCaption = 89;
constexpr int kNoHookText = 90;
constexpr int kErrorCaption = 91;
constexpr int kNoHookBlocksText = 92;

// Report codes the form knows and leaves alone, with the message result unchanged.
constexpr int32_t kIgnoredReports[] = {7, 8, 26, 287, 289};

// A linear search of the listed codes.
bool IsIgnoredReport(int32_t code) {
    for (int32_t ignored : kIgnoredReports)
        if (code == ignored) return true;
    return false;
}

// The desktop view stays hidden, and the rebuild counts as busy, for this object's
// lifetime: however the rebuild ends, even by an exception midway, the icons come back.
class HiddenDesktopView {
public:
    // busy_ refers to the caller's flag (rebuildBusy_ in RebuildListView), so the destructor
    // clears it however the block is left.
    HiddenDesktopView(HWND view, bool& busy) : view_(view), busy_(busy) {
        busy_ = true;
        ShowWindow(view_, SW_HIDE);
    }
    ~HiddenDesktopView() {
        busy_ = false;
        ShowWindow(view_, SW_SHOW);
    }
    HiddenDesktopView(const HiddenDesktopView&) = delete;
    HiddenDesktopView& operator=(const HiddenDesktopView&) = delete;

private:
    HWND view_;
    bool& busy_;
};

}  // namespace

DesktopIconTweaking::DesktopIconTweaking(HWND mainWindow, IconMirror& mirrorList, RebuildTimer& rebuildTimer,
                                         WindowSubclasser* hub, std::wstring hookLibrary)
    : mainWindow_(mainWindow), mirror_(mirrorList), timer_(rebuildTimer), hub_(hub), hookLibraryPath_(std::move(hookLibrary)) {}

// Stops reports and frees the blocks if they are still open.
DesktopIconTweaking::~DesktopIconTweaking() { ReleaseIconTweaking(); }

std::wstring DesktopIconTweaking::DefaultHookLibraryPath() { return ProgramFolder() + dtophook::kLibraryFileName; }

// Returns true when setup ended early with a message box (Active Desktop, no icons, blocks not
// opened); false once the mirror was built, which also happens after a hook failure that only
// shows a message.
bool DesktopIconTweaking::SetupIconTweaking() {
    if (IsActiveDesktop()) {
        ShowMessageBox(LanguageText(kActiveDesktopText), LanguageText(kActiveDesktopCaption), MB_YESNO | MB_ICONQUESTION,
                       mainWindow_);
        return true;
    }
    LocateDesktopWindows();
    // knownListView_ is the list view the mirror's keys refer to; FollowRebuiltDesktop compares
    // the current one against it.
    knownListView_ = TheDesktopViewWindows().desktopListView;
    if (DesktopIconCount() == 0) {
        ShowMainWindow();
        ShowMessageBox(LanguageText(kNoIconsText), LanguageText(kNoIconsCaption), MB_OK | MB_ICONEXCLAMATION, mainWindow_);
        return true;
    }

    char stateBlockName[dtophook::kBlockNameChars] = {};
    char notificationBlockName[dtophook::kBlockNameChars] = {};
    UINT32 message = 0;
    // HookDesktop fills both block names and the message; a zero message counts as failure even
    // when the call succeeded.
    const bool hooked = CallHookDesktop(stateBlockName, notificationBlockName, message);
    if (!hooked || message == 0) {
        // Tweaking stays on without reports: the mirror is still built once.
        ShowMainWindow();
        ShowMessageBox(LanguageText(kNoHookText), LanguageText(kErrorCaption), MB_OK | MB_ICONHAND, mainWindow_);
    } else {
        tweakMessage_ = message;
        if (hub_) hub_->WatchMessage(mainWindow_, tweakMessage_, WHEN_BEFORE);
        // Watching starts before the blocks are opened; if opening fails, ReleaseIconTweaking
        // still sees tweakMessage_ set, so it sends the stop command and unhooks.
        if (!OpenHookBlocks(stateBlockName, notificationBlockName)) {
            ReleaseIconTweaking();
            ShowMainWindow();
            ShowMessageBox(LanguageText(kNoHookBlocksText), LanguageText(kErrorCaption), MB_OK | MB_ICONEXCLAMATION,
                           mainWindow_);
            tweakMessage_ = 0;
            return true;
        }
    }
    RebuildListView();
    if (std::optional<size_t> selected = mirror_.Selected()) mirror_.EnsureVisible(*selected);
    return false;
}

bool DesktopIconTweaking::CallHookDesktop(char* stateBlockName, char* notificationBlockName, UINT32& message) {
    // The library is loaded once and kept in hookLibrary_, so a re-hook from FollowRebuiltDesktop
    // reuses it.
    if (!hookLibrary_) hookLibrary_.Reset(LoadLibraryW(hookLibraryPath_.c_str()));
    if (!hookLibrary_) return false;
    auto hookDesktop = reinterpret_cast<dtophook::HookDesktopFunction>(GetProcAddress(hookLibrary_.Get(), "HookDesktop"));
    return hookDesktop && hookDesktop(mainWindow_, stateBlockName, notificationBlockName, &message);
}

bool DesktopIconTweaking::FollowRebuiltDesktop() {
    const DesktopViewWindows& windows = TheDesktopViewWindows();
    // The cached list view is kept only while it still exists and is a child of the cached desktop
    // view; otherwise the windows are located again. The result is true only when a different list
    // view was found.
    const bool stillThere = windows.desktopListView && IsWindow(windows.desktopListView) &&
                            GetParent(windows.desktopListView) == windows.desktopView;
    if (!stillThere) LocateDesktopWindows();
    if (!windows.desktopListView || windows.desktopListView == knownListView_) return false;
    knownListView_ = windows.desktopListView;
    if (tweakMessage_ != 0) {
        // The hook watched the list view that went: it watches the new one from now on, or
        // tweaking goes on without reports.
        const UINT watched = tweakMessage_;
        ReleaseIconTweaking();
        char stateBlockName[dtophook::kBlockNameChars] = {};
        char notificationBlockName[dtophook::kBlockNameChars] = {};
        UINT32 message = 0;
        if (CallHookDesktop(stateBlockName, notificationBlockName, message) && message == watched &&
            OpenHookBlocks(stateBlockName, notificationBlockName))
            tweakMessage_ = message;
        else
            ReleaseIconTweaking();
    }
    return true;
}

bool DesktopIconTweaking::OpenHookBlocks(const char* stateBlockName, const char* notificationBlockName) {
    // The notification block is opened first; if the state block then fails, the notification
    // block stays open until ReleaseIconTweaking frees it.
    notificationBlock_ = AllocShared(dtophook::kBlockSize, notificationBlockName, nullptr, true);
    if (!notificationBlock_) return false;
    stateBlock_ = AllocShared(dtophook::kBlockSize, stateBlockName, nullptr, true);
    return stateBlock_.Valid();
}

void DesktopIconTweaking::ReleaseIconTweaking() {
    if (tweakMessage_ != 0) {
        DWORD_PTR ignored = 0;
        // The stop command uses a five-second timeout and SMTO_ABORTIFHUNG, so a hung desktop view
        // cannot hold this thread; the result is not used.
        SendMessageTimeoutW(TheDesktopViewWindows().desktopView, tweakMessage_, dtophook::kCommand,
                            dtophook::kCommandStopReports, SMTO_ABORTIFHUNG | SMTO_NORMAL, 5000, &ignored);
        if (hookLibrary_) {
            auto unhookDesktop =
                reinterpret_cast<dtophook::UnhookDesktopFunction>(GetProcAddress(hookLibrary_.Get(), "UnhookDesktop"));
            if (unhookDesktop) unhookDesktop();
        }
    }
    // The blocks are freed even when no hook was active.
    tweakMessage_ = 0;
    FreeShared(notificationBlock_);
    FreeShared(stateBlock_);
}

void DesktopIconTweaking::ShowMainWindow() const {
    if (mainWindow_) ShowWindow(mainWindow_, SW_SHOW);
}

std::wstring DesktopIconTweaking::ReportCaption() const {
    // One byte more than the caption field keeps a terminator; the caption is read at its offset
    // within the notification block.
    char caption[dtophook::kCaptionChars + 1] = {};
    notificationBlock_.Read(caption, sizeof caption, offsetof(dtophook::NotificationBlock, caption));
    return FromAnsiBuffer(caption, dtophook::kCaptionChars);
}

int32_t DesktopIconTweaking::ReportImage() const {
    dtophook::ItemRecord32 item = {};
    notificationBlock_.Read(&item, sizeof item, offsetof(dtophook::NotificationBlock, item));
    return item.iImage;
}

void DesktopIconTweaking::RestartRebuildTimer() {
    // The interval drops to zero before being set again, so the wait starts over from this report;
    // a nonzero Interval() is what the caption report treats as a rebuild still pending.
    timer_.SetInterval(0);
    timer_.SetInterval(kRebuildDelay);
}

void DesktopIconTweaking::OnTweakReport(WPARAM code, LPARAM index, bool& bHandled, LRESULT& lReturn) {
    // Every tweak message counts as handled; lReturn changes only in the cases below and otherwise
    // keeps what the caller passed.
    bHandled = true;
    // Codes and indexes are signed 32-bit numbers.
    const auto report = static_cast<int32_t>(code);
    const auto item = static_cast<int32_t>(index);
    // Caption and custom-draw reports for an index outside the mirror's count are ignored.
    const bool itemInMirror = item >= 0 && static_cast<size_t>(item) < mirror_.Count();
    switch (report) {
    case dtophook::kReportCaption:
        // A caption change is applied in place only when no rebuild runs or waits. The mirror is
        // unsorted while the entry changes and sorted again after, and the cleared iconIndex is
        // filled by a later custom-draw report.
        if (!rebuildBusy_ && timer_.Interval() == 0 && itemInMirror) {
            const std::wstring caption = ReportCaption();
            mirror_.SetSorted(false);
            std::optional<size_t> entry = mirror_.FindKey(KeyOfIconIndex(item));
            if (entry) {
                mirror_.Modify(*entry, [&](IconEntry& icon) {
                    icon.text = caption;
                    icon.tag = caption;
                    icon.iconIndex.clear();
                });
            }
            mirror_.SetSorted(true);
            if (entry) lReturn = 1;
        }
        break;
    case dtophook::kReportInsert:
    case dtophook::kReportDelete:
        if (!rebuildBusy_) {
            RestartRebuildTimer();
            lReturn = 1;
        }
        break;
    case dtophook::kReportCustomDraw:
        if (!rebuildBusy_ && itemInMirror) {
            std::optional<size_t> entry = mirror_.FindKey(KeyOfIconIndex(item));
            if (!entry) break;
            const std::wstring caption = ReportCaption();
            const IconEntry& icon = mirror_.At(*entry);
            // A drawn caption that differs from the entry's tag means the mirror no longer matches
            // the list view, so a rebuild is scheduled; otherwise a missing image index is taken
            // from the report.
            if (icon.tag == caption) {
                if (icon.iconIndex.empty()) {
                    const std::wstring image = std::to_wstring(ReportImage());
                    mirror_.Modify(*entry, [&](IconEntry& changed) { changed.iconIndex = image; });
                }
            } else {
                RestartRebuildTimer();
            }
        }
        break;
    default:
        // Unknown codes answer 0; the ignored codes keep lReturn as given.
        if (!IsIgnoredReport(report)) lReturn = 0;
        break;
    }
}

void DesktopIconTweaking::OnRebuildTimer() {
    // The timer is stopped on each tick; while a desktop dialog is open, the rebuild waits another
    // delay instead of running.
    timer_.SetInterval(0);
    if (IsDesktopDialogOpen())
        timer_.SetInterval(kRebuildDelay);
    else
        RebuildListView();
}

void DesktopIconTweaking::RebuildListView() {
    // The list view is checked first so that the rebuild reads the current window.
    FollowRebuiltDesktop();
    ++rebuildsRun_;
    const DesktopViewWindows& windows = TheDesktopViewWindows();
    bool added = false;
    {
        // While hidden, rebuildBusy_ is true, so reports arriving during the refresh and the
        // message pump neither restart the timer nor touch the mirror.
        HiddenDesktopView hidden(windows.desktopView, rebuildBusy_);
        DesktopViewRefresh(true, true, -1);
        PumpPendingMessages();
        added = ReconcileMirror();
    }
    // A second refresh, with the view shown again, follows only when the reconcile added entries.
    if (added) DesktopViewRefresh(false, false, -1);
}

bool DesktopIconTweaking::ReconcileMirror() {
    int count = DesktopIconCount();
    if (count <= 0) return false;
    const DesktopViewWindows& windows = TheDesktopViewWindows();
    IconItemBuffers buffers = AllocIconItemBuffers(windows.desktopListView);
    if (!buffers.Valid()) return false;
    bool added = false;
    // Every key is cleared first; an entry still without a key after the loop matched no item and
    // is removed.
    for (size_t position = 0; position < mirror_.Count(); ++position)
        mirror_.Modify(position, [](IconEntry& entry) { entry.key.clear(); });
    for (int index = 0; index < count; ++index) {
        int image = 0;
        const std::wstring caption = ReadIconItem(index, buffers, &image);
        // Items whose caption reads as empty are skipped and give no entry their key.
        if (caption.empty()) continue;
        std::optional<size_t> found = mirror_.FindText(caption);
        while (found && !mirror_.At(*found).key.empty()) found = mirror_.FindText(caption, *found + 1);
        size_t position = 0;
        if (found) {
            position = *found;
            mirror_.Modify(position, [&](IconEntry& entry) { entry.key = KeyOfIconIndex(index); });
        } else {
            IconEntry entry;
            entry.key = KeyOfIconIndex(index);
            entry.text = caption;
            entry.tag = caption;
            position = mirror_.Add(std::move(entry));
            added = true;
        }
        mirror_.Modify(position, [&](IconEntry& entry) { entry.iconIndex = std::to_wstring(image); });
        // The item buffer is offered as the point buffer; UpdateIconPositions obtains its own if
        // that buffer is smaller than a point.
        UpdateIconPositions(mirror_, index, false, &buffers.item);
    }
    // Walks backwards so that removing an entry does not shift the entries still to be checked.
    for (size_t position = mirror_.Count(); position-- > 0;)
        if (mirror_.At(position).key.empty()) mirror_.Remove(position);
    return added;
}

void DesktopIconTweaking::ReadAllIcons() {
    // Skipped during a rebuild, which fills the mirror itself.
    if (rebuildBusy_) return;
    FollowRebuiltDesktop();
    ReadAllIconsInto(mirror_);
}

// The mirror's entries name icons by their index in the list view: a rebuilt desktop's
// icons are matched to them again before their places are kept or set.
void DesktopIconTweaking::SaveIconLayout(int16_t desktop) {
    // A rebuild that is already running is not started again; the layout is then saved from the
    // mirror as it stands.
    if (!rebuildBusy_ && FollowRebuiltDesktop()) RebuildListView();
    ::SaveIconLayout(mirror_, desktop);
}

void DesktopIconTweaking::RestoreIconLayout(int16_t desktop) {
    if (!rebuildBusy_ && FollowRebuiltDesktop()) RebuildListView();
    ::RestoreIconLayout(mirror_, desktop);
}
