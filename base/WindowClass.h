#pragma once
// The one registration of window classes: a class is registered once per process and
// module, under its name, for its procedure.
#include <windows.h>

struct WindowClassOptions {
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;       // nullptr: the arrow
    HBRUSH background = nullptr;    // nullptr: the button face colour
    UINT style = 0;
    HINSTANCE module = nullptr;     // nullptr: the program's own module
};

// Registers className for procedure unless this module has it already; raises the Win32
// error when the system refuses.
void RegisterWindowClass(const wchar_t* className, WNDPROC procedure, const WindowClassOptions& options = {});
