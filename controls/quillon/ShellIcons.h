#pragma once
// The shell's icons of files, folders, drives and file types (SHGetFileInfoW), and what a
// path names on this machine. Names are passed in UTF-16 throughout, so a name outside
// the ANSI code page is asked about as it is.
#include "IconRequest.h"
#include "ScopedHandle.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

// One answer of the shell: the system image list (never released), the icon's index in
// it, and the icon handle the query made when it asked for one (destroyed with this).
struct ShellIcon {
    HIMAGELIST systemList = nullptr;
    int index = 0;
    ScopedIcon icon;

    explicit operator bool() const { return systemList != nullptr; }
};

// Asks the shell about name with flags (attributes FILE_ATTRIBUTE_NORMAL); empty when the
// shell refuses.
ShellIcon QueryShellIcon(const std::wstring& name, UINT flags);

// The width of the shell's icons at shell icon size, or -1 when the shell does not say.
int ShellIconSize();

// Drive ("x:" or "x:\" of a drive that exists), folder, existing file, or other;
// methods other than per-file look-ups never ask for a file.
PathKind KindOfPath(const std::wstring& path, IconMethod method);
