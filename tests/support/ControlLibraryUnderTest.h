#pragma once
// A control library's test build (<library>TestSeam.dll, next to the test program),
// loaded, registered machine-wide (what creation by class name needs under Wine) and with
// its message boxes sent to this program's seam, where MessageBoxRecorder sees them.
#include <windows.h>

#include <string>

// Full path of a file next to the test program.
std::wstring PathBesideTests(const wchar_t* fileName);

// Loads and registers the library once per process; nullptr when that fails.
HMODULE LoadRegisteredControlLibrary(const wchar_t* fileName);

// The test builds of the three control libraries Plexor's forms create by class name
// (Lintel, Quillon, Vantor), loaded and registered; false when one of them fails.
bool LoadRegisteredProgramControls();

// The control library's DllInstall with "user": registers it for the current user
// (install true) or takes that registration away.
HRESULT InstallForUser(HMODULE library, bool install);
