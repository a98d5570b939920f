#pragma once
// What the pictures show, set up in the Wine prefix before Plexor starts: three named
// desktops with hotkeys, the second one protected by a password, English texts without
// the language dialog at start, and a few files on the desktop.
#include <string>

// The settings below the current user's key. False, with the failing value named on the
// error output, when one could not be written.
bool WriteSampleSettings();
// Writes the sample files into the user's desktop folder; the full name of the text file
// the pictures show opened in Notepad, empty when the files could not be written.
std::wstring WriteSampleDesktopFiles();
