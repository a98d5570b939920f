#pragma once
// The other copies of this program that run in this session under the same program file
// name, found by their request window (the window that hears "/exit" and the commands of
// the command line) or, for a copy of an earlier version that had none, their main form.
#include "ScopedHandle.h"

#include <windows.h>

#include <vector>

struct RunningCopy {
    DWORD processId;
    // The copy's request listener, or the main form of a copy of an earlier version.
    HWND window;
    bool listener;
    KernelHandle process;
};

std::vector<RunningCopy> RunningCopiesOfThisProgram();
