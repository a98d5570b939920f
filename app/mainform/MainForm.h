#pragma once
// frmSettings: Plexor's main form. A window that is never shown: it owns the tray icon,
// receives the tray, shell and display messages through the subclasser, carries the tray
// menu and runs its commands. Every desktop change from the tray goes through its one
// switch request, RequestSwitch.
#include "ComPtr.h"
#include "DesktopCount.h"
#include "DpiScale.h"
#include "KeyedImageList.h"
#include "KeyedListView.h"
#include "LanguageRuntime.h"
#include "MainFormParts.h"
#include "MenuExtended.h"
#include "Registry.h"
#include "ScopedHandle.h"
#include "SubclassCallback.h"
#include "TrayIcon.h"
#include "TrayMenu.h"
#include "WindowBase.h"
#include "WindowSubclasser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Name of the tray icon's callback message: 32 letters and digits no other program uses.
inline constexpr char kTrayMessageName[] = "HexaplanePlexorTray7F3A9C2E51B04";
static_assert(sizeof kTrayMessageName == 33);

inline constexpr LPARAM kTrayRightButtonUp = WM_RBUTTONUP;  // 517

// The window class of the main form, by which other processes find a running Plexor.
inline constexpr wchar_t kMainFormWindowClass[] = L"HexaplaneFrmSettings";

// Name of the message that asks a running Plexor from outside (its uninstaller) to end as
// the exit dialog's first choice does: every hidden window comes back to the main desktop.
inline constexpr char kExitShowingEveryWindowMessageName[] = "HexaplanePlexorExitShowAll5C81D0E";

struct ScreenCapture;

class MainForm : private WindowBase, private SubclassCallback, private DesktopCountHost {
public:
    // Creates the form's window and controls; nothing runs until Load. Every part must
    // outlive the form.
    explicit MainForm(const MainFormParts& parts);
    // Unloads the form if it is still loaded.
    ~MainForm() override;

    // desktopInPlace: the desktop whose files are in the desktop folder (0 unless the
    // previous run ended abnormally on another); the first switch goes from it to 0.
    void Load(int16_t desktopInPlace = 0);
    // OnUnload, then the window goes. The program ends once its main form is unloaded.
    // While a switch, a change of the desktop count or an icon rebuild runs (each lets
    // other messages run at its message pumps), the unload waits until it has returned.
    void Unload();
    bool IsLoaded() const { return loaded_; }

    // A switch, a change of the desktop count or an icon rebuild is under way.
    bool Busy() const;
    // The program's end (the exit dialog's confirmation) runs now when nothing is under
    // way, else once it has returned. From then on, switch requests are dropped, waiting
    // ones too, except the end's own switch to desktop 0.
    void EndWhenIdle(std::function<void()> end);
    // Runs a waiting end or unload once nothing is under way any more. The program's
    // message loop calls it after every message.
    void RunWaitingEnd();

    using WindowBase::Window;
    // The tray icon; nullptr before Load and after unloading.
    TrayIcon* Tray() const { return trayIcon_.get(); }
    // The tray shows the desktop on screen: its number as the icon (the classic icon when
    // the options chose it) and its name in the tip. Sends the shell only what changed.
    void ShowDesktopInTray();

    // Switches to desktop 0 without a password prompt.
    void SwitchToMainDesktop();
    // The switch request every desktop change from the tray runs through.
    void RequestSwitch(int16_t desktop);
    // The switch request for the next (step 1) or previous (step −1) desktop, wrapping
    // around: counted from the desktop a switch under way or waiting is heading for, else
    // from the one shown. Returns that desktop; with one desktop there is nowhere to go.
    int16_t RequestNeighbourDesktop(int step);
    // Rebuilds the desktop entries of the tray menu and their hotkeys; releaseOnly
    // releases every hotkey and leaves only entry 0.
    void RebuildDesktopEntries(bool releaseOnly) override;
    // The desktop entries' captions and check mark as the settings and language say now;
    // the hotkeys are left as they are.
    void RefreshDesktopCaptions();
    void CheckDesktopEntry(int16_t desktop);
    // The entries for the window in front as the menu shows them now: "Move window to"
    // lists every desktop but the one on screen and, like the pin entry, is disabled
    // without a window in front; the pin entry is checked while that window is pinned.
    void UpdateWindowInFrontEntries();
    // Sends the window in front to desktop (no password is asked: nothing of that desktop
    // is shown). Nothing while a switch or a change of the desktop count runs, or once
    // the end has begun.
    void MoveWindowInFrontTo(int16_t desktop);
    // Pins the window in front to every desktop, or takes its pin away.
    void TogglePinOfWindowInFront();
    // Says once per window, in a balloon, which windows a hide did not take on (they
    // stay on every desktop).
    void TellWindowsThatCannotMove();
    // The form has loaded and nothing is under way: a window may change desktop now.
    bool Settled() const { return loaded_ && !loading_ && !Busy() && !EndBegun(); }
    // The menu component's fixed captions, and the component attached to the form.
    void SetUpMenuComponent();
    void ApplyLanguageTexts();

    const TrayMenu& Menu() const { return menu_; }
    const KeyedListView& MirrorList() const { return *mirrorList_; }
    UINT TrayMessage() const { return trayMessage_; }
    // The screenshot taken when desktop was last left; nullptr when there is none.
    IDispatch* DesktopPicture(int desktop) const;
    // Keeps a preview of picture as desktop's screenshot (nullptr forgets it).
    void StoreDesktopPicture(int desktop, IDispatch* picture);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnSubclassedMessage(bool before, bool& handled, LRESULT& result, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam, LONG_PTR& userValue) override;
    void HandleSubclassedMessage(bool before, bool& handled, LRESULT& result, UINT message, WPARAM wParam,
                                 LPARAM lParam);
    void ResizeDesktopPictures(int32_t desktopCount) override;
    void SwitchForCountChange(int16_t desktop) override;

    void RunSwitchRequest(int16_t desktop);
    // Puts the icon layout of the desktop shown on the desktop (the switch's last step).
    void PutIconLayoutOf(int16_t desktop);
    bool EndBegun() const { return unloadRequested_ || waitingEnd_ || endRunning_; }
    // While the end has begun only its own switch to desktop 0 (and the first one) runs.
    bool SwitchAllowed(int16_t desktop) const;
    void SetUpMessageHub();
    void PopUpTrayMenu();
    // Keeps the preview of capture (the screen read as desktop was left, before its
    // windows moved) as desktop's picture.
    void StoreScreenShot(int desktop, const ScreenCapture& capture);
    void OnMenuCommand(UINT command);
    void ChangeDesktopCount(std::wstring_view site, void (*command)(DesktopCountHost&));
    void ShowMainWindow();
    void ChooseMenuStyle();
    void ChooseLanguage();
    void OnTrayIconMessage(int x);
    void OnResize(WPARAM sizeKind);
    // Moved to a monitor of another scale: the suggested rectangle, and the form's icon,
    // in the tray too, in the size of the new scale.
    void FollowDpiChange(const DpiChange& change);
    // The tray's image for the desktop on screen, in the tray's size, drawn anew only when
    // the number or the size changed.
    void ShowTrayImage();
    void OnLanguageChanged(long languageId);
    std::wstring DesktopEntryCaption(int desktop);

    MainFormParts parts_;

    bool loaded_ = false;
    // While Load runs, an unload (a WM_CLOSE handled in one of its message pumps)
    // waits until loading is done.
    bool loading_ = false;
    bool unloadRequested_ = false;
    // The program's end, waiting until nothing is under way; set while it runs.
    std::function<void()> waitingEnd_;
    bool endRunning_ = false;
    bool countChanging_ = false;
    // The switch a change of the desktop count runs itself; any other waits for the change.
    bool countSwitch_ = false;
    // A change of the desktop count chosen while a switch runs waits for the switch.
    struct WaitingCountChange {
        std::wstring_view site;
        void (*command)(DesktopCountHost&);
    };
    std::optional<WaitingCountChange> waitingCountChange_;
    // The first switch goes from this desktop, with the windows of a switch from 0 to 0.
    std::optional<int16_t> firstSwitchFrom_;
    ScopedIcon icon_;
    // The number icon of the desktop on screen, the number it shows and its size; the
    // size of the tray's image follows the scale of the taskbar's monitor.
    ScopedIcon numberIcon_;
    int numberIconShows_ = 0;
    int numberIconSize_ = 0;
    int trayImageSize_ = 0;
    std::unique_ptr<KeyedListView> mirrorList_;
    KeyedImageList menuImages_{16, 16};
    TrayMenu menu_;
    WindowSubclasser subclasser_{L"frmSettings"};

    std::unique_ptr<TrayIcon> trayIcon_;
    Registry registry_;
    UINT trayMessage_ = 0;
    UINT taskbarCreatedMessage_ = 0;
    UINT exitShowingEveryWindowMessage_ = 0;
    UINT tweakMessage_ = 0;
    bool suppressPassword_ = false;
    // A switch request that arrives while one runs (from a message handled at one of its
    // message pumps) waits for it; only the latest waiting request is kept.
    struct WaitingSwitch {
        int16_t desktop;
        bool suppressPassword;
    };
    bool switching_ = false;
    // The desktop the switch under way is heading for.
    int16_t switchTarget_ = 0;
    std::optional<WaitingSwitch> waitingSwitch_;
    std::unique_ptr<langruntime::RuntimeSupport> languageSupport_;
    std::unique_ptr<MenuEventSink> menuEvents_;
    std::unique_ptr<MenuExtended> menuComponent_;
    std::vector<ComPtr<IDispatch>> desktopPictures_;
};
