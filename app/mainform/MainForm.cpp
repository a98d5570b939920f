#include "MainForm.h"

#include "AppError.h"
#include "CallbackBoundary.h"
#include "Background.h"
#include "BooleanText.h"
#include "CloseCommand.h"
#include "DesktopModel.h"
#include "DesktopPassword.h"
#include "DesktopPreview.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "LanguageDialog.h"
#include "MessageBoxSeam.h"
#include "LanguageStrings.h"
#include "NumberText.h"
#include "PathRoutines.h"
#include "MessagePump.h"
#include "ProgramImages.h"
#include "RefusedHotkeysText.h"
#include "SkippedOnFailure.h"
#include "SystemText.h"
#include "WindowClass.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace {

constexpr wchar_t kModule[] = L"frmSettings";
constexpr int kListViewId = 100;

// Texts of the string table the form shows.
constexpr int kStartBalloonText = 73;     // "Rechtsklick für Optionen"
constexpr int kSwitchFailedText = 77;     // "Fehler in Polyplane"
constexpr int kSwitchFailedCaption = 78;  // "Achtung"
constexpr int kViewingBalloonPrefix = 80; // "Viewing Desktop "
constexpr int kViewingBalloonTitle = 81;  // "Polyplane Aktuell:"
constexpr int kCannotMoveText = 141;      // "Plexor cannot move windows of programs with higher rights; …"
constexpr DWORD kBalloonWarningIcon = 2;  // NIIF_WARNING
constexpr int kStartBalloonTitle = 82;    // "Optionen"
constexpr int kDesktopWord = 95;          // "Desktop "
constexpr int kStuckFilesText = 140;      // the opening of the box naming files that could not move

constexpr FailureSite Site(std::wstring_view procedure) { return {procedure, ModuleKind::Form, kModule}; }

// The boundaries of the form's window procedure and of its subclass callback.
constexpr FailureSite kWindowSite = Site(L"WindowProc");
constexpr FailureSite kSubclassSite = Site(L"OnSubclassedMessage");

}  // namespace

MainForm::MainForm(const MainFormParts& parts) : WindowBase(kWindowSite), parts_(parts) {
    trayImageSize_ = GetSystemMetrics(SM_CXSMICON);
    icon_ = CreateFormIcon(trayImageSize_);
    RegisterWindowClass(kMainFormWindowClass, WindowBase::Procedure);
    if (!CreateOwnWindow(0, kMainFormWindowClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 480, 320, nullptr))
        throw AppError(static_cast<long>(GetLastError()), ProgramName(), SystemErrorText(GetLastError()));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.Get()));
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.Get()));
    exitShowingEveryWindowMessage_ = RegisterWindowMessageA(kExitShowingEveryWindowMessageName);

    mirrorList_ = std::make_unique<KeyedListView>(Window(), kListViewId);
    for (const wchar_t* key : {L"none", L"q_Key1", L"q_Key2"}) {
        ScopedIcon image = CreateMenuImage(key, menuImages_.Width());
        menuImages_.Add(key, image.Get());
    }
}

MainForm::~MainForm() {
    Unload();
    if (Window()) DestroyWindow(Window());
}

LRESULT MainForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 && lParam == 0) OnMenuCommand(LOWORD(wParam));
        return 0;
    case WM_MOUSEMOVE:
        OnTrayIconMessage(GET_X_LPARAM(lParam));
        return 0;
    case WM_SIZE:
        OnResize(wParam);
        return 0;
    case WM_DPICHANGED:
        FollowDpiChange(ReadDpiChange(wParam, lParam));
        return 0;
    case WM_CLOSE:
        // Closing the form from outside (the task list, a test) unloads it like the exit.
        Unload();
        return 0;
    case WM_ENDSESSION:
        if (wParam) Unload();
        return 0;
    }
    if (message == exitShowingEveryWindowMessage_ && message != 0) {
        // Only while loaded: the exit switches desktops and unloads the form.
        if (loaded_) parts_.exit.ExitShowingEveryWindow();
        return 0;
    }
    return WindowBase::OnMessage(message, wParam, lParam);
}

void MainForm::Load(int16_t desktopInPlace) {
    if (loaded_) return;
    loaded_ = true;
    loading_ = true;
    DesktopModel& model = TheDesktopModel();
    const EngineLocations& where = CurrentEngineLocations();

    try {
        languageSupport_ = std::make_unique<langruntime::RuntimeSupport>(
            [this](long id, const std::wstring&) { OnLanguageChanged(id); });
        ApplyLanguageTexts();
    } catch (...) {
        // The first step's failure is the load's failure: the form stays unloaded.
        languageSupport_.reset();
        loaded_ = loading_ = false;
        throw;
    }

    // From here on a failing step is skipped and loading goes on.
    Skipping([&] { registry_ = Registry(); });
    // The help file is known before the tray icon appears: "Hilfe" may be chosen while
    // the form still loads.
    Skipping([&] { parts_.help.SetHelpFile(ProgramFolder() + L"plexor.chm"); });
    Skipping([&] {
        parts_.hotkeys.FillHotkeyTables();
        PumpPendingMessages();
    });
    Skipping([&] {
        // Set again only when the system's stored text is not what it would store (a "None"
        // of old): a wallpaper set anew is drawn again and announced to every window.
        model.startWallpaper = CurrentWallpaper();
        if (!WallpaperInForce(model.startWallpaper)) ApplyWallpaper(0, model.startWallpaper);
    });
    Skipping([&] {
        const std::optional<int32_t> count = WholeNumberOf(registry_.ValueRead(
            HKEY_CURRENT_USER, DesktopSettingKey(where, L"Desktop"), L"Count", L"1", REG_SZ));
        // Desktop numbers run 0 … 1023; a stored count outside 1 … 1024 cannot be meant,
        // and the start's message names it: the default, one desktop.
        model.desktopCount = count && *count >= 1 && *count <= kDesktopLimit ? *count : 1;
    });
    Skipping([&] { parts_.hotkeys.SettleStoredHotkeys(model.desktopCount); });
    Skipping([&] {
        trayMessage_ = RegisterWindowMessageA(kTrayMessageName);
        trayIcon_ = std::make_unique<TrayIcon>(parts_.shell);
        trayIcon_->InitializeTray(icon_.Get(), L"Plexor");
        trayIcon_->AddTrayIcon(Window(), static_cast<UINT>(reinterpret_cast<UINT_PTR>(Window())), trayMessage_);
    });
    Skipping([&] {
        RebuildDesktopEntries(false);
        model.currentDesktop = desktopInPlace;
        model.previousDesktop = desktopInPlace;
        SetUpMenuComponent();
    });
    // The tray icon and the hotkeys are up: the program is ready for the user.
    Skipping([&] { parts_.ready.TrayReady(); });
    Skipping([&] { desktopPictures_.assign(static_cast<size_t>(model.desktopCount) + 1, nullptr); });
    Skipping([&] {
        firstSwitchFrom_ = model.currentDesktop;
        RequestSwitch(0);
        firstSwitchFrom_.reset();
    });
    Skipping([&] {
        SetUpMessageHub();
        tweakMessage_ = parts_.icons.SetUpIconTweaking(Window(), mirrorList_->Handle());
        if (tweakMessage_) subclasser_.WatchMessage(Window(), tweakMessage_, WHEN_BEFORE);
    });
    // The first switch ran before the desktop's icons were known: the desktop shown at
    // start gets its icon layout now.
    Skipping([&] { PutIconLayoutOf(model.currentDesktop); });
    Skipping([&] { DisableCloseCommand(Window()); });
    Skipping([&] {
        if (trayIcon_) trayIcon_->ShowBalloon(LanguageText(kStartBalloonText), LanguageText(kStartBalloonTitle), 1);
    });
    // Once, at start: the hotkeys another program holds.
    Skipping([&] {
        const std::vector<HotkeySlot> refused = parts_.hotkeys.RefusedHotkeys();
        if (trayIcon_ && !refused.empty())
            trayIcon_->ShowBalloon(RefusedHotkeysText(refused), RefusedHotkeysTitle(), NIIF_WARNING);
    });
    // Windows the first switch could not hide are named after the start balloon, which
    // would hide that news at once.
    Skipping([&] { TellWindowsThatCannotMove(); });
    // The hotkeys stay registered from the first step on: releasing and registering them
    // again here would let another program take a key in between. The entries' captions
    // are written again, and the hotkeys' messages followed once more now that the
    // message hub is up.
    RefreshDesktopCaptions();
    Skipping([&] { parts_.hotkeys.HookHotkeyMessages(Window()); });
    loading_ = false;
    RunWaitingEnd();
}

bool MainForm::Busy() const { return switching_ || countChanging_ || parts_.icons.RebuildRunning(); }

void MainForm::EndWhenIdle(std::function<void()> end) {
    waitingEnd_ = std::move(end);
    RunWaitingEnd();
}

void MainForm::RunWaitingEnd() {
    if (loading_ || endRunning_ || Busy()) return;
    if (waitingEnd_) {
        std::function<void()> end = std::move(waitingEnd_);
        waitingEnd_ = nullptr;
        endRunning_ = true;
        try {
            end();
        } catch (...) {
            endRunning_ = false;
            throw;
        }
        endRunning_ = false;
    }
    if (unloadRequested_) Unload();
}

void MainForm::Unload() {
    if (!loaded_) return;
    // An unload inside anything under way waits for it: it would free what is still at
    // work on the stack, and a waiting switch would hide again what the unload leaves.
    if (loading_ || Busy()) {
        unloadRequested_ = true;
        return;
    }
    unloadRequested_ = false;
    waitingSwitch_.reset();
    loaded_ = false;
    Skipping([&] {
        if (menuComponent_ && menuComponent_->IsAttached())
            menuComponent_->Detach(Window(), &menuImages_, menuEvents_.get());
        menuComponent_.reset();
        menuEvents_.reset();
    });
    Skipping([&] {
        languageSupport_.reset();
        ShowWindow(Window(), SW_MINIMIZE);
        ShowWindow(Window(), SW_HIDE);
    });
    Skipping([&] { ApplyWallpaper(0, TheDesktopModel().startWallpaper); });
    Skipping([&] { RebuildDesktopEntries(true); });
    Skipping([&] { trayIcon_.reset(); });
    Skipping([&] { parts_.icons.ReleaseIconTweaking(); });
    Skipping([&] {
        if (subclasser_.IsSubclassed(Window())) subclasser_.UnsubclassAll();
    });

    desktopPictures_.clear();
    tweakMessage_ = 0;
    // Wakes the loop that runs the program, so it sees the form is gone.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void MainForm::SetUpMessageHub() {
    if (subclasser_.IsSubclassed(Window())) return;
    if (!subclasser_.Subclass(Window(), 0, this)) return;
    taskbarCreatedMessage_ = RegisterWindowMessageA("TaskbarCreated");
    subclasser_.WatchMessage(Window(), trayMessage_, WHEN_BEFORE);
    subclasser_.WatchMessage(Window(), taskbarCreatedMessage_, WHEN_AFTER);
    subclasser_.WatchMessage(Window(), WM_SYSCOLORCHANGE, WHEN_AFTER);
    subclasser_.WatchMessage(Window(), WM_DISPLAYCHANGE, WHEN_AFTER);
}

void MainForm::OnSubclassedMessage(bool before, bool& handled, LRESULT& result, HWND, UINT message, WPARAM wParam,
                                   LPARAM lParam, LONG_PTR&) {
    const bool ran = CallbackBoundary(kSubclassSite, false, [&] {
        HandleSubclassedMessage(before, handled, result, message, wParam, lParam);
        return true;
    });
    // After a failure the message goes on to the window's previous procedure.
    if (!ran) handled = false;
}

void MainForm::HandleSubclassedMessage(bool before, bool& handled, LRESULT& result, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
    if (message == trayMessage_ && trayMessage_ != 0) {
        // Every tray mouse message stops here; only the right button's release does something.
        handled = true;
        if (lParam == kTrayRightButtonUp) PopUpTrayMenu();
    } else if (message == taskbarCreatedMessage_ && taskbarCreatedMessage_ != 0) {
        if (trayIcon_) trayIcon_->Restore(trayMessage_);
        result = 1;
    } else if (message == WM_SYSCOLORCHANGE) {
        parts_.icons.LocateDesktopWindows();
    } else if (message == WM_DISPLAYCHANGE) {
        result = 1;
    } else if (message == tweakMessage_ && tweakMessage_ != 0 && before) {
        parts_.icons.IconHookReport(wParam, lParam, handled, result);
    }
}

void MainForm::PopUpTrayMenu() {
    // Read before the menu takes the foreground (the window in front is followed, not asked for).
    Skipping([&] { UpdateWindowInFrontEntries(); });
    SetForegroundWindow(Window());
    if (menuComponent_) {
        menuComponent_->Popup(Window(), menu_.Popup(), -1.0, -1.0);
        return;
    }
    POINT at = {};
    GetCursorPos(&at);
    UINT command = static_cast<UINT>(
        TrackPopupMenuEx(menu_.Popup(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, Window(), nullptr));
    PostMessageW(Window(), WM_NULL, 0, 0);
    if (command) SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void MainForm::OnTrayIconMessage(int x) {
    // The form's scale is pixels: X is the mouse message when a tray callback arrives as
    // a mouse move.
    RunReported(Site(L"Form_MouseMove"), [&] {
        if (x == kTrayRightButtonUp) PopUpTrayMenu();
    });
}

void MainForm::OnResize(WPARAM sizeKind) {
    RunReported(Site(L"Form_Resize"), [&] {
        if (sizeKind == SIZE_MINIMIZED) {
            ShowWindow(Window(), SW_HIDE);
            return;
        }
        RECT client = {};
        GetClientRect(Window(), &client);
        if (mirrorList_) mirrorList_->Move(client);
    });
}

void MainForm::FollowDpiChange(const DpiChange& change) {
    RunReported(Site(L"Form_Resize"), [&] {
        trayImageSize_ = TrayImageSize(change.dpi);
        ScopedIcon icon = CreateFormIcon(trayImageSize_);
        SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.Get()));
        SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.Get()));
        // The shell copies the image: the old one may go once the new one is in the tray.
        ScopedIcon previous = std::exchange(icon_, std::move(icon));
        if (trayIcon_) ShowTrayImage();
        MoveToSuggestedRect(Window(), change.suggested);
    });
}

void MainForm::SwitchToMainDesktop() {
    suppressPassword_ = true;
    RequestSwitch(0);
    suppressPassword_ = false;
}

void MainForm::StoreScreenShot(int desktop, const ScreenCapture& capture) {
    // A screen that could not be read leaves no picture.
    if (desktop < 0) return;
    if (static_cast<size_t>(desktop) >= desktopPictures_.size()) desktopPictures_.resize(static_cast<size_t>(desktop) + 1);
    desktopPictures_[static_cast<size_t>(desktop)] = PreviewOfCapture(capture);
}

void MainForm::StoreDesktopPicture(int desktop, IDispatch* picture) {
    if (desktop < 0) return;
    if (static_cast<size_t>(desktop) >= desktopPictures_.size()) desktopPictures_.resize(static_cast<size_t>(desktop) + 1);
    desktopPictures_[static_cast<size_t>(desktop)] = picture ? PreviewOfPicture(picture) : nullptr;
}

IDispatch* MainForm::DesktopPicture(int desktop) const {
    if (desktop < 0 || static_cast<size_t>(desktop) >= desktopPictures_.size()) return nullptr;
    return desktopPictures_[static_cast<size_t>(desktop)].Get();
}

bool MainForm::SwitchAllowed(int16_t desktop) const {
    if (!loaded_) return false;
    if (!EndBegun()) return true;
    return desktop == 0 && !switching_ && (loading_ || (endRunning_ && suppressPassword_));
}

void MainForm::RequestSwitch(int16_t desktop) {
    // Once the end has begun a switch would hide again what the end shows.
    if (!SwitchAllowed(desktop)) return;
    // A second switch inside a running one would record and show windows of a desktop
    // that is only half left, and leave check mark and tip on the wrong desktop. Inside a
    // change of the desktop count it could enter or leave a desktop that is going.
    if (switching_ || (countChanging_ && !countSwitch_)) {
        waitingSwitch_ = WaitingSwitch{desktop, suppressPassword_};
        return;
    }
    switching_ = true;
    try {
        RunSwitchRequest(desktop);
        // Inside a change of the desktop count a waiting request waits for the change.
        while (waitingSwitch_ && !EndBegun() && !countChanging_) {
            WaitingSwitch next = *waitingSwitch_;
            waitingSwitch_.reset();
            const bool suppressed = suppressPassword_;
            suppressPassword_ = next.suppressPassword;
            RunSwitchRequest(next.desktop);
            suppressPassword_ = suppressed;
        }
    } catch (...) {
        switching_ = false;
        throw;
    }
    if (!countChanging_) waitingSwitch_.reset();
    switching_ = false;
    if (auto change = std::exchange(waitingCountChange_, std::nullopt)) ChangeDesktopCount(change->site, change->command);
    RunWaitingEnd();
}

int16_t MainForm::RequestNeighbourDesktop(int step) {
    const DesktopModel& model = TheDesktopModel();
    const int count = std::clamp<int32_t>(model.desktopCount, 1, kDesktopLimit);
    const int from = waitingSwitch_ ? waitingSwitch_->desktop : switching_ ? switchTarget_ : model.currentDesktop;
    const auto target = static_cast<int16_t>(((from + step) % count + count) % count);
    if (target != from) RequestSwitch(target);
    return target;
}

void MainForm::RunSwitchRequest(int16_t desktop) {
    switchTarget_ = desktop;
    RunReported(Site(L"mnuDesktop_Click"), [&] {
        CheckDesktopNumber(desktop);
        DesktopModel& model = TheDesktopModel();
        // A desktop removed meanwhile is not entered (desktop 0 always exists).
        if (desktop != 0 && desktop >= model.desktopCount) return;
        PumpPendingMessages();
        if (desktop != 0 && !suppressPassword_ && !DesktopPasswordGranted(desktop, Window())) return;

        // The desktop left as the user left it: the screen is read before any window
        // moves, and its preview is made once they have, while the user sees the desktop
        // entered.
        const int16_t left = model.currentDesktop;
        const ScreenCapture leftScreen = CaptureScreenForPreview();
        const std::optional<int16_t> atStart = std::exchange(firstSwitchFrom_, std::nullopt);
        // The engine names files that could not move in the words of the language chosen.
        const StuckFilesWording wording{LanguageText(kStuckFilesText), LanguageText(kDesktopWord)};
        const bool failed = (atStart && desktop == 0
                                 ? SwitchDesktopAtStart(*atStart, Window(), parts_.icons, parts_.windows, wording)
                                 : SwitchDesktop(model.currentDesktop, desktop, Window(), parts_.icons,
                                                 parts_.windows, wording)) != 0;
        model.currentDesktop = desktop;
        StoreScreenShot(left, leftScreen);

        PumpPendingMessages();
        CheckDesktopEntry(desktop);
        const std::wstring shown = std::to_wstring(desktop + 1);
        if (trayIcon_) {
            ShowDesktopInTray();
            trayIcon_->ShowBalloon(LanguageText(kViewingBalloonPrefix) + shown, LanguageText(kViewingBalloonTitle), 1);
        }
        if (!loading_) TellWindowsThatCannotMove();
        if (failed) {
            ShowMessageBox(LanguageText(kSwitchFailedText), LanguageText(kSwitchFailedCaption), MB_OK | MB_ICONEXCLAMATION,
                           Window());
            return;
        }
        PutIconLayoutOf(model.currentDesktop);
    });
}

void MainForm::PutIconLayoutOf(int16_t desktop) {
    DesktopViewRefresh(true, true, -1);
    PumpPendingMessages();
    if (TheDesktopModel().useIcons) {
        parts_.icons.LocateDesktopWindows();
        parts_.icons.ReadAllDesktopIcons();
    }
    parts_.icons.RestoreIconLayout(desktop);
    DesktopViewRefresh(true, true, -1);
}

void MainForm::TellWindowsThatCannotMove() {
    const std::vector<RecordedWindow> unhideable = TheDesktopModel().TakeNewlyUnhideable();
    if (unhideable.empty() || !trayIcon_) return;
    std::wstring text = LanguageText(kCannotMoveText);
    for (const RecordedWindow& window : unhideable) text += L"\n" + window.caption;
    trayIcon_->ShowBalloon(text, LanguageText(kViewingBalloonTitle), kBalloonWarningIcon);
}

void MainForm::ResizeDesktopPictures(int32_t desktopCount) {
    desktopPictures_.resize(static_cast<size_t>(std::max<int32_t>(desktopCount, 0)) + 1);
}

void MainForm::OnMenuCommand(UINT command) {
    if (auto desktop = TrayMenu::DesktopOfCommand(command)) {
        RequestSwitch(static_cast<int16_t>(*desktop));
        return;
    }
    if (auto desktop = TrayMenu::MoveTargetOfCommand(command)) {
        MoveWindowInFrontTo(static_cast<int16_t>(*desktop));
        return;
    }
    if (command == static_cast<UINT>(TrayItem::NextDesktop) || command == static_cast<UINT>(TrayItem::PreviousDesktop)) {
        RequestNeighbourDesktop(command == static_cast<UINT>(TrayItem::NextDesktop) ? 1 : -1);
        return;
    }
    switch (static_cast<TrayItem>(command)) {
    case TrayItem::AddDesktop: ChangeDesktopCount(L"mnuAddNewDesktop_Click", AddDesktop); break;
    case TrayItem::RemoveDesktop: ChangeDesktopCount(L"mnuRemoveOldDesktop_Click", RemoveDesktop); break;
    case TrayItem::ShowMainWindow: ShowMainWindow(); break;
    case TrayItem::ChangeLanguage: ChooseLanguage(); break;
    case TrayItem::Options: parts_.options.Show(Window()); break;
    case TrayItem::MenuStyle: ChooseMenuStyle(); break;
    case TrayItem::Help: RunReported(Site(L"mnuHelp_Click"), [&] { parts_.help.ShowContents(Window()); }); break;
    case TrayItem::About:
        RunReported(Site(L"mnu_popup\u00dcber_Click"), [&] { parts_.about.Show(Window()); });
        break;
    case TrayItem::Exit: parts_.exit.Show(); break;
    case TrayItem::PinWindow: TogglePinOfWindowInFront(); break;
    default: break;
    }
}

void MainForm::ChangeDesktopCount(std::wstring_view site, void (*command)(DesktopCountHost&)) {
    // Adding and removing let other messages run between their steps: an end chosen
    // meanwhile waits until the command is done, and so do switch requests.
    if (countChanging_ || EndBegun()) return;
    // Chosen while a switch runs (at one of its message pumps), the command waits for
    // the switch: a desktop removed now would get the windows of the switch recorded.
    if (switching_) {
        waitingCountChange_ = WaitingCountChange{site, command};
        return;
    }
    countChanging_ = true;
    RunReported(Site(site), [&] { command(*this); });
    countChanging_ = false;
    if (auto next = std::exchange(waitingSwitch_, std::nullopt)) {
        const bool suppressed = std::exchange(suppressPassword_, next->suppressPassword);
        RequestSwitch(next->desktop);
        suppressPassword_ = suppressed;
    }
    RunWaitingEnd();
}

void MainForm::SwitchForCountChange(int16_t desktop) {
    countSwitch_ = true;
    try {
        RequestSwitch(desktop);
    } catch (...) {
        countSwitch_ = false;
        throw;
    }
    countSwitch_ = false;
}

void MainForm::ShowMainWindow() {
    RunReported(Site(L"mnuDesktopShow_Click"), [&] {
        const bool show = !menu_.IsChecked(TrayItem::ShowMainWindow);
        menu_.SetChecked(TrayItem::ShowMainWindow, show);
        if (HWND icons = TheDesktopViewWindows().desktopListView) ShowWindow(icons, show ? SW_SHOW : SW_HIDE);
    });
}

void MainForm::ChooseMenuStyle() {
    RunReported(Site(L"mnuMenuMenuStyle_Click"), [&] {
        if (menuComponent_) menuComponent_->StyleDialog(Window());
    });
}

void MainForm::ChooseLanguage() {
    LanguageDialog(CurrentEngineLocations().appKey + L"\\MultiLang").ShowDialog(false);
}
