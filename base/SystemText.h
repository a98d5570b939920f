#pragma once
// System message texts and the name of the running module.
#include <windows.h>
#include <string>

// FormatMessage's text for a Win32 error code, without its closing line break;
// "No such error" when the system has none. Returns the number of characters the
// system stored (0 when none).
DWORD SystemErrorText(DWORD code, std::wstring& text);
std::wstring SystemErrorText(DWORD code);

// File name without extension of the module (exe or dll) this code is linked into:
// "Plexor" for the program, "Vantor" for the screenshot library.
std::wstring ProgramName();

// The folder of the running program's executable, ending in "\".
std::wstring ProgramFolder();

// The full path of a file of Windows' system folder ("shell32.dll"), for loading a library
// by its full path; empty when the system does not say where its folder is.
std::wstring SystemFolderFile(const wchar_t* name);

// The full path of a module of this process (nullptr: the program's executable), of any length.
std::wstring ModulePath(HMODULE module);
