#pragma once
// The command line of the watchdog program:
//   PlexorWatchdog.exe <program process handle, hex> <program process id> <normal-end event
//   handle, hex> "<journal path>"
// Both handles are inherited from the program that starts the watchdog.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

inline constexpr wchar_t kWatchdogProgram[] = L"PlexorWatchdog.exe";

struct WatchdogArguments {
    HANDLE programProcess = nullptr;
    DWORD programProcessId = 0;
    HANDLE normalEnd = nullptr;
    std::wstring journalPath;
};

// The whole command line, starting with the quoted program path.
std::wstring FormatWatchdogCommandLine(const std::wstring& watchdogPath, const WatchdogArguments& arguments);

// The same command line with "/detach" first: the process it starts only starts the real
// watchdog with the other arguments, outside the program's process tree, and ends with the
// watchdog's process id as its exit code (0 when the watchdog could not start).
inline constexpr wchar_t kDetachSwitch[] = L"/detach";
std::wstring FormatDetachedStartCommandLine(const std::wstring& watchdogPath, const WatchdogArguments& arguments);
// The command line without "/detach" when it begins with it; empty otherwise.
std::wstring CommandLineAfterDetach(const std::wstring& commandLine);
// The words of a command line as the system's CommandLineToArgvW splits them (the
// program's path first), without shell32: the waiting watchdog imports nothing but the
// kernel.
std::vector<std::wstring> CommandLineWords(const std::wstring& commandLine);
// Nothing when the command line does not carry the four arguments.
std::optional<WatchdogArguments> ParseWatchdogCommandLine(const std::wstring& commandLine);
