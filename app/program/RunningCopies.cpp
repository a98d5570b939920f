/*
 * Finds the other running processes of this program by walking every top-level window. It keeps
 * only windows whose class is the request listener's or the main form's, and only processes whose
 * image file name, lower-cased, equals this process's own. The result has one RunningCopy per
 * process id, and it owns an open handle to that process. When a process shows both kinds of
 * window, its listener wins over its main form, whichever comes first in the walk.
 */
#include "RunningCopies.h"

#include "ExitRequestListener.h"
#include "MainForm.h"

#include <cwctype>
#include <string>

namespace {

std::wstring LowerCase(std::wstring text) {
    // Each character is lower-cased so that names compare without regard to case: "Plexor.EXE" and
    // "plexor.exe" give the same text.
    for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
    return text;
}

// The file name of a process's program in lower case; empty when it cannot be read.
std::wstring ProgramFileNameOf(HANDLE process) {
    wchar_t path[2048] = {};
    DWORD length = 2048;
    // length goes in as the buffer's size and comes back as the characters written, without the
    // NUL, so full holds exactly the path.
    if (!QueryFullProcessImageNameW(process, 0, path, &length)) return {};
    std::wstring full(path, length);
    const size_t slash = full.find_last_of(L"\\/");
    return LowerCase(slash == std::wstring::npos ? full : full.substr(slash + 1));
}

std::wstring OwnProgramFileName() {
    wchar_t path[2048] = {};
    // The return is the count of characters copied, without the NUL; a longer path is cut at the
    // buffer's size.
    const DWORD length = GetModuleFileNameW(nullptr, path, 2048);
    std::wstring full(path, length);
    const size_t slash = full.find_last_of(L"\\/");
    return LowerCase(slash == std::wstring::npos ? full : full.substr(slash + 1));
}

struct CopySearch {
    std::wstring programFileName;
    std::vector<RunningCopy> found;
};

// Every window returns TRUE, so EnumWindows walks to the end and collects all copies rather than
// stopping at the first.
BOOL CALLBACK CollectRunningCopy(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<CopySearch*>(param);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    const bool listener = std::wstring(className) == kExitRequestListenerClass;
    if (!listener && std::wstring(className) != kMainFormWindowClass) return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // This process's own windows, and windows whose process id cannot be told, are passed over.
    if (processId == 0 || processId == GetCurrentProcessId()) return TRUE;
    // A process already found is not opened again; if its earlier window was the main form and
    // this one is the listener, the listener takes its place, so commands go to the window that
    // hears them.
    for (RunningCopy& copy : search.found) {
        if (copy.processId != processId) continue;
        if (listener && !copy.listener) {
            copy.window = window;
            copy.listener = true;
        }
        return TRUE;
    }
    // SYNCHRONIZE lets a caller wait on the handle for the copy to end; limited query access is
    // enough to read the image name.
    KernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process || ProgramFileNameOf(process.Get()) != search.programFileName) return TRUE;
    search.found.push_back({processId, window, listener, std::move(process)});
    return TRUE;
}

}  // namespace

std::vector<RunningCopy> RunningCopiesOfThisProgram() {
    CopySearch search{OwnProgramFileName(), {}};
    EnumWindows(CollectRunningCopy, reinterpret_cast<LPARAM>(&search));
    return std::move(search.found);
}
