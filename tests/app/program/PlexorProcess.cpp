#include "PlexorProcess.h"

#include "EngineTestPlaces.h"
#include "HiddenWindowsJournal.h"
#include "MainForm.h"
#include "PathRoutines.h"
#include "PumpUntil.h"
#include "SystemText.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>

// Opens the process only for a limited query, so this also works for processes with higher rights.
// Length goes in as the buffer size and comes back as the path's length, which is the length used
// for the string. The folder is lower-cased so that WatchdogOf can compare two folders with ==,
// whatever the case of their paths. An empty result means the process could not be opened or
// queried.
std::wstring ProgramFolderOf(DWORD processId) {
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    wchar_t path[1024] = {};
    DWORD length = 1024;
    if (!process || !QueryFullProcessImageNameW(process.Get(), 0, path, &length)) return {};
    std::wstring folder = PathFolderPart(std::wstring(path, length));
    for (wchar_t& c : folder) c = static_cast<wchar_t>(towlower(c));
    return folder;
}

// Walks a snapshot of every process and compares each file name with name, ignoring case. If the
// snapshot cannot be taken, the result is an empty list.
std::vector<DWORD> ProcessesNamed(const wchar_t* name) {
    std::vector<DWORD> found;
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.Get() == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (_wcsicmp(entry.szExeFile, name) == 0) found.push_back(entry.th32ProcessID);
    }
    return found;
}

// The shell finds an icon by window and id. A modify request with no data flags changes nothing,
// and it succeeds only while an icon with that window and id is registered. The id is the window
// handle cut down to a UINT, which is how the form registers its icon.
bool TrayIconExists(HWND form) {
    NOTIFYICONDATAW record = {};
    record.cbSize = sizeof record;
    record.hWnd = form;
    record.uID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(form));
    return Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
}

// Writes only what it is asked for. With dialog On no ShowDialog value is written, and with zero
// desktops no count is written, so the program meets a profile it has never seen.
ProgramProfile::ProgramProfile(std::wstring name, int desktops, LanguageDialogAtStart dialog) : name_(std::move(name)) {
    if (dialog == LanguageDialogAtStart::Off) WriteUserValue(AppKey() + L"\\MultiLang", L"ShowDialog", L"0");
    if (desktops > 0) WriteUserValue(AppKey() + L"\\Desktop", L"Count", std::to_wstring(desktops));
}

// Cleans up in three steps: the installation key named by the profile's Key value, then the
// profile's own key, then the store folder.
ProgramProfile::~ProgramProfile() {
    const std::wstring key = ReadUserValue(AppKey(), L"Key");
    // Skips a missing or empty Key value, because an empty name would turn the path into the
    // shared CurrentVersion key itself and delete all of it.
    if (key != L"<absent>" && !key.empty())
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Microsoft\\Windows\\CurrentVersion\\" + key).c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, AppKey().c_str());
    std::wstring store = StoreRoot();
    if (!store.empty()) {
        // For example, "X\Name\" becomes "X\Name" followed by two terminating nulls: the null
        // written here and the string's own. The file operation needs a list that ends in a double
        // null.
        store.back() = L'\0';  // the operation takes a list ending in an empty name
        SHFILEOPSTRUCTW operation = {};
        operation.wFunc = FO_DELETE;
        operation.pFrom = store.c_str();
        operation.fFlags = FOF_NO_UI;
        SHFileOperationW(&operation);
    }
}

// Builds the folder as the roaming application-data folder plus the profile name plus a final
// backslash. Callers append desktop indexes such as "0\" or file names to it directly.
std::wstring ProgramProfile::StoreRoot() const {
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData))) return {};
    return AddBackslash(appData) + name_ + L"\\";
}

// folder_ is declared before program_, so the temporary folder exists by the time program_ is
// built from its path.
ProgramCopy::ProgramCopy(const std::wstring& name) : program_(folder_.Path() + name + L".exe") {
    // The watchdog is copied under its fixed name next to the renamed program, because WatchdogOf
    // finds it by that file name and that folder. Because of the && the watchdog is not copied if
    // the program could not be. copied_ is true only when both copies succeeded.
    copied_ = CopyFileW((ProgramFolder() + L"Plexor.exe").c_str(), program_.c_str(), FALSE) &&
              CopyFileW((ProgramFolder() + L"PlexorWatchdog.exe").c_str(),
                        (folder_.Path() + L"PlexorWatchdog.exe").c_str(), FALSE);
}

// The program's path is put in quotes because the temporary folder may contain spaces.
// CreateProcessW may write into the command line it is given, so a writable buffer is passed.
KernelHandle ProgramCopy::Start(DWORD& processId, const std::wstring& arguments) const {
    std::wstring commandLine = L"\"" + program_ + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // On failure an empty handle is returned and processId is left untouched.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return {};
    // Only the process handle is kept: callers wait on it and read its exit code, and the thread
    // handle is never needed.
    CloseHandle(info.hThread);
    processId = info.dwProcessId;
    return KernelHandle(info.hProcess);
}

// Each step waits for the one before it: the process, then its main form, then a hub that answers,
// then the first dialog box. The box's caption is kept and the box is answered with OK. If any
// wait runs out, the constructor returns at that point and loaded_ stays false.
RunningProgram::RunningProgram(const ProgramCopy& copy) {
    process_ = copy.Start(processId_);
    if (!process_) return;
    if (!PumpUntil([&] { return (form_ = WindowOfProcess(processId_, L"HexaplaneFrmSettings")) != nullptr; }))
        return;
    if (!PumpUntil([&] { return HubAnswers(form_); })) return;
    HWND box = nullptr;
    if (!PumpUntil([&] { return (box = WindowOfProcess(processId_, L"#32770")) != nullptr; })) return;
    wchar_t caption[64] = {};
    GetWindowTextW(box, caption, 64);
    firstBox_ = caption;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // The copy counts as loaded only once the answered box has closed, so tests begin with no box
    // open.
    loaded_ = PumpUntil([&] { return !IsWindow(box); });
}

// Acts only on a process that is still running. It asks the form to close, and ends the process
// hard if it has not finished within 20 seconds.
RunningProgram::~RunningProgram() {
    if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
        PostMessageW(form_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.Get(), 20000) != WAIT_OBJECT_0) TerminateProcess(process_.Get(), 1);
    }
}

// Desktop is 0-based: command kFirstDesktopCommand + 1 selects the second desktop.
void RunningProgram::SwitchTo(int desktop) const {
    SendMessageW(form_, WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand + desktop, 0), 0);
}

void RunningProgram::PostSwitchTo(int desktop) const {
    PostMessageW(form_, WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand + desktop, 0), 0);
}

// True only if the process ends within 30 seconds of the close request. The handle stays open, so
// the caller can still read the exit code.
bool RunningProgram::Close() {
    PostMessageW(form_, WM_CLOSE, 0, 0);
    return WaitForSingleObject(process_.Get(), 30000) == WAIT_OBJECT_0;
}

HWND WindowOfProcess(DWORD processId, const wchar_t* className) {
    // Only the windows of that class are asked for their process: under Wine every question
    // about another process's window is a round trip to the server, and a look that asked
    // every window of the session would slow down what it watches.
    for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window;
         window = FindWindowExW(nullptr, window, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != processId) continue;
        // Menu windows of that class can exist while hidden, so an open menu is recognised only
        // while it is visible.
        if (std::wstring(className) == L"#32768" && !IsWindowVisible(window)) continue;
        return window;
    }
    return nullptr;
}

// Sends WM_DISPLAYCHANGE with wParam 32 and waits up to 2000 ms, giving up at once if the form is
// hung. The hub counts as answering only when the call succeeds and the reply is 1.
bool HubAnswers(HWND form) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(form, WM_DISPLAYCHANGE, 32, 0, SMTO_ABORTIFHUNG, 2000, &result) && result == 1;
}

// Keeps only a watchdog that is still running and whose program file sits in the same folder as
// the program's own. If several qualify, the last one in the snapshot wins. The result is 0 when
// the program's own folder cannot be read.
DWORD WatchdogOf(DWORD programId) {
    const std::wstring folder = ProgramFolderOf(programId);
    if (folder.empty()) return 0;
    DWORD watchdog = 0;
    for (DWORD candidate : ProcessesNamed(L"PlexorWatchdog.exe")) {
        KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, candidate));
        const bool running = process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
        if (running && ProgramFolderOf(candidate) == folder) watchdog = candidate;
    }
    return watchdog;
}

// Suspends every thread that the process owns at the moment of the snapshot. Threads it starts
// later are not frozen.
void FreezeProcess(DWORD processId) {
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID != processId) continue;
        KernelHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
        if (thread) SuspendThread(thread.Get());
    }
}

// True only when the process could be opened, was ended with exit code 9 and was gone within 20
// seconds.
bool Kill(DWORD processId) {
    KernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    return process && TerminateProcess(process.Get(), 9) && WaitForSingleObject(process.Get(), 20000) == WAIT_OBJECT_0;
}

// The watchdog is frozen first, so it cannot react to the program's death by bringing windows
// back, as a running watchdog does. The ASSERTs only return from this function, so callers wrap it
// in ASSERT_NO_FATAL_FAILURE.
void LosePower(RunningProgram& program) {
    const DWORD watchdog = WatchdogOf(program.ProcessId());
    ASSERT_NE(watchdog, 0u);
    FreezeProcess(watchdog);
    ASSERT_TRUE(TerminateProcess(program.Process(), 9));
    ASSERT_EQ(WaitForSingleObject(program.Process(), 20000), WAIT_OBJECT_0);
    ASSERT_TRUE(Kill(watchdog));
}

// Opens the file with full sharing, so files the program holds open can still be read. A missing
// file reads as an empty string, and reading stops at the first empty read.
std::string FileBytes(const std::wstring& path) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (file && ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    return bytes;
}

// folder must end in a backslash, because "*" is appended directly. A missing folder gives an
// empty list. Sorting lets two listings be compared with ==.
std::vector<std::wstring> FilesOf(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    FindHandle search(FindFirstFileW((folder + L"*").c_str(), &found));
    if (!search || search.Get() == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(search.Get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

bool Contains(const std::vector<std::wstring>& names, const std::wstring& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// CREATE_ALWAYS replaces any existing file. The file is shared with nobody while it is written.
void WriteSmallFile(const std::wstring& path, const std::string& text) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// A shown desktop of 0 or more takes precedence. Otherwise the desktop in place is used, and -1 if
// that is not set either.
int DesktopOnScreen(const ProgramProfile& profile) {
    const std::optional<HiddenWindowsJournal> journal = ReadHiddenWindowsJournal(profile.StoreRoot());
    if (!journal) return -1;
    return journal->shownDesktop >= 0 ? journal->shownDesktop : journal->desktopInPlace.value_or(-1);
}

// The result of the folder query is not checked.
std::wstring DesktopFolder() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path);
    return AddBackslash(path);
}
