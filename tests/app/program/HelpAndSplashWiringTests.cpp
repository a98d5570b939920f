// The help and the splash screen as the program starts, runs and ends them: the tray
// menu's "Hilfe" opens the contents of plexor.chm beside the program without an owner,
// and the exit closes that viewer; the splash comes up at start only when "ShowSplash"
// says so.
#include "DialogDriver.h"
#include "EngineTestPlaces.h"
#include "ExitDialogIds.h"
#include "MessageBoxRecorder.h"
#include "PlexorApp.h"
#include "ScopedHandle.h"
#include "TrayMenu.h"

#include "PumpUntil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

struct ThreadWindowSearch {
    const wchar_t* className;
    int childId;  // 0: any window of the class; else a shown dialog with that item
    HWND found = nullptr;
};

BOOL CALLBACK FindThreadWindow(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<ThreadWindowSearch*>(param);
    if (ClassOf(window) != search.className) return TRUE;
    if (search.childId != 0 && !IsWindowVisible(window)) return TRUE;
    if (search.childId != 0 && !GetDlgItem(window, search.childId)) return TRUE;
    search.found = window;
    return FALSE;
}

HWND ThreadWindow(const wchar_t* className, int childId = 0) {
    ThreadWindowSearch search{className, childId};
    EnumThreadWindows(GetCurrentThreadId(), FindThreadWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What a timer does with the running program, step by step.
struct HelpScript {
    PlexorApp* app = nullptr;
    int step = 0;
    HWND viewer = nullptr;
    HWND viewerOwner = nullptr;
    bool viewerOpenAtExit = false;
};
HelpScript* helpScript = nullptr;

// Once the main form has told the help its file at the end of its loading: "Hilfe", then
// "Ende" and the exit dialog's confirmation.
void CALLBACK DriveHelpAndExit(HWND, UINT, UINT_PTR timer, DWORD) {
    HelpScript& script = *helpScript;
    MainForm* form = script.app->RunningMainForm();
    const CompiledHtmlHelp* help = script.app->Help().Object();
    if (!form || !form->IsLoaded() || !help || help->HelpFile().empty()) return;
    if (script.step == 0) {
        script.step = 1;
        SendMessageW(form->Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::Help), 0);
        script.viewer = ThreadWindow(L"HH Parent");
        script.viewerOwner = script.viewer ? GetWindow(script.viewer, GW_OWNER) : nullptr;
        PostMessageW(form->Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::Exit), 0);
        return;
    }
    if (script.step == 1) {
        HWND exitDialog = ThreadWindow(L"#32770", IDC_EXIT_COMMAND1);
        if (!exitDialog) return;
        script.step = 2;
        KillTimer(nullptr, timer);
        script.viewerOpenAtExit = IsWindow(script.viewer) != FALSE;
        SendDlgItemMessageW(exitDialog, IDC_EXIT_OPTIONS, CB_SETCURSEL, 0, 0);
        ClickButton(exitDialog, IDC_EXIT_COMMAND1);
    }
}

TEST(ProgramHelp, TheTrayHelpOpensTheContentsWithoutOwnerAndTheExitClosesThem) {
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    places.SetAppValue(L"MultiLang", L"ShowDialog", L"0");

    PlexorApp app(TheSystemShellNotifyIcon());
    HelpScript script{&app};
    helpScript = &script;
    const UINT_PTR driver = SetTimer(nullptr, 0, 50, DriveHelpAndExit);
    app.Run();
    KillTimer(nullptr, driver);
    helpScript = nullptr;

    ASSERT_EQ(script.step, 2) << "the program ran up to its exit dialog";
    ASSERT_NE(script.viewer, nullptr) << "the help contents opened";
    EXPECT_EQ(script.viewerOwner, nullptr);
    EXPECT_TRUE(script.viewerOpenAtExit);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(script.viewer); })) << "the program's end closed the viewer";
    for (const MessageBoxRequest& box : boxes.Shown()) EXPECT_EQ(box.text.find(L"Help File"), std::wstring::npos);
    TheDesktopModel().desktopCount = 1;
}

// The splash screen's window is made on this thread: a hook on window creation sees it
// however short it stays.
bool splashCreated = false;

LRESULT CALLBACK WatchWindowCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && ClassOf(reinterpret_cast<HWND>(wParam)) == L"HexaplaneFrmSplash")
        splashCreated = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

PlexorApp* closingApp = nullptr;

void CALLBACK CloseLoadedForm(HWND, UINT, UINT_PTR timer, DWORD) {
    MainForm* form = closingApp ? closingApp->RunningMainForm() : nullptr;
    if (form && form->IsLoaded()) {
        KillTimer(nullptr, timer);
        PostMessageW(form->Window(), WM_CLOSE, 0, 0);
    }
}

TEST(ProgramSplash, TheStartShowsTheSplashOnlyWhenShowSplashIsSetToOtherThanZero) {
    struct Case {
        const wchar_t* showSplash;  // nullptr: the value is absent
        bool shown;
    };
    for (const Case& c : {Case{nullptr, false}, Case{L"0", false}, Case{L"1", true}}) {
        SCOPED_TRACE(c.showSplash ? std::string(c.showSplash, c.showSplash + wcslen(c.showSplash)) : "absent");
        EngineTestPlaces places;
        SystemBackgroundGuard background;
        MessageBoxRecorder boxes;
        places.SetAppValue(L"MultiLang", L"ShowDialog", L"0");
        if (c.showSplash) places.SetAppValue(L"", L"ShowSplash", c.showSplash);

        splashCreated = false;
        WindowsHook hook(SetWindowsHookExW(WH_CBT, WatchWindowCreation, nullptr, GetCurrentThreadId()));
        ASSERT_TRUE(hook);
        PlexorApp app(TheSystemShellNotifyIcon());
        closingApp = &app;
        const UINT_PTR closer = SetTimer(nullptr, 0, 50, CloseLoadedForm);
        app.Run();
        KillTimer(nullptr, closer);
        closingApp = nullptr;
        EXPECT_EQ(splashCreated, c.shown);
    }
}

}  // namespace
