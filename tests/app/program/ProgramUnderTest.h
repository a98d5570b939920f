#pragma once
// A copy of the real Plexor.exe run as its own process under a throwaway name, so that its
// settings, store folder and installation key are throwaway ones, and the helpers that
// drive it from outside as the shell and the user would.
#include "EngineTestPlaces.h"
#include "PathRoutines.h"
#include "PumpUntil.h"
#include "ScopedHandle.h"
#include "SystemText.h"
#include "TestFolders.h"
#include "TrayMenu.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

enum class LanguageDialogAtStart { Off, On };

// The settings of a program run under name: the given number of desktops, and no language
// dialog at start unless asked for (a new user's first start shows it). Everything the run
// leaves behind is removed at the end.
class ProgramProfile {
public:
    ProgramProfile(std::wstring name, int desktops, LanguageDialogAtStart dialog = LanguageDialogAtStart::Off)
        : name_(std::move(name)) {
        if (dialog == LanguageDialogAtStart::Off) WriteUserValue(AppKey() + L"\\MultiLang", L"ShowDialog", L"0");
        if (desktops > 0) WriteUserValue(AppKey() + L"\\Desktop", L"Count", std::to_wstring(desktops));
    }
    ~ProgramProfile() {
        const std::wstring key = ReadUserValue(AppKey(), L"Key");
        if (key != L"<absent>" && !key.empty())
            RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Microsoft\\Windows\\CurrentVersion\\" + key).c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, AppKey().c_str());
        std::wstring store = StoreRoot();
        if (!store.empty()) {
            store.back() = L'\0';  // the operation takes a list ending in an empty name
            SHFILEOPSTRUCTW operation = {};
            operation.wFunc = FO_DELETE;
            operation.pFrom = store.c_str();
            operation.fFlags = FOF_NO_UI;
            SHFileOperationW(&operation);
        }
    }
    std::wstring AppKey() const { return L"Software\\Brannock\\" + name_; }
    // The program's store folder; empty when the application-data folder is unknown.
    std::wstring StoreRoot() const {
        wchar_t appData[MAX_PATH] = {};
        if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData))) return {};
        return AddBackslash(appData) + name_ + L"\\";
    }

private:
    std::wstring name_;
};

// The first top-level window of class className that belongs to the process (a menu
// window only while it is shown); nullptr when there is none.
HWND WindowOfProcess(DWORD processId, const wchar_t* className);

// Whether the notification area holds the icon the form added (its id is the window).
bool TrayIconExists(HWND form);

// The main form's message hub answers (it is subclassed once loading is done).
bool HubAnswers(HWND form);

// Plexor.exe and its watchdog copied under a name of their own into a folder of their own.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::wstring& name) : program_(folder_.Path() + name + L".exe") {
        copied_ = CopyFileW((ProgramFolder() + L"Plexor.exe").c_str(), program_.c_str(), FALSE) &&
                  CopyFileW((ProgramFolder() + L"PlexorWatchdog.exe").c_str(),
                            (folder_.Path() + L"PlexorWatchdog.exe").c_str(), FALSE);
    }
    bool Copied() const { return copied_; }
    // The copy's folder, with a final backslash.
    const std::wstring& Folder() const { return folder_.Path(); }

    // Starts a copy of the program with arguments; nullptr when it could not start.
    KernelHandle Start(DWORD& processId, const std::wstring& arguments = {}) const {
        std::wstring commandLine = L"\"" + program_ + L"\"";
        if (!arguments.empty()) commandLine += L" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return {};
        CloseHandle(info.hThread);
        processId = info.dwProcessId;
        return KernelHandle(info.hProcess);
    }

private:
    TempFolder folder_;
    std::wstring program_;
    bool copied_ = false;
};

// The folder of a running process's program file, in lower case; empty when unknown.
std::wstring ProgramFolderOf(DWORD processId);

// The running processes whose program file is name, by process id.
std::vector<DWORD> ProcessesNamed(const wchar_t* name);

// The watchdog the program started: it runs outside the program's process tree, from the
// program's own folder (each test runs its own copy of the program); 0 when there is none.
DWORD WatchdogOf(DWORD programId);

// Stops every thread of a process, as a machine that loses power stops it.
void FreezeProcess(DWORD processId);

bool Kill(DWORD processId);

std::string FileBytes(const std::wstring& path);

// The names of the plain files of a folder, sorted.
std::vector<std::wstring> FilesOf(const std::wstring& folder);

bool Contains(const std::vector<std::wstring>& names, const std::wstring& name);

void WriteSmallFile(const std::wstring& path, const std::string& text);

// The user's desktop folder, with a final backslash.
std::wstring DesktopFolder();

// A running copy of the program, loaded up to its message hub, with the box about the
// missing shell desktop (Wine has none) answered.
class RunningProgram {
public:
    explicit RunningProgram(const ProgramCopy& copy) {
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
        loaded_ = PumpUntil([&] { return !IsWindow(box); });
    }
    ~RunningProgram() {
        if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
            PostMessageW(form_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process_.Get(), 20000) != WAIT_OBJECT_0) TerminateProcess(process_.Get(), 1);
        }
    }

    bool Loaded() const { return loaded_; }
    const std::wstring& FirstBox() const { return firstBox_; }
    HWND Form() const { return form_; }
    DWORD ProcessId() const { return processId_; }
    HANDLE Process() const { return process_.Get(); }
    // The menu command of a desktop, as the tray menu sends it.
    void SwitchTo(int desktop) const {
        SendMessageW(form_, WM_COMMAND, MAKEWPARAM(kFirstDesktopCommand + desktop, 0), 0);
    }
    bool Close() {
        PostMessageW(form_, WM_CLOSE, 0, 0);
        return WaitForSingleObject(process_.Get(), 30000) == WAIT_OBJECT_0;
    }

private:
    KernelHandle process_;
    DWORD processId_ = 0;
    HWND form_ = nullptr;
    bool loaded_ = false;
    std::wstring firstBox_;
};