#pragma once
// Plexor.exe as its own process, for tests that drive it through window messages as the
// shell and the user would: a copy of the program and its watchdog under a name of their
// own (so its settings, store folder and installation key are throwaway ones), a running
// copy loaded up to its message hub, the watchdog it started, and the ways it can die.
#include "ScopedHandle.h"
#include "TestFolders.h"

#include <windows.h>

#include <string>
#include <vector>

enum class LanguageDialogAtStart { Off, On };

// The settings of a program run under name: the given number of desktops (none written for
// 0: a profile the program has never seen), and no language dialog at start unless asked
// for (a new user's first start shows it). Everything the run leaves behind is removed at
// the end.
class ProgramProfile {
public:
    ProgramProfile(std::wstring name, int desktops, LanguageDialogAtStart dialog = LanguageDialogAtStart::Off);
    ~ProgramProfile();
    ProgramProfile(const ProgramProfile&) = delete;
    ProgramProfile& operator=(const ProgramProfile&) = delete;

    std::wstring AppKey() const { return L"Software\\Brannock\\" + name_; }
    // The program's store folder; empty when the application-data folder is unknown.
    std::wstring StoreRoot() const;

private:
    std::wstring name_;
};

// Plexor.exe and its watchdog copied under a name of their own into a folder of their own.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::wstring& name);
    bool Copied() const { return copied_; }
    // The copy's folder, with a final backslash.
    const std::wstring& Folder() const { return folder_.Path(); }
    // Starts a copy of the program with arguments; nullptr when it could not start.
    KernelHandle Start(DWORD& processId, const std::wstring& arguments = {}) const;

private:
    TempFolder folder_;
    std::wstring program_;
    bool copied_ = false;
};

// A running copy of the program, loaded up to its message hub, with the box about the
// missing shell desktop (Wine has none) answered. Closed at the end if still running.
class RunningProgram {
public:
    explicit RunningProgram(const ProgramCopy& copy);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Loaded() const { return loaded_; }
    const std::wstring& FirstBox() const { return firstBox_; }
    HWND Form() const { return form_; }
    DWORD ProcessId() const { return processId_; }
    HANDLE Process() const { return process_.Get(); }
    // The menu command of a desktop, as the tray menu sends it; returns once it has run.
    void SwitchTo(int desktop) const;
    // The same command posted: it runs while the caller goes on.
    void PostSwitchTo(int desktop) const;
    bool Close();

private:
    KernelHandle process_;
    DWORD processId_ = 0;
    HWND form_ = nullptr;
    bool loaded_ = false;
    std::wstring firstBox_;
};

// The top-level window of that class owned by the process; nullptr when none. A menu
// window (#32768) counts only while shown.
HWND WindowOfProcess(DWORD processId, const wchar_t* className);
// Whether the notification area holds the icon the form added (its id is the window).
bool TrayIconExists(HWND form);
// The folder of a running process's program file, in lower case; empty when unknown.
std::wstring ProgramFolderOf(DWORD processId);
// The running processes whose program file is name, by process id.
std::vector<DWORD> ProcessesNamed(const wchar_t* name);
// Whether the program's message hub answers.
bool HubAnswers(HWND form);
// The watchdog the program started: it runs outside the program's process tree, from the
// program's own folder (each test runs its own copy of the program); 0 when there is none.
DWORD WatchdogOf(DWORD programId);
// Stops every thread of a process, as a machine that loses power stops it.
void FreezeProcess(DWORD processId);
// Ends a process at once and waits for its end.
bool Kill(DWORD processId);
// Power lost: the watchdog stops first, then both the program and the watchdog are gone,
// nobody having brought a window back.
void LosePower(RunningProgram& program);

std::string FileBytes(const std::wstring& path);
// The names of the plain files of a folder, sorted.
std::vector<std::wstring> FilesOf(const std::wstring& folder);
bool Contains(const std::vector<std::wstring>& names, const std::wstring& name);
void WriteSmallFile(const std::wstring& path, const std::string& text);
// The user's desktop folder, ending in "\".
std::wstring DesktopFolder();

// The desktop on screen (0-based) as the profile's journal has it: the one shown, or, as a
// switch writes it once before the windows move, the desktop whose files and windows are
// in place; -1 without a journal.
int DesktopOnScreen(const ProgramProfile& profile);
