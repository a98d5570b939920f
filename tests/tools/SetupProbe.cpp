// The setup test's hands inside the Wine prefix (tests/tools/setup-test):
//   setup_probe controls <ProgID>...   creates each control by its class name as registered
//                                      for the user, prints "<ProgID> <server file>";
//                                      exit code: failures
//   setup_probe library <file> <ProgID>...  creates each control through the class factory
//                                      of that library file (its class id as registered)
//   setup_probe start <Plexor.exe>     starts Plexor, answers its box about the missing
//                                      desktop icons and returns once it runs (0)
//   setup_probe switch <desktop>       the tray menu's command of a desktop (0-based)
//   setup_probe exit-layout            opens the exit dialog, prints "<dpi>" and then
//                                      "<id> <left> <top> <width> <height>" per control
//                                      (client coordinates), and cancels the dialog
//   setup_probe window <title> <shown|hidden>   exit code 0 when a window so titled is so
//   setup_probe running                0 when a Plexor main form exists
//   setup_probe start-first <Plexor.exe>  starts Plexor as a new user's first start and
//                                      returns once its language dialog is up (0), open
//   setup_probe program-runs           0 when a process of a Plexor.exe runs
//   setup_probe freeze | thaw          stops or resumes every thread of the running Plexor
//                                      (one that hangs)
// It is aware of the monitor's DPI itself, so it reads what Plexor lays out.
#include "ExitDialogIds.h"
#include "MainForm.h"
#include "TrayMenu.h"

#include <windows.h>
#include <ole2.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr UINT kExitDialogControls[] = {IDC_EXIT_LABEL1, IDC_EXIT_OPTIONS, IDC_EXIT_COMMAND1, IDC_EXIT_IMAGE1,
                                         IDCANCEL};

bool WaitFor(bool (*condition)(void*), void* context, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!condition(context)) {
        if (GetTickCount() - start > ms) return false;
        Sleep(50);
    }
    return true;
}

struct DialogSearch {
    DWORD processId;
    HWND found = nullptr;
};

BOOL CALLBACK FindProcessDialog(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<DialogSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (owner != search.processId || std::wstring(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    search.found = window;
    return FALSE;
}

HWND VisibleDialogOf(DWORD processId) {
    DialogSearch search{processId};
    EnumWindows(FindProcessDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Form() { return FindWindowW(kMainFormWindowClass, nullptr); }

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

// A text value of the user's classes (HKEY_CURRENT_USER\Software\Classes\<path>), read in
// this process's own view of the registry; empty when absent.
std::wstring UserClassesValue(const std::wstring& path) {
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + path).c_str(), nullptr, RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

// Windows finds a class name among the user's classes before the machine's; Wine's COM
// reads the machine's only. So the class name is resolved here as Windows resolves it, in
// this process's view of the user's classes, and the control is made by the class factory
// of the library registered there.
// Creates the class of progId through the class factory of the library file server.
bool CreateThrough(const std::wstring& server, const std::wstring& progId) {
    const std::wstring clsidText = UserClassesValue(progId + L"\\CLSID");
    CLSID clsid = {};
    HMODULE library = server.empty() ? nullptr : LoadLibraryW(server.c_str());
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    auto getClassObject =
        library ? reinterpret_cast<GetClassObject>(GetProcAddress(library, "DllGetClassObject")) : nullptr;
    IClassFactory* factory = nullptr;
    IUnknown* control = nullptr;
    HRESULT result = E_FAIL;
    if (getClassObject && SUCCEEDED(CLSIDFromString(clsidText.c_str(), &clsid)) &&
        SUCCEEDED(result = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) {
        result = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&control));
        factory->Release();
    }
    if (!control) {
        wprintf(L"%ls not-created:0x%08lx:%ls\n", progId.c_str(), static_cast<unsigned long>(result),
                server.empty() ? L"not-registered" : server.c_str());
        return false;
    }
    wprintf(L"%ls %ls\n", progId.c_str(), server.c_str());
    control->Release();
    return true;
}

// Windows finds a class name among the user's classes before the machine's; Wine's COM
// reads the machine's only. So the class name is resolved here as Windows resolves it, in
// this process's view of the user's classes, and the control is made by the class factory
// of the library registered there.
int Controls(int count, wchar_t** progIds, const wchar_t* library = nullptr) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return count;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const std::wstring clsidText = UserClassesValue(std::wstring(progIds[i]) + L"\\CLSID");
        const std::wstring server =
            library ? library : UserClassesValue(L"CLSID\\" + clsidText + L"\\InprocServer32");
        if (!CreateThrough(server, progIds[i])) ++failures;
    }
    CoUninitialize();
    return failures;
}

int Start(const wchar_t* program) {
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        fwprintf(stderr, L"cannot start %ls\n", program);
        return 1;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    const DWORD processId = info.dwProcessId;
    // Wine has no shell desktop with icons: the start says so in a box, answered here.
    HWND box = nullptr;
    const DWORD start = GetTickCount();
    while (!(box = VisibleDialogOf(processId))) {
        if (GetTickCount() - start > 60000) {
            fwprintf(stderr, L"Plexor did not come up\n");
            return 1;
        }
        Sleep(50);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!WaitFor([](void* window) { return !IsWindow(static_cast<HWND>(window)); }, box, 20000)) return 1;
    HWND form = Form();
    DWORD_PTR answer = 0;
    if (!form || !SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &answer)) return 1;
    wprintf(L"started\n");
    return 0;
}

int Switch(int desktop) {
    HWND form = Form();
    if (!form) return 1;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(form, WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand + desktop, 0), 0, SMTO_NORMAL, 60000,
                               &answer)
               ? 0
               : 1;
}

int ExitLayout() {
    HWND form = Form();
    if (!form) return 1;
    const DWORD processId = ProcessOf(form);
    PostMessageW(form, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(TrayItem::Exit), 0), 0);
    HWND dialog = nullptr;
    const DWORD start = GetTickCount();
    while (!(dialog = VisibleDialogOf(processId))) {
        if (GetTickCount() - start > 20000) return 1;
        Sleep(50);
    }
    HDC screen = GetDC(nullptr);
    wprintf(L"%d\n", GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    for (UINT id : kExitDialogControls) {
        HWND control = GetDlgItem(dialog, static_cast<int>(id));
        RECT rect = {};
        if (!control || !GetWindowRect(control, &rect)) return 1;
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        wprintf(L"%u %ld %ld %ld %ld\n", id, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return WaitFor([](void* window) { return !IsWindow(static_cast<HWND>(window)); }, dialog, 20000) ? 0 : 1;
}

// Starts program and waits until it shows a dialog (at a first start: the language dialog).
int StartFirst(const wchar_t* program) {
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        fwprintf(stderr, L"cannot start %ls\n", program);
        return 1;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    const DWORD processId = info.dwProcessId;
    const DWORD start = GetTickCount();
    while (!VisibleDialogOf(processId)) {
        if (GetTickCount() - start > 60000) {
            fwprintf(stderr, L"no language dialog\n");
            return 1;
        }
        Sleep(50);
    }
    wprintf(L"language dialog\n");
    return 0;
}

// The ids of the running processes of a Plexor.exe.
std::vector<DWORD> PlexorProcesses() {
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, L"Plexor.exe") == 0) found.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}

// Suspends (or resumes) every thread of the process of the running Plexor's main form.
int Freeze(bool freeze) {
    HWND form = Form();
    if (!form) return 1;
    const DWORD processId = ProcessOf(form);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int threads = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId) continue;
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (!thread) continue;
        if ((freeze ? SuspendThread(thread) : ResumeThread(thread)) != static_cast<DWORD>(-1)) ++threads;
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return threads > 0 ? 0 : 1;
}

int Window(const wchar_t* title, const wchar_t* state) {
    HWND window = FindWindowW(nullptr, title);
    if (!window) {
        wprintf(L"missing\n");
        return 1;
    }
    const bool shown = IsWindowVisible(window);
    wprintf(L"%ls\n", shown ? L"shown" : L"hidden");
    return (std::wstring(state) == L"shown") == shown ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDPIAware();
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"controls") return Controls(argc - 2, argv + 2);
    if (command == L"library" && argc >= 4) return Controls(argc - 3, argv + 3, argv[2]);
    if (command == L"start" && argc == 3) return Start(argv[2]);
    if (command == L"switch" && argc == 3) return Switch(_wtoi(argv[2]));
    if (command == L"exit-layout") return ExitLayout();
    if (command == L"window" && argc == 4) return Window(argv[2], argv[3]);
    if (command == L"running") return Form() ? 0 : 1;
    if (command == L"start-first" && argc == 3) return StartFirst(argv[2]);
    if (command == L"program-runs") return PlexorProcesses().empty() ? 1 : 0;
    if (command == L"freeze") return Freeze(true);
    if (command == L"thaw") return Freeze(false);
    fwprintf(stderr, L"usage: setup_probe controls|start|switch|exit-layout|window|running ...\n");
    return 2;
}
