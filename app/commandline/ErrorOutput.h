#pragma once
// The error output of Plexor, a program without a console of its own: the standard error
// handle it was given when that is redirected (a file or a pipe: the text goes there in
// UTF-8, or in the console's code page while a console is attached), else the console of
// the process that started it (cmd.exe, PowerShell), reached through
// AttachConsole(ATTACH_PARENT_PROCESS). Started from neither, the text goes nowhere.
#include <string>

// Writes text; each "\n" becomes a line end (CR LF).
void WriteErrorOutput(const std::wstring& text);
