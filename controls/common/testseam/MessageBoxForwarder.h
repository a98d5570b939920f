#pragma once
// The test seam of a control library. A control library carries its own copy of the
// failure report and its message-box seam; its test build (<library>TestSeam.dll, never
// shipped) also exports SetMessageBoxForwarder, which sends the library's message boxes
// to a procedure of the host instead. Tests use it to see and answer the boxes a control
// shows. A null procedure restores the system's message box.
#include <windows.h>

using MessageBoxForwardProc = int(CALLBACK*)(void* context, HWND owner, const wchar_t* text,
                                             const wchar_t* caption, UINT style);

// The export, found with GetProcAddress under this name.
using SetMessageBoxForwarderProc = void (*)(MessageBoxForwardProc proc, void* context);
inline constexpr char kSetMessageBoxForwarderExport[] = "SetMessageBoxForwarder";
