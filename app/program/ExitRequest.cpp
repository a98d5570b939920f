#include "ExitRequest.h"

#include "ExitRequestListener.h"
#include "MainForm.h"
#include "ScopedHandle.h"

#include <cwctype>
#include <string>
#include <vector>

namespace {

std::wstring Trimmed(const wchar_t* text) {
    std::wstring result = text ? text : L"";
    const size_t first = result.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return {};
    return result.substr(first, result.find_last_not_of(L" \t") - first + 1);
}

std::wstring LowerCase(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
    return text;
}

// The file name of a process's program in lower case; empty when it cannot be read.
std::wstring ProgramFileNameOf(HANDLE process) {
    wchar_t path[2048] = {};
    DWORD length = 2048;
    if (!QueryFullProcessImageNameW(process, 0, path, &length)) return {};
    std::wstring full(path, length);
    const size_t slash = full.find_last_of(L"\\/");
    return LowerCase(slash == std::wstring::npos ? full : full.substr(slash + 1));
}

std::wstring OwnProgramFileName() {
    wchar_t path[2048] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, 2048);
    std::wstring full(path, length);
    const size_t slash = full.find_last_of(L"\\/");
    return LowerCase(slash == std::wstring::npos ? full : full.substr(slash + 1));
}

struct RunningCopy {
    DWORD processId;
    // The window the request goes to: the copy's request listener, or the main form of a
    // copy of an earlier version, which had none.
    HWND window;
    bool listener;
    KernelHandle process;
};

struct CopySearch {
    std::wstring programFileName;
    std::vector<RunningCopy> found;
};

BOOL CALLBACK CollectRunningCopy(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<CopySearch*>(param);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    const bool listener = std::wstring(className) == kExitRequestListenerClass;
    if (!listener && std::wstring(className) != kMainFormWindowClass) return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == 0 || processId == GetCurrentProcessId()) return TRUE;
    for (RunningCopy& copy : search.found) {
        if (copy.processId != processId) continue;
        if (listener && !copy.listener) {
            copy.window = window;
            copy.listener = true;
        }
        return TRUE;
    }
    KernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process || ProgramFileNameOf(process.Get()) != search.programFileName) return TRUE;
    search.found.push_back({processId, window, listener, std::move(process)});
    return TRUE;
}

}  // namespace

bool IsExitRequest(const wchar_t* arguments) {
    const std::wstring argument = LowerCase(Trimmed(arguments));
    return argument == L"/exit" || argument == L"-exit";
}

int RequestRunningCopiesToExit(DWORD waitMs) {
    CopySearch search{OwnProgramFileName(), {}};
    EnumWindows(CollectRunningCopy, reinterpret_cast<LPARAM>(&search));
    const UINT request = RegisterWindowMessageA(kExitShowingEveryWindowMessageName);
    for (const RunningCopy& copy : search.found) PostMessageW(copy.window, request, 0, 0);
    const DWORD start = GetTickCount();
    int result = 0;
    for (const RunningCopy& copy : search.found) {
        const DWORD waited = GetTickCount() - start;
        const DWORD left = waited < waitMs ? waitMs - waited : 0;
        if (WaitForSingleObject(copy.process.Get(), left) != WAIT_OBJECT_0) result = 1;
    }
    return result;
}
