#pragma once
// The journal of hidden windows: a small file in the store root that lists, after every
// switch, the windows each desktop hid, so that a recovery after a crash can bring them
// back. Windows hidden on desktops other than the shown one are otherwise only in memory.
//
// A switch writes it once, before any window hides.
// File storeRoot + "HiddenWindows.txt", UTF-8 text, lines ending in CR LF:
//   line 1   "Hexaplane hidden windows 1"
//   line 2   "shown" TAB <desktop on screen, decimal; -1 when written by a switch that
//            moves windows: it lists those of the desktop entered too, still hidden then>
//   line 3   "desktop" TAB <desktop whose files, wallpaper and display mode are in place,
//            decimal>; a switch writes the desktop entered here before any of its files
//            move. Journals written before this line existed lack it.
//   then one line per hidden window, desktop by desktop, slot order:
//            "window" TAB <desktop> TAB <slot> TAB <window handle, hexadecimal>
//            TAB <process id, decimal> TAB <caption>
//   then one line per pinned window (kept on screen on every desktop), in pin order:
//            "pinned" TAB <window handle, hexadecimal> TAB <process id, decimal>
//            TAB <caption>
//            Journals written before pins existed have none; a reader that does not
//            know the line skips it.
// A caption escapes "\" as "\\", TAB as "\t", CR as "\r" and LF as "\n". Handles are
// reused by the system once a window closes: a recovery shows a handle only when the
// window still belongs to the same process (and, ideally, has the same caption).
// The file is written beside itself ("HiddenWindows.tmp"), flushed to the disk and then
// moved over the old one (DurableFileWrite.h), so a reader never sees half a journal and a
// window is never hidden on the strength of a journal still in the cache.
#include "DesktopModel.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct JournalWindow {
    int desktop = 0;
    int slot = 0;
    RecordedWindow window;
};

struct HiddenWindowsJournal {
    int shownDesktop = -1;
    // Nothing in a journal of an older version.
    std::optional<int> desktopInPlace;
    std::vector<JournalWindow> windows;
    std::vector<RecordedWindow> pinned;
};

std::wstring HiddenWindowsJournalPath(const std::wstring& storeRoot);

// The journal text of the model: every recorded window of every desktop except the
// shown one (-1: every desktop), the pinned windows, and the desktop whose files are in
// place.
std::string FormatHiddenWindowsJournal(const DesktopModel& model, int shownDesktop, int desktopInPlace);
// Nothing when the text is not a journal; lines it does not know are skipped.
std::optional<HiddenWindowsJournal> ParseHiddenWindowsJournal(const std::string& text);

// Replaces the journal in storeRoot and returns once it is on the disk; raises the file
// error when it cannot be written (or a reader keeps it open past kFileReaderWaitMs), and
// the old journal then stays as it was.
void WriteHiddenWindowsJournal(const std::wstring& storeRoot, const DesktopModel& model, int shownDesktop,
                               int desktopInPlace);
std::optional<HiddenWindowsJournal> ReadHiddenWindowsJournal(const std::wstring& storeRoot);
// After the program's normal end nothing is hidden any more: the journal goes.
void RemoveHiddenWindowsJournal(const std::wstring& storeRoot);
