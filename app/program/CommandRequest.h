#pragma once
// "Plexor.exe /switch N", "/next", "/prev", "/move N", "/pin" and "/exit": the command
// goes to the Plexor that runs in this logon session (by the window that hears "/exit"),
// which carries it out as its tray menu or hotkey would; the asking copy waits for the
// answer and ends with the command's exit code. It never starts a second Plexor: without
// one running it says so on the error output and ends with 1. A command line it cannot
// read, or a desktop that does not exist, gives the usage text on the error output and 2.
// The texts are those of the language the user chose for Plexor.
#include <optional>

// Nothing when the command line asks for no command (the program starts); otherwise the
// exit code of the command, carried out.
std::optional<int> RunCommandLine(const wchar_t* arguments);
