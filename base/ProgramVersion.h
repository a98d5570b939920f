#pragma once
// The version a program file carries in its version resource (Version.rc for Plexor):
// major, minor and revision, as the file version 1.00.0031 gives 1, 0 and 31.
#include <string>

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The file version of the file at path. Raises an AppError with the system's code when
// the file cannot be read or carries no version.
ProgramVersion FileVersionOf(const std::wstring& path);
// The same, but a file that carries no version resource at all reads as 0.0.0 (as a
// program built without version information reports itself); other failures still raise.
ProgramVersion FileVersionOrZero(const std::wstring& path);
// The file version of the running program's own executable.
ProgramVersion OwnProgramVersion();
// "1.0.31": the three numbers in decimal without leading zeros, joined by ".".
std::wstring VersionText(const ProgramVersion& version);
