/*
 * Windows helpers that let tests inspect and control a running program. They find its windows and
 * tray icon, ping it with a message, find the watchdog process installed in the same folder,
 * suspend or kill processes, and read, list and write files. Folder strings end in a backslash, as
 * DesktopFolder returns them, because FilesOf appends its wildcard directly.
 */
#include "ProgramUnderTest.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>

namespace {

// Search state passed through EnumWindows' LPARAM; found stays null when no window matches.
struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    HWND found = nullptr;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    // Both the owning process and the class name must match. Returning TRUE keeps enumerating, and
    // returning FALSE stops at the first hit.
    if (owner != search.processId || std::wstring(className) != search.className) return TRUE;
    // A window of this class is accepted only while it is visible.
    if (std::wstring(className) == L"#32768" && !IsWindowVisible(window)) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

HWND WindowOfProcess(DWORD processId, const wchar_t* className) {
    WindowSearch search{processId, className};
    EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool TrayIconExists(HWND form) {
    NOTIFYICONDATAW record = {};
    record.cbSize = sizeof record;
    record.hWnd = form;
    // The icon ID is the form handle truncated to UINT. NIM_MODIFY with no fields set changes
    // nothing, and it succeeds only if an icon with this window and ID is registered.
    record.uID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(form));
    return Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
}

bool HubAnswers(HWND form) {
    DWORD_PTR result = 0;
    // True only if the window replies within 2000 ms without hanging and its handler returns 1.
    return SendMessageTimeoutW(form, WM_DISPLAYCHANGE, 32, 0, SMTO_ABORTIFHUNG, 2000, &result) && result == 1;
}

std::wstring ProgramFolderOf(DWORD processId) {
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    wchar_t path[1024] = {};
    DWORD length = 1024;
    if (!process || !QueryFullProcessImageNameW(process.Get(), 0, path, &length)) return {};
    std::wstring folder = PathFolderPart(std::wstring(path, length));
    // Lower-cased so that folders of two processes compare regardless of case. An empty result
    // means the process couldn't be opened or queried.
    for (wchar_t& c : folder) c = static_cast<wchar_t>(towlower(c));
    return folder;
}

std::vector<DWORD> ProcessesNamed(const wchar_t* name) {
    std::vector<DWORD> found;
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.Get() == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        // Case-insensitive exact match on the executable name, so "plexorwatchdog.EXE" also
        // matches.
        if (_wcsicmp(entry.szExeFile, name) == 0) found.push_back(entry.th32ProcessID);
    }
    return found;
}

DWORD WatchdogOf(DWORD programId) {
    const std::wstring folder = ProgramFolderOf(programId);
    if (folder.empty()) return 0;
    DWORD watchdog = 0;
    for (DWORD candidate : ProcessesNamed(L"PlexorWatchdog.exe")) {
        KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, candidate));
        // A zero-timeout wait that returns WAIT_TIMEOUT means the process hasn't exited.
        const bool running = process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
        // If several running watchdogs share the folder, the last one enumerated wins; 0 means
        // none was found.
        if (running && ProgramFolderOf(candidate) == folder) watchdog = candidate;
    }
    return watchdog;
}

void FreezeProcess(DWORD processId) {
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    // Every thread of the process that can be opened is suspended once; nothing here resumes them.
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID != processId) continue;
        KernelHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
        if (thread) SuspendThread(thread.Get());
    }
}

bool Kill(DWORD processId) {
    KernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    // Terminates with exit code 9. True only if the process is seen to exit within 20 seconds.
    return process && TerminateProcess(process.Get(), 9) && WaitForSingleObject(process.Get(), 20000) == WAIT_OBJECT_0;
}

std::string FileBytes(const std::wstring& path) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    // Reads 4096-byte chunks until a zero-byte read marks end of file; a file that can't be opened
    // yields an empty string. The share flags allow opening files that others are still writing or
    // deleting.
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (file && ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    return bytes;
}

std::vector<std::wstring> FilesOf(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    // folder must end in a backslash, so "C:\\x\\" becomes the pattern "C:\\x\\*".
    FindHandle search(FindFirstFileW((folder + L"*").c_str(), &found));
    if (!search || search.Get() == INVALID_HANDLE_VALUE) return names;
    do {
        // Directories, including "." and "..", are skipped, and the names are sorted so that
        // listings compare in a fixed order.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(search.Get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

bool Contains(const std::vector<std::wstring>& names, const std::wstring& name) {
    // Exact, case-sensitive match.
    return std::find(names.begin(), names.end(), name) != names.end();
}

void WriteSmallFile(const std::wstring& path, const std::string& text) {
    // CREATE_ALWAYS replaces the contents of any existing file.
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring DesktopFolder() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path);
    // The trailing backslash lets the result go straight to FilesOf.
    return AddBackslash(path);
}
