/*
 * Converts a command to and from the fixed-width record that crosses processes in WM_COPYDATA, and
 * maps an outcome to the process exit code. The window handle travels widened to 64 bits.
 */
#include "RemoteCommand.h"

#include <cstring>

RemoteCommandRecord RecordOf(const RemoteCommand& command) {
    return {static_cast<uint32_t>(command.verb), command.desktop,
            static_cast<uint64_t>(reinterpret_cast<UINT_PTR>(command.answerWindow))};
}

std::optional<RemoteCommand> CommandOf(const COPYDATASTRUCT* data) {
    // The id, the exact record size and a data pointer are all checked before any bytes are copied
    // into a local record.
    if (!data || data->dwData != kRemoteCommandDataId || data->cbData != sizeof(RemoteCommandRecord) || !data->lpData)
        return std::nullopt;
    RemoteCommandRecord record;
    memcpy(&record, data->lpData, sizeof record);
    RemoteCommand command;
    command.answerWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(record.answerWindow));
    command.desktop = record.desktop;
    switch (static_cast<CommandVerb>(record.verb)) {
    case CommandVerb::Switch:
    case CommandVerb::Move:
        // The desktop is 0-based here, so Switch and Move accept 0 … kHighestShownDesktop − 1. The
        // other verbs have their desktop forced to -1 whatever was sent, and Exit or an unknown
        // verb is refused.
        if (record.desktop < 0 || record.desktop >= kHighestShownDesktop) return std::nullopt;
        break;
    case CommandVerb::Next:
    case CommandVerb::Previous:
    case CommandVerb::Pin:
        command.desktop = -1;
        break;
    default:
        return std::nullopt;
    }
    command.verb = static_cast<CommandVerb>(record.verb);
    return command;
}

int ExitCodeOf(CommandOutcome outcome) {
    switch (outcome) {
    case CommandOutcome::Done:
    // A missing window in front still counts as done; the final return covers values outside the
    // enum.
    case CommandOutcome::NoWindowInFront: return kCommandDone;
    case CommandOutcome::NoSuchDesktop: return kBadCommandArgument;
    case CommandOutcome::NotRunning: return kNoPlexorRunning;
    case CommandOutcome::PasswordRefused: return kCommandNotCarriedOut;
    }
    return kCommandNotCarriedOut;
}
