#pragma once
// "Plexor.exe /exit": asks the copy of the program that runs in this logon session under
// the same program name to end as the exit dialog's first choice does (every hidden
// window comes back to the main desktop), whatever it has open, and waits until it has
// ended. Its uninstaller ends Plexor this way before it touches the desktop's files, and
// stops when the exit code says Plexor still runs.
#include <windows.h>

// True when the command line (without the program's own name) is the exit request.
bool IsExitRequest(const wchar_t* arguments);

// How long the request waits for a running copy to end (it ends within a few seconds).
inline constexpr DWORD kExitRequestWaitMs = 30000;

// Sends the request to every running copy with this program's file name and waits for
// each to end. 0 when none runs any more (or none ran), 1 when one is still running.
int RequestRunningCopiesToExit(DWORD waitMs = kExitRequestWaitMs);
