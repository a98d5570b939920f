#pragma once
// One Plexor per logon session. A second copy would share the first one's journal and
// store folders: its first switch would overwrite the first copy's journal and file the
// first copy's desktop files into store 0. The first copy holds a named mutex for its
// whole life; a copy that finds it held ends at once, before it touches anything.
#include "ScopedHandle.h"

#include <string>

// "Local\" + the program key (backslashes as "/") + "#" + the logon session's id, so
// that each logon session, and each program name, has a mutex of its own.
std::wstring ProgramInstanceMutexName(const std::wstring& appKey);

class ProgramInstance {
public:
    explicit ProgramInstance(const std::wstring& appKey);
    ProgramInstance(const ProgramInstance&) = delete;
    ProgramInstance& operator=(const ProgramInstance&) = delete;

    // No other copy of the program runs in this logon session.
    bool IsOnlyOne() const { return onlyOne_; }

private:
    KernelHandle mutex_;
    bool onlyOne_ = false;
};
