#pragma once
// The memory figures of another process as the system keeps them, and the polite end of a
// program: shared by the idle-memory benchmarks.
#include <windows.h>

// Prints "<name>: PrivateUsage <x> MB, working set <y> MB, peak working set <z> MB".
// Under Wine PrivateUsage of another process reads 0: the line then says so, and the run
// scripts read the figures of the Linux process instead. False when there are no figures.
bool PrintMemoryOf(const wchar_t* name, HANDLE process);

// Posts WM_CLOSE to every top-level window of the process; the number of windows asked.
int AskToClose(DWORD processId);
