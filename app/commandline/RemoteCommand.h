#pragma once
// A command of the command line on its way to the running Plexor, and its answer.
//
// The asking copy sends WM_COPYDATA to the running copy's request window (the window that
// also hears "/exit"): dwData kRemoteCommandDataId, the bytes one RemoteCommandRecord. The
// running copy takes a record it can read (answer TRUE) and carries it out later from its
// message loop; then it posts the registered message kRemoteCommandAnswerMessageName to
// the record's answer window, wParam the CommandOutcome. A record it cannot read (of
// another size, another verb, a desktop out of range) is refused (answer FALSE).
#include "CommandLine.h"

#include <windows.h>

#include <cstdint>
#include <optional>

inline constexpr ULONG_PTR kRemoteCommandDataId = 0x48585043;  // "HXPC"
inline constexpr char kRemoteCommandAnswerMessageName[] = "HexaplanePlexorCommandAnswer6B2E90";

// What became of a command in the running Plexor.
enum class CommandOutcome : unsigned {
    Done = 0,
    // /switch or /move named a desktop that does not exist.
    NoSuchDesktop,
    // A protected desktop's password was not given: nothing was switched.
    PasswordRefused,
    // The tray does not run (still starting, or already ending): nothing was done.
    NotRunning,
    // /move or /pin without a window in front: nothing to move.
    NoWindowInFront,
};

// The record as it crosses; the answer window keeps its full width.
struct RemoteCommandRecord {
    uint32_t verb;
    int32_t desktop;  // 0-based; -1 for the verbs without one
    uint64_t answerWindow;
};

struct RemoteCommand {
    CommandVerb verb = CommandVerb::Next;
    int desktop = -1;  // 0-based
    HWND answerWindow = nullptr;
};

RemoteCommandRecord RecordOf(const RemoteCommand& command);
// The command a WM_COPYDATA carries; none when it is no command record or not a valid one
// (any program may send WM_COPYDATA). /exit does not travel this way.
std::optional<RemoteCommand> CommandOf(const COPYDATASTRUCT* data);

// The exit code of an outcome.
int ExitCodeOf(CommandOutcome outcome);

// The running program's side: carries out a command taken from the command line, from
// the message loop, and says what became of it.
class RemoteCommandCarrier {
public:
    virtual CommandOutcome CarryOut(const RemoteCommand& command) = 0;

protected:
    ~RemoteCommandCarrier() = default;
};
