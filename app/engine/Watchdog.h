#pragma once
// The watchdog keeps hidden windows from being lost. The program starts it once, before
// its first switch hides anything; it waits for the program's process to end. When the
// program ends without its normal end (a crash, an unhandled exception, the end of the
// session, TerminateProcess from outside), the watchdog shows every window of the hidden
// windows journal that still exists, still belongs to its recorded process and is still
// hidden. After ExitNormally it ends quietly.
#include "ScopedHandle.h"

#include <windows.h>
#include <string>

class Watchdog {
public:
    // A watchdog that did not start: startError is the system's error number.
    explicit Watchdog(DWORD startError = 0) : startError_(startError) {}
    Watchdog(KernelHandle process, DWORD processId, KernelHandle normalEnd);

    bool Running() const { return static_cast<bool>(process_); }
    DWORD ProcessId() const { return processId_; }
    DWORD StartError() const { return startError_; }
    // Signalled once the watchdog's process has ended; nullptr when it never started.
    HANDLE Process() const { return process_.Get(); }
    // The process has ended (killed, or it crashed): the program is unwatched.
    bool Ended() const { return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }

    // The program is ending through the exit dialog: the watchdog ends without showing
    // anything. Call it once every window has been shown or closed.
    void ExitNormally();

private:
    KernelHandle process_;
    DWORD processId_ = 0;
    KernelHandle normalEnd_;
    DWORD startError_ = 0;
};

// Starts PlexorWatchdog.exe from the running program's own folder, watching this process
// and the journal of storeRoot (HiddenWindowsJournalPath). It is started outside the job
// of the program where the job allows it, so that ending the program's job does not end
// the watchdog too. Not running when it cannot start.
Watchdog StartWatchdog(const std::wstring& storeRoot);

// The watchdog program's own part of that start: started with "/detach", it starts the
// watchdog with commandLine (the arguments without "/detach") and ends at once. False when
// the watchdog could not start; watchdogId is its process id.
bool StartDetachedWatchdog(const std::wstring& commandLine, DWORD& watchdogId);

