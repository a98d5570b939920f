#pragma once
// The platform's HTML Help viewer: HtmlHelpW of hhctrl.ocx, loaded by its full path from
// the system folder at the first call. The library then stays loaded for the rest of the
// process, because the viewer windows it opened run on its code for as long as they
// exist, and they may outlive every caller.
#include <windows.h>

#include <string>

// Runs one viewer command and returns the viewer window it opened or used (nullptr when
// the viewer opened none). Raises an AppError (48, "Error in loading DLL") when the
// library or its entry point cannot be loaded.
HWND CallHtmlHelp(HWND caller, const std::wstring& file, UINT command, DWORD_PTR data);
