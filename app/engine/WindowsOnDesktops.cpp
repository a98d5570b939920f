#include "WindowsOnDesktops.h"

#include "AppError.h"
#include "EngineLocations.h"
#include "HiddenWindowsJournal.h"
#include "TaskWindows.h"
#include "WindowRecovery.h"

namespace {

// Outside a switch the desktop on screen is the one whose files are in place.
void WriteJournalOfShownDesktop(const DesktopModel& model) {
    WriteHiddenWindowsJournal(CurrentEngineLocations().storeRoot, model, model.currentDesktop, model.currentDesktop);
}

}  // namespace

bool MoveWindowToDesktop(const RecordedWindow& window, int16_t desktop, const SystemWindows& windows) {
    DesktopModel& model = TheDesktopModel();
    if (desktop < 0 || desktop >= model.desktopCount) throw RuntimeFailure(RuntimeError::SubscriptOutOfRange);
    if (desktop == model.currentDesktop || !StillTheRecordedWindow(window)) return false;
    std::optional<RecordedWindow> now = TaskWindowNow(window.hwnd, windows.cloaking);
    if (!now || now->processId != window.processId || model.IsUnhideable(now->hwnd, now->processId)) return false;

    // Closed windows leave the model once the hide is under way (looking at every recorded
    // window costs the system a call or two each), unless the row needs their room now.
    if (model.windowCount(desktop) >= kWindowSlotLimit) ForgetClosedWindows(model);
    const DesktopModel before = model;
    model.AddToDesktop(desktop, *now);
    try {
        WriteJournalOfShownDesktop(model);
    } catch (...) {
        // Without a journal a crash would lose it: it stays where it is.
        model = before;
        throw;
    }
    WindowAnswerWait wait;
    const bool hidden = HideWindows({now->hwnd}, windows.hiding, wait).empty();
    // Until the journal is written again it may still list windows closed by now, as it
    // does any window closed since its writing: a recovery shows only a window that still
    // belongs to its process.
    ForgetClosedWindows(model);
    if (hidden) return true;
    // It stayed on screen: it is on every desktop, and no journal lists it.
    model.MarkUnhideable(*now);
    WriteJournalOfShownDesktop(model);
    return false;
}

bool SetWindowPinned(const RecordedWindow& window, bool pinned) {
    DesktopModel& model = TheDesktopModel();
    if (!StillTheRecordedWindow(window)) return false;
    ForgetClosedWindows(model);
    if (pinned)
        model.Pin(window);
    else
        model.Unpin(window.hwnd);
    WriteJournalOfShownDesktop(model);
    return true;
}

void ForgetClosedWindows(DesktopModel& model) {
    model.KeepOnly([](const RecordedWindow& window) { return StillTheRecordedWindow(window); });
}
