// The hands of tools/make-screenshots inside the Wine prefix:
//   screenshot_driver <Plexor.exe> <output folder>
// sets up the sample settings and desktop files, starts Plexor and Notepad, then opens
// Plexor's tray menu, the options dialog (each of its four pages), the exit dialog, the
// About box and the login prompt one after the other as a user would, saves a picture of
// each window into the output folder, and ends Plexor; then a sheet of the tray icons that
// show the desktop's number. Every wait is bounded. Exit code:
// the number of pictures not saved, or 100 when Plexor did not come up.
#include "AboutBoxIds.h"
#include "ExitDialogIds.h"
#include "LoginDialogIds.h"
#include "MainForm.h"
#include "OptionsIds.h"
#include "PlexorWindows.h"
#include "SampleScene.h"
#include "ScopedHandle.h"
#include "TrayMenu.h"
#include "TrayNumberSheet.h"
#include "WindowPicture.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kMenuClass[] = L"#32768";
constexpr wchar_t kTabControlClass[] = L"SysTabControl32";
constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kWindowTimeoutMs = 20000;
constexpr DWORD kSettleMs = 800;
constexpr int kNotUp = 100;
// The desktop whose entry of the tray menu asks for its password.
constexpr int kProtectedDesktop = 1;
// Where the pointer is when the tray icon is right-clicked: near the taskbar's
// notification area at the bottom right of the 1280 x 1024 desktop.
constexpr POINT kTrayClickPoint = {1180, 1000};

struct RunningPlexor {
    KernelHandle process;
    DWORD processId = 0;
    HWND form = nullptr;
};

class PictureSession {
public:
    explicit PictureSession(std::wstring folder) : folder_(std::move(folder)) {}

    // Saves what the screen shows of window as <folder>\<name>.png; a missing window
    // counts as a picture not saved.
    void Save(HWND window, const wchar_t* name) {
        const std::wstring file = folder_ + L"\\" + name + L".png";
        if (window && SaveWindowPicture(window, file)) {
            wprintf(L"saved %ls.png\n", name);
        } else {
            fwprintf(stderr, L"no picture %ls.png\n", name);
            ++missing_;
        }
        fflush(stdout);
    }
    int Missing() const { return missing_; }

private:
    std::wstring folder_;
    int missing_ = 0;
};

// The number of a message registered under a name of Plexor's.
UINT RegisteredMessage(const char* name) {
    return RegisterWindowMessageW(std::wstring(name, name + strlen(name)).c_str());
}

bool StartProgram(const std::wstring& commandLine, RunningPlexor* started) {
    std::wstring line = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        fwprintf(stderr, L"cannot start %ls\n", commandLine.c_str());
        return false;
    }
    const KernelHandle thread(info.hThread);
    KernelHandle process(info.hProcess);
    if (started) {
        started->process = std::move(process);
        started->processId = info.dwProcessId;
    }
    return true;
}

HWND WaitForMainForm(DWORD processId) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND form = FindWindowW(kMainFormWindowClass, nullptr);
        DWORD owner = 0;
        if (form) GetWindowThreadProcessId(form, &owner);
        if (owner == processId) return form;
        if (GetTickCount() - start > kStartTimeoutMs) return nullptr;
        Sleep(50);
    }
}

// Starts Plexor and waits until it runs. Wine has no shell desktop with icons: the icon
// set-up says so in a box and shows the main window; the box is answered and the window
// minimized, which hides it, so the screen is free for the pictures.
bool StartPlexor(const std::wstring& program, RunningPlexor& plexor) {
    if (!StartProgram(L"\"" + program + L"\"", &plexor)) return false;
    plexor.form = WaitForMainForm(plexor.processId);
    if (!plexor.form) {
        fwprintf(stderr, L"Plexor's main form did not come up\n");
        return false;
    }
    if (HWND box = WaitForWindowOf(plexor.processId, kDialogClass, IDOK, kWindowTimeoutMs)) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        WaitUntilGone(box, kWindowTimeoutMs);
    }
    PostMessageW(plexor.form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    LetSettle(plexor.form, kSettleMs, kWindowTimeoutMs);
    return true;
}

// Notepad with a sample file, so the options dialog lists a task window and its preview
// shows more than an empty desktop.
void StartNotepad(const std::wstring& file) {
    if (file.empty() || !StartProgram(L"notepad.exe \"" + file + L"\"", nullptr)) return;
    const std::wstring title = file.substr(file.find_last_of(L'\\') + 1) + L" - Notepad";
    const DWORD start = GetTickCount();
    while (!FindWindowW(nullptr, title.c_str()) && GetTickCount() - start < kWindowTimeoutMs) Sleep(50);
    Sleep(kSettleMs);
}

void SendMenuCommand(const RunningPlexor& plexor, UINT command) {
    PostMessageW(plexor.form, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// Waits for the dialog of the process that holds controlId, brings it to the front and
// saves its picture as name. The dialog, or nullptr when it did not come.
HWND PictureOfDialog(const RunningPlexor& plexor, PictureSession& pictures, int controlId, const wchar_t* name) {
    HWND dialog = WaitForWindowOf(plexor.processId, kDialogClass, controlId, kWindowTimeoutMs);
    if (dialog) {
        LetSettle(dialog, kSettleMs);
        BringToFront(dialog);
        LetSettle(dialog, kSettleMs);
    }
    pictures.Save(dialog, name);
    return dialog;
}

void CloseDialog(HWND dialog, int commandId) {
    if (!dialog) return;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(commandId, BN_CLICKED), 0);
    if (!WaitUntilGone(dialog, kWindowTimeoutMs)) fwprintf(stderr, L"a dialog did not close\n");
}

void TrayMenuPicture(const RunningPlexor& plexor, PictureSession& pictures) {
    SetCursorPos(kTrayClickPoint.x, kTrayClickPoint.y);
    PostMessageW(plexor.form, RegisteredMessage(kTrayMessageName), 0, kTrayRightButtonUp);
    HWND menu = WaitForWindowOf(plexor.processId, kMenuClass, 0, kWindowTimeoutMs);
    if (menu) LetSettle(plexor.form, kSettleMs);
    pictures.Save(menu, L"tray-menu");
    if (!menu) return;
    // The menu's own loop takes Escape from the queue of Plexor's thread.
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    if (!WaitUntilGone(menu, kWindowTimeoutMs)) {
        PostMessageW(plexor.form, WM_CANCELMODE, 0, 0);
        WaitUntilGone(menu, kWindowTimeoutMs);
    }
}

void OptionsPictures(const RunningPlexor& plexor, PictureSession& pictures) {
    constexpr const wchar_t* kPages[] = {L"options-hotkeys", L"options-names", L"options-wallpaper",
                                         L"options-icons", L"options-rules"};
    SendMenuCommand(plexor, static_cast<UINT>(TrayItem::Options));
    HWND dialog = PictureOfDialog(plexor, pictures, IDC_DESKTOPS, kPages[0]);
    HWND tabs = dialog ? DescendantOfClass(dialog, kTabControlClass) : nullptr;
    for (int page = 1; page < static_cast<int>(std::size(kPages)); ++page) {
        const bool clicked = tabs && ClickTab(plexor.process.Get(), tabs, page);
        if (clicked) LetSettle(dialog, kSettleMs);
        pictures.Save(clicked ? dialog : nullptr, kPages[page]);
    }
    CloseDialog(dialog, IDC_CLOSE);
}

void DialogPicture(const RunningPlexor& plexor, PictureSession& pictures, UINT command, int controlId,
                   const wchar_t* name) {
    SendMenuCommand(plexor, command);
    CloseDialog(PictureOfDialog(plexor, pictures, controlId, name), IDCANCEL);
}

// Ends Plexor as its uninstaller does: every hidden window comes back.
void EndPlexor(const RunningPlexor& plexor) {
    PostMessageW(plexor.form, RegisteredMessage(kExitShowingEveryWindowMessageName), 0, 0);
    if (WaitForSingleObject(plexor.process.Get(), kWindowTimeoutMs) == WAIT_OBJECT_0) return;
    fwprintf(stderr, L"Plexor did not end on request; it is ended\n");
    TerminateProcess(plexor.process.Get(), 1);
}

// The tray icons of the desktop's number, drawn as the tray gets them.
void TrayNumberPicture(PictureSession& pictures) {
    TrayNumberSheet sheet;
    const DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < kSettleMs) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(20);
    }
    pictures.Save(sheet.Window(), L"tray-number");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fwprintf(stderr, L"usage: screenshot_driver <Plexor.exe> <output folder>\n");
        return 2;
    }
    SetProcessDPIAware();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return kNotUp;
    PictureSession pictures(argv[2]);
    RunningPlexor plexor;
    if (!WriteSampleSettings()) return kNotUp;
    StartNotepad(WriteSampleDesktopFiles());
    if (!StartPlexor(argv[1], plexor)) return kNotUp;

    TrayMenuPicture(plexor, pictures);
    OptionsPictures(plexor, pictures);
    DialogPicture(plexor, pictures, static_cast<UINT>(TrayItem::Exit), IDC_EXIT_OPTIONS, L"exit-dialog");
    DialogPicture(plexor, pictures, kFirstDesktopCommand + kProtectedDesktop, IDC_LOGIN_PASSWORD, L"login");
    DialogPicture(plexor, pictures, static_cast<UINT>(TrayItem::About), IDC_ABOUT_OK, L"about");
    EndPlexor(plexor);
    TrayNumberPicture(pictures);
    CoUninitialize();
    return pictures.Missing();
}
