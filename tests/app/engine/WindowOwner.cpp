// Test helper: a process that owns real top-level windows and runs their message loop
// until it gets WM_QUIT (or is ended).
//
//   engine_window_owner <ready event> <window>...
//     titled:<title>       visible overlapped window with caption and border
//     untitled             visible overlapped window without a title
//     borderless:<title>   visible popup window with a title but no border or caption
//     taskbar:<title>      a titled window of the taskbar's class "Shell_TrayWnd"
//     titled*<n>:<prefix>  n titled windows "<prefix> 1" … "<prefix> n"
//     hangable:<title>     a titled window with a thread of its own, which hangs on request:
//                          the registered message "HexaplaneEngineTestHang" makes the thread
//                          set the event "HexaplaneWindowOwner.Hung.<process id>" and then
//                          wait, without handling any message, until the test sets
//                          "HexaplaneWindowOwner.Wake.<process id>"
// Each window's GWLP_USERDATA holds its 1-based position among the windows made, so a
// test can tell them apart. The ready event is set once every window exists.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

constexpr wchar_t kClassName[] = L"HexaplaneEngineTestWindow";
constexpr wchar_t kHangableClassName[] = L"HexaplaneEngineTestHangableWindow";
int made = 0;

// Windows raises EVENT_OBJECT_SHOW when a window made visible shows; Wine 8 raises only
// EVENT_OBJECT_CREATE. The helper raises the event itself, as Windows would, so that
// followers of window events see its windows appear.
void RaiseShowEvent(HWND hwnd, DWORD style) {
    if (hwnd && (style & WS_VISIBLE)) NotifyWinEvent(EVENT_OBJECT_SHOW, hwnd, OBJID_WINDOW, CHILDID_SELF);
}

UINT hangMessage = 0;
HANDLE hungEvent = nullptr;
HANDLE wakeEvent = nullptr;

LRESULT CALLBACK HangableProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == hangMessage && hangMessage != 0) {
        SetEvent(hungEvent);
        WaitForSingleObject(wakeEvent, INFINITE);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

struct HangableStart {
    std::wstring title;
    int position;
    HANDLE created;
};

DWORD WINAPI RunHangableWindow(LPVOID parameter) {
    auto& start = *static_cast<HangableStart*>(parameter);
    HWND hwnd = CreateWindowExW(0, kHangableClassName, start.title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                10 + start.position, 10 + start.position, 200, 120, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, start.position);
    RaiseShowEvent(hwnd, WS_VISIBLE);
    SetEvent(start.created);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

void MakeHangable(const std::wstring& title) {
    if (!hangMessage) {
        hangMessage = RegisterWindowMessageW(L"HexaplaneEngineTestHang");
        const std::wstring id = std::to_wstring(GetCurrentProcessId());
        hungEvent = CreateEventW(nullptr, FALSE, FALSE, (L"HexaplaneWindowOwner.Hung." + id).c_str());
        wakeEvent = CreateEventW(nullptr, FALSE, FALSE, (L"HexaplaneWindowOwner.Wake." + id).c_str());
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = HangableProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kHangableClassName;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&windowClass);
    }
    HangableStart start{title, ++made, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, RunHangableWindow, &start, 0, nullptr);
    if (thread) {
        WaitForSingleObject(start.created, 10000);
        CloseHandle(thread);
    }
    CloseHandle(start.created);
}

void Make(DWORD style, const std::wstring& title, const wchar_t* className = kClassName) {
    HWND hwnd = CreateWindowExW(0, className, title.c_str(), style, 10 + made, 10 + made, 200, 120, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, ++made);
    RaiseShowEvent(hwnd, style);
}

void MakeTaskbar(const std::wstring& title) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"Shell_TrayWnd";
    RegisterClassW(&windowClass);
    Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, title, L"Shell_TrayWnd");
}

void MakeFromArgument(const std::wstring& argument) {
    const DWORD titled = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    if (argument.rfind(L"titled*", 0) == 0) {
        size_t colon = argument.find(L':');
        int count = std::stoi(argument.substr(7, colon - 7));
        std::wstring prefix = colon == std::wstring::npos ? L"Window" : argument.substr(colon + 1);
        for (int i = 1; i <= count; ++i) Make(titled, prefix + L" " + std::to_wstring(i));
    } else if (argument.rfind(L"titled:", 0) == 0) {
        Make(titled, argument.substr(7));
    } else if (argument == L"untitled") {
        Make(titled, L"");
    } else if (argument.rfind(L"hangable:", 0) == 0) {
        MakeHangable(argument.substr(9));
    } else if (argument.rfind(L"taskbar:", 0) == 0) {
        MakeTaskbar(argument.substr(8));
    } else if (argument.rfind(L"borderless:", 0) == 0) {
        Make(WS_POPUP | WS_VISIBLE, argument.substr(11));
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&windowClass);

    for (int i = 2; i < argc; ++i) MakeFromArgument(argv[i]);

    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[1]);
    LocalFree(argv);
    if (ready) {
        SetEvent(ready);
        CloseHandle(ready);
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
