// Black-box switch benchmark: the switch a user waits for, timed from outside Plexor.
//
// Helper programs own W titled windows (W = 10, 50, 200, spread over 1, 5 and 20
// processes). Plexor.exe runs as its own process under a throwaway name with the settings a
// new user has once two desktops have hotkeys: the control libraries registered for the
// user as the setup registers them (so previews are taken), one desktop file on each
// desktop, no language dialog. A switch is requested as the user's hotkey requests it: a
// real key press (SendInput of CTRL+F12 for desktop 2, CTRL+F11 for desktop 1). The time runs
// from the press until IsWindowVisible is false for every one of the W windows, and from the
// press back until it is true for every one, 10 times each. In the same run and interleaved
// with it, a minimal switcher of this program (a window of its own thread that only calls
// ShowWindowAsync for all of the same windows at once when its hotkeys SHIFT+F12 / SHIFT+F11
// are pressed, then waits until they have followed) gives the baseline, timed the same way.
//
// Prints per W the min/median/max of both and the ratio of the medians, the time from
// CreateProcess until Plexor is ready (tray icon added and both desktop hotkeys
// registered) with 10 and with 200 windows, then the time from a rule's window being
// shown to its being hidden: Plexor started again with one window rule that sends this
// program's windows to desktop 2, and this program started again to show 50 windows one
// after another (RuleWindowTimes; median and max). Last, once Plexor has made one switch and
// back and everything has settled, the idle memory of Plexor, its watchdog, notepad and the
// smallest program that only waits on a handle (wait_on_handle), then the line "settled",
// after which the four are held for five seconds (bench/run-plexor-switch-bench reads the
// Linux processes' figures then: under Wine PrivateUsage of another process reads 0).
//
//   plexor_switch_bench [settle seconds, default 10]
//   plexor_switch_bench rule   (the rule figure alone)
//   plexor_switch_bench start [starts, default 5]   (the start-to-ready figure alone, each start)
//   plexor_switch_bench --rule-windows <result file>   (the window process of the rule figure)
#include "ControlLibraryUnderTest.h"
#include "MainForm.h"
#include "PlexorProcess.h"
#include "ProcessMemory.h"
#include "RuleWindowTimes.h"
#include "SystemText.h"
#include "WindowOwnerProcess.h"
#include "WindowRuleFollower.h"
#include "WindowRuleSettings.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kProgramName[] = L"PlexorSwitchBench";
constexpr int kRounds = 10;
constexpr DWORD kWaitLimitMs = 60000;

// Plexor's desktop hotkeys as stored ("<modifier>,<key>": CTRL with F11 / F12) and as pressed.
constexpr wchar_t kDesktop1Hotkey[] = L"1,49";
constexpr wchar_t kDesktop2Hotkey[] = L"1,50";
struct KeyPress {
    WORD modifier;
    WORD key;
};
constexpr KeyPress kPlexorToDesktop1{VK_CONTROL, VK_F11};
constexpr KeyPress kPlexorToDesktop2{VK_CONTROL, VK_F12};
constexpr KeyPress kMinimalShow{VK_SHIFT, VK_F11};
constexpr KeyPress kMinimalHide{VK_SHIFT, VK_F12};
constexpr int kMinimalShowId = 1;
constexpr int kMinimalHideId = 2;

double NowMs() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void Press(const KeyPress& press) {
    INPUT inputs[4] = {};
    for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = press.modifier;
    inputs[1].ki.wVk = press.key;
    inputs[2].ki.wVk = press.key;
    inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
    inputs[3].ki.wVk = press.modifier;
    inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, inputs, sizeof(INPUT));
}

// Waits until every window is shown or every one hidden, as IsWindowVisible tells; the
// milliseconds from start, or a negative number when that did not happen in time.
double UntilEvery(const std::vector<HWND>& windows, bool visible, double start) {
    size_t settled = 0;
    while (NowMs() - start < kWaitLimitMs) {
        while (settled < windows.size() && (IsWindowVisible(windows[settled]) != FALSE) == visible) ++settled;
        if (settled == windows.size()) {
            // Windows may change in any order: the last look covers all of them.
            if (std::all_of(windows.begin(), windows.end(),
                            [&](HWND hwnd) { return (IsWindowVisible(hwnd) != FALSE) == visible; }))
                return NowMs() - start;
            settled = 0;
        }
    }
    return -1;
}

// The minimal switcher: a window of its own thread holding two hotkeys; on one it hides
// the windows, on the other it shows them: one ShowWindowAsync each, all asked at once so
// that no owner waits for another, then it waits until every window has followed.
class MinimalSwitcher {
public:
    explicit MinimalSwitcher(const std::vector<HWND>& windows) : windows_(windows) {
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
        WaitForSingleObject(ready_, 10000);
    }
    ~MinimalSwitcher() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
        CloseHandle(ready_);
    }
    MinimalSwitcher(const MinimalSwitcher&) = delete;
    MinimalSwitcher& operator=(const MinimalSwitcher&) = delete;
    bool Ready() const { return registered_; }

private:
    // Every window is asked at once, then the switcher waits until each has followed, as
    // a switcher that confirms its work must (at most as long as the bench waits): it
    // looks every millisecond and answers what is sent to its thread meanwhile.
    void HideOrShow(int how) const {
        for (HWND window : windows_) ShowWindowAsync(window, how);
        const bool visible = how != SW_HIDE;
        std::vector<HWND> pending = windows_;
        const double start = NowMs();
        while (!pending.empty() && NowMs() - start < kWaitLimitMs) {
            std::erase_if(pending, [&](HWND window) { return (IsWindowVisible(window) != FALSE) == visible; });
            if (pending.empty()) break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_HOTKEY) {
            auto* self = reinterpret_cast<MinimalSwitcher*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            if (self) self->HideOrShow(wParam == kMinimalHideId ? SW_HIDE : SW_SHOW);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    static DWORD WINAPI Run(LPVOID parameter) {
        auto* self = static_cast<MinimalSwitcher*>(parameter);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"HexaplaneMinimalSwitcher";
        RegisterClassW(&windowClass);
        HWND hwnd = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->registered_ = hwnd && RegisterHotKey(hwnd, kMinimalShowId, MOD_SHIFT, kMinimalShow.key) &&
                            RegisterHotKey(hwnd, kMinimalHideId, MOD_SHIFT, kMinimalHide.key);
        SetEvent(self->ready_);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        UnregisterHotKey(hwnd, kMinimalShowId);
        UnregisterHotKey(hwnd, kMinimalHideId);
        DestroyWindow(hwnd);
        return 0;
    }

    std::vector<HWND> windows_;
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    bool registered_ = false;
};

// The three control libraries of the build registered for this user, as the setup
// registers them ("regsvr32 /n /i:user"), and unregistered at the end.
class ControlsRegisteredForUser {
public:
    ControlsRegisteredForUser() {
        for (const wchar_t* name : {L"Lintel.dll", L"Quillon.dll", L"Vantor.dll"}) {
            HMODULE library = LoadLibraryW((ProgramFolder() + name).c_str());
            if (library && SUCCEEDED(InstallForUser(library, true))) {
                libraries_.push_back(library);
            } else {
                std::printf("cannot register %ls for the user\n", name);
                if (library) FreeLibrary(library);
            }
        }
    }
    ~ControlsRegisteredForUser() {
        for (HMODULE library : libraries_) {
            InstallForUser(library, false);
            FreeLibrary(library);
        }
    }
    ControlsRegisteredForUser(const ControlsRegisteredForUser&) = delete;
    ControlsRegisteredForUser& operator=(const ControlsRegisteredForUser&) = delete;

private:
    std::vector<HMODULE> libraries_;
};

void WriteDesktopValue(const std::wstring& appKey, const wchar_t* setting, const wchar_t* desktop,
                       const wchar_t* value) {
    const std::wstring key = appKey + L"\\" + setting;
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), desktop, REG_SZ, value,
                    static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

// Plexor started and loaded: its form, and when it was ready.
struct StartedPlexor {
    KernelHandle process;
    DWORD processId = 0;
    HWND form = nullptr;
    double readyMs = -1;
};

bool HotkeysRegistered() { return GlobalFindAtomW(L"V0") != 0 && GlobalFindAtomW(L"V1") != 0; }

// Answers a message box of Plexor's that is up.
bool AnswerBoxOf(DWORD processId) {
    HWND box = WindowOfProcess(processId, L"#32770");
    if (!box || !IsWindowVisible(box)) return false;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return true;
}

// Starts the copy and waits until its tray icon exists and both desktop hotkeys are
// registered. A message box that comes up at the start (under Wine: that there is no
// shell desktop to customise) is answered, also when it comes after that: until no box has
// been up for a second. A box left open would be a window of the desktop, hidden and shown
// again by every switch measured.
StartedPlexor StartPlexor(const ProgramCopy& copy) {
    StartedPlexor started;
    const double start = NowMs();
    started.process = copy.Start(started.processId);
    if (!started.process) return started;
    while (NowMs() - start < kWaitLimitMs && WaitForSingleObject(started.process.Get(), 0) == WAIT_TIMEOUT) {
        if (!started.form) started.form = WindowOfProcess(started.processId, L"HexaplaneFrmSettings");
        AnswerBoxOf(started.processId);
        if (started.form && TrayIconExists(started.form) && HotkeysRegistered()) {
            started.readyMs = NowMs() - start;
            break;
        }
        // A look each millisecond: looking without a pause would take from Plexor's start
        // the processor and the server it waits for.
        Sleep(1);
    }
    for (double quietSince = NowMs(); started.readyMs >= 0 && NowMs() - quietSince < 1000 && NowMs() - start < kWaitLimitMs;) {
        if (AnswerBoxOf(started.processId)) quietSince = NowMs();
        Sleep(20);
    }
    return started;
}

// Waits until Plexor's message hub has handled everything before this call.
void UntilPlexorIdle(HWND form) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, kWaitLimitMs, &result);
}

void ClosePlexor(StartedPlexor& plexor) {
    if (!plexor.process || WaitForSingleObject(plexor.process.Get(), 0) != WAIT_TIMEOUT) return;
    PostMessageW(plexor.form, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(plexor.process.Get(), 30000) != WAIT_OBJECT_0) TerminateProcess(plexor.process.Get(), 1);
}

struct Figures {
    std::vector<double> times;
    int failures = 0;
    void Add(double ms) {
        if (ms < 0) ++failures;
        else times.push_back(ms);
    }
    double Min() const { return times.empty() ? 0 : *std::min_element(times.begin(), times.end()); }
    double Max() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
    double Median() const { return MedianOf(times); }
    std::string Text() const {
        char text[96];
        std::snprintf(text, sizeof text, "%.1f/%.1f/%.1f ms", Min(), Median(), Max());
        std::string result = text;
        if (failures) result += " (" + std::to_string(failures) + " not done within 60 s)";
        return result;
    }
};

double Ratio(const Figures& plexor, const Figures& minimal) {
    return minimal.Median() > 0 ? plexor.Median() / minimal.Median() : 0;
}

// A switch requested by a key press, timed until every window shows the state asked for.
double TimedSwitch(const KeyPress& press, const std::vector<HWND>& windows, bool visible) {
    const double start = NowMs();
    Press(press);
    return UntilEvery(windows, visible, start);
}

struct Owners {
    std::vector<std::unique_ptr<WindowOwnerProcess>> processes;
    std::vector<HWND> windows;
};

Owners StartOwners(int windows, int processes) {
    Owners owners;
    for (int p = 0; p < processes; ++p) {
        const std::wstring windowsOfOne =
            L"titled*" + std::to_wstring(windows / processes) + L":Bench " + std::to_wstring(p + 1) + L" window";
        owners.processes.push_back(std::make_unique<WindowOwnerProcess>(std::vector<std::wstring>{windowsOfOne}));
        const auto& made = owners.processes.back()->Windows();
        owners.windows.insert(owners.windows.end(), made.begin(), made.end());
    }
    return owners;
}

// Measures one W: Plexor's start with the windows there, then 10 rounds of Plexor's hide
// and show interleaved with the minimal switcher's. The start-to-ready time in ms, -1 when
// Plexor did not get ready.
double MeasureSwitches(const ProgramCopy& copy, int windowCount, int processCount) {
    Owners owners = StartOwners(windowCount, processCount);
    if (static_cast<int>(owners.windows.size()) != windowCount) {
        std::printf("W=%d: only %zu windows made\n", windowCount, owners.windows.size());
        return -1;
    }
    MinimalSwitcher minimal(owners.windows);
    StartedPlexor plexor = StartPlexor(copy);
    if (plexor.readyMs < 0) {
        std::printf("W=%d: Plexor did not get ready\n", windowCount);
        ClosePlexor(plexor);
        return -1;
    }
    // The start may still be busy with the windows; the rounds begin when it is done.
    UntilPlexorIdle(plexor.form);
    UntilEvery(owners.windows, true, NowMs());
    Sleep(500);

    Figures plexorHide, plexorShow, minimalHide, minimalShow;
    for (int round = 0; round < kRounds; ++round) {
        plexorHide.Add(TimedSwitch(kPlexorToDesktop2, owners.windows, false));
        UntilPlexorIdle(plexor.form);
        Sleep(100);
        plexorShow.Add(TimedSwitch(kPlexorToDesktop1, owners.windows, true));
        UntilPlexorIdle(plexor.form);
        Sleep(100);
        if (minimal.Ready()) {
            minimalHide.Add(TimedSwitch(kMinimalHide, owners.windows, false));
            Sleep(100);
            minimalShow.Add(TimedSwitch(kMinimalShow, owners.windows, true));
            Sleep(100);
        }
    }
    std::printf("W=%d: plexor hide min/median/max %s, show %s; minimal hide %s, show %s; ratio hide %.2f, show %.2f\n",
                windowCount, plexorHide.Text().c_str(), plexorShow.Text().c_str(), minimalHide.Text().c_str(),
                minimalShow.Text().c_str(), Ratio(plexorHide, minimalHide), Ratio(plexorShow, minimalShow));
    std::fflush(stdout);
    ClosePlexor(plexor);
    return plexor.readyMs;
}

// A rule that sends this program's windows to desktop 2 while desktop 1 is shown, followed
// by a Plexor started with it; one line with the figures. The rule goes again at the end.
bool MeasureRuleLatency(const ProgramCopy& copy, const std::wstring& appKey, const std::wstring& storeRoot) {
    WindowRule rule;
    rule.program = ProgramFileNameOf(GetCurrentProcessId());
    rule.desktop = 1;
    if (WriteWindowRules(appKey, {rule}) != 0) {
        std::printf("rule window shown to hidden: cannot store the rule\n");
        return false;
    }
    bool measured = false;
    {
        // Loaded: the box of the start answered; rules wait until then.
        RunningProgram plexor(copy);
        if (!plexor.Loaded()) {
            std::printf("rule window shown to hidden: Plexor did not get ready\n");
        } else {
            UntilPlexorIdle(plexor.Form());
            const RuleWindowTimes times = TimeRuleWindows(storeRoot + L"rule-bench.txt");
            std::printf("%s\n", times.Line().c_str());
            measured = times.Complete();
        }
        std::fflush(stdout);
    }
    WriteWindowRules(appKey, {});
    return measured;
}

KernelHandle StartProgram(const std::wstring& commandLine, DWORD& processId) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return {};
    CloseHandle(info.hThread);
    processId = info.dwProcessId;
    return KernelHandle(info.hProcess);
}

// Plexor after one switch to desktop 2 and back (a preview of each desktop held), its
// watchdog, notepad and wait_on_handle, side by side once they have settled.
void MeasureIdleMemory(const ProgramCopy& copy, DWORD settleMs) {
    Owners owners = StartOwners(10, 1);
    StartedPlexor plexor = StartPlexor(copy);
    if (plexor.readyMs < 0) {
        std::printf("idle: Plexor did not get ready\n");
        ClosePlexor(plexor);
        return;
    }
    UntilPlexorIdle(plexor.form);
    TimedSwitch(kPlexorToDesktop2, owners.windows, false);
    UntilPlexorIdle(plexor.form);
    TimedSwitch(kPlexorToDesktop1, owners.windows, true);
    UntilPlexorIdle(plexor.form);

    DWORD notepadId = 0, waiterId = 0;
    KernelHandle notepad = StartProgram(L"notepad.exe", notepadId);
    KernelHandle waiter = StartProgram(
        L"\"" + ProgramFolder() + L"wait_on_handle.exe\" " + std::to_wstring(GetCurrentProcessId()), waiterId);
    if (notepad) WaitForInputIdle(notepad.Get(), 30000);
    Sleep(settleMs);

    const DWORD watchdogId = WatchdogOf(plexor.processId);
    KernelHandle watchdog(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, watchdogId));
    std::printf("idle after one switch and back, settled %lu s:\n", settleMs / 1000);
    PrintMemoryOf(L"Plexor", plexor.process.Get());
    if (watchdog) PrintMemoryOf(L"PlexorWatchdog", watchdog.Get());
    else std::printf("PlexorWatchdog: not running\n");
    if (notepad) PrintMemoryOf(L"notepad", notepad.Get());
    if (waiter) PrintMemoryOf(L"wait_on_handle", waiter.Get());
    std::printf("settled\n");
    std::fflush(stdout);
    Sleep(5000);

    ClosePlexor(plexor);
    if (notepad) {
        AskToClose(notepadId);
        if (WaitForSingleObject(notepad.Get(), 15000) != WAIT_OBJECT_0) TerminateProcess(notepad.Get(), 1);
    }
    if (waiter) TerminateProcess(waiter.Get(), 0);
}

// The start-to-ready time alone, a few starts in a row with 10 and with 200 windows
// there; one line per W with each start and the median. The exit code.
int MeasureStartsAlone(const ProgramCopy& copy, int starts) {
    int status = 0;
    const int sizes[][2] = {{10, 1}, {200, 20}};
    for (const auto& size : sizes) {
        Owners owners = StartOwners(size[0], size[1]);
        std::vector<double> times;
        std::string each;
        for (int start = 0; start < starts; ++start) {
            StartedPlexor plexor = StartPlexor(copy);
            if (plexor.readyMs < 0) status = 1;
            else times.push_back(plexor.readyMs);
            char text[32];
            std::snprintf(text, sizeof text, " %.0f", plexor.readyMs);
            each += text;
            if (plexor.form) UntilPlexorIdle(plexor.form);
            ClosePlexor(plexor);
        }
        std::printf("start to ready with %d windows: median %.0f ms; each:%s\n", size[0], MedianOf(times),
                    each.c_str());
        std::fflush(stdout);
    }
    return status;
}

// The switch figures per W, the start, the rule's hide and the idle memory; the exit code.
int MeasureEverything(const ProgramCopy& copy, const std::wstring& appKey, const std::wstring& storeRoot,
                      DWORD settleMs) {
    int status = 0;
    std::printf("Plexor.exe as a process, hotkeys pressed with SendInput; minimal switcher: ShowWindowAsync for all, then waits until they follow; "
                "%d rounds per W\n",
                kRounds);
    std::fflush(stdout);
    double ready10 = -1, ready200 = -1;
    const int sizes[][2] = {{10, 1}, {50, 5}, {200, 20}};
    for (const auto& size : sizes) {
        const double ready = MeasureSwitches(copy, size[0], size[1]);
        if (ready < 0) status = 1;
        if (size[0] == 10) ready10 = ready;
        if (size[0] == 200) ready200 = ready;
    }
    std::printf("start to ready (tray icon and hotkeys): %.0f ms with 10 windows, %.0f ms with 200 windows\n",
                ready10, ready200);
    std::fflush(stdout);
    if (!MeasureRuleLatency(copy, appKey, storeRoot)) status = 1;
    MeasureIdleMemory(copy, settleMs);
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == kRuleWindowsArgument) return ShowRuleWindows(argv[2]);
    const bool ruleAlone = argc == 2 && std::wstring(argv[1]) == L"rule";
    const bool startsAlone = argc >= 2 && std::wstring(argv[1]) == L"start";
    const DWORD settleMs = (argc > 1 && !ruleAlone && !startsAlone ? static_cast<DWORD>(_wtoi(argv[1])) : 10) * 1000;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ControlsRegisteredForUser controls;
    int status = 0;
    {
        ProgramProfile profile(kProgramName, 2);
        const std::wstring appKey = profile.AppKey();
        WriteDesktopValue(appKey, L"hasHotkey", L"0", L"1");
        WriteDesktopValue(appKey, L"Hotkey", L"0", kDesktop1Hotkey);
        WriteDesktopValue(appKey, L"hasHotkey", L"1", L"1");
        WriteDesktopValue(appKey, L"Hotkey", L"1", kDesktop2Hotkey);
        ProgramCopy copy(kProgramName);
        if (!copy.Copied()) {
            std::printf("cannot copy Plexor\n");
            return 1;
        }
        // One desktop file on each desktop: desktop 1's in the desktop folder, desktop 2's in its store.
        const std::wstring desktopFile = DesktopFolder() + L"Bench desktop 1.txt";
        WriteSmallFile(desktopFile, "desktop 1");
        const std::wstring store2 = profile.StoreRoot() + L"1\\";
        CreateDirectoryW(profile.StoreRoot().c_str(), nullptr);
        CreateDirectoryW(store2.c_str(), nullptr);
        WriteSmallFile(store2 + L"Bench desktop 2.txt", "desktop 2");

        if (ruleAlone) {
            if (!MeasureRuleLatency(copy, appKey, profile.StoreRoot())) status = 1;
        } else if (startsAlone) {
            status = MeasureStartsAlone(copy, argc >= 3 ? std::max(1, _wtoi(argv[2])) : 5);
        } else {
            status = MeasureEverything(copy, appKey, profile.StoreRoot(), settleMs);
        }
        DeleteFileW(desktopFile.c_str());
    }
    CoUninitialize();
    return status;
}
