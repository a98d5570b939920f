#pragma once
// What "Plexor.exe" is asked on its command line. Desktops are numbered as the tray menu
// shows them, the main desktop being 1:
//   (nothing)   start Plexor
//   /switch N   show desktop N
//   /next       show the next desktop (after the last, desktop 1)
//   /prev       show the previous desktop (before desktop 1, the last)
//   /move N     send the window in front to desktop N
//   /pin        pin the window in front to every desktop, or take its pin away
//   /exit       end Plexor, every hidden window coming back
// A verb may start with "/" or "-" and is read in any letter case.
#include <string>

enum class CommandVerb : unsigned { Switch = 1, Next, Previous, Move, Pin, Exit };

// The exit codes of a command.
inline constexpr int kCommandDone = 0;
inline constexpr int kNoPlexorRunning = 1;
inline constexpr int kBadCommandArgument = 2;
// The running Plexor did not carry it out: the desktop's password was not given.
inline constexpr int kCommandNotCarriedOut = 3;

struct ParsedCommandLine {
    enum class Kind { StartProgram, Command, Invalid };
    Kind kind = Kind::StartProgram;
    CommandVerb verb = CommandVerb::Exit;
    // The desktop of /switch and /move as the user numbers it (1 = main desktop); 0 otherwise.
    int shownDesktop = 0;
    // For Invalid: the argument that could not be read (empty when one is missing).
    std::wstring badArgument;
};

// The command line without the program's own name, as wWinMain receives it.
ParsedCommandLine ParseCommandLine(const wchar_t* arguments);

// The highest desktop number a command can name (the program's desktop limit).
inline constexpr int kHighestShownDesktop = 1024;
