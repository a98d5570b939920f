#pragma once
// Moving the small files of a desktop between the desktop folder and a store folder.
//
// On one volume a file moves by being renamed: one step, with nothing to verify and
// nothing duplicated, and the file keeps its attributes. Across volumes it is copied,
// and the original is deleted only when its size and last-write time are still those it
// had before the copy; otherwise both stay. A file at the destination is never replaced.
// A file that cannot be moved is named to the caller every time it stays.
//
// Paths may be longer than MAX_PATH. Only full paths take part: an empty or relative
// folder path (an unknown desktop folder, say) would stand for the root of the current
// drive or the current folder, so with such a folder no file moves.
#include "FileRoutines.h"
#include "LeftBehindFiles.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Files of at most this many bytes move with their desktop.
inline constexpr long long kSmallFileSizeLimit = 100000;

// Error number of a move after which both files stay: the destination already holds a
// different file, or the original changed while it was copied ("File already exists").
inline constexpr long kBothFilesKept = 58;

// Creates a store folder and every missing parent; an existing folder is no error,
// any other failure raises the system's error.
void CreateStoreFolder(const std::wstring& folder);

// True when files may move between the two folders: both are full paths.
bool FilesCanMoveBetween(const std::wstring& source, const std::wstring& target);

struct FileMove {
    // The file is at the destination now and no longer at the original place.
    bool moved = false;
    // Runtime file error when the file could not be moved; 0 when it moved or was gone.
    long error = 0;
};

// Moves one file to destination (a full path each). A file that is gone moves nothing
// and is no error. When the destination already holds the same content the original is
// the duplicate and goes; a different file there keeps both (kBothFilesKept).
FileMove MoveDesktopFile(const std::wstring& original, const std::wstring& destination);

// A move across volumes in its two halves. The first copies the original to the
// destination (replacing nothing) and notes the original's size and last-write time as
// they were before the copy.
struct CopiedOriginal {
    std::wstring original;
    std::wstring copy;
    uint64_t size = 0;
    FILETIME lastWrite{};
};
long CopyForMove(const std::wstring& original, const std::wstring& destination, CopiedOriginal& copied);
// The second deletes the original (read-only or not) when it still has the noted size
// and last-write time and the copy has that size too. Otherwise both files stay and the
// result is kBothFilesKept, or 53 (file not found) when the original went meanwhile.
long DeleteCopiedOriginal(const CopiedOriginal& copied);

struct SmallFilesMove {
    // Names of the files now at the target.
    std::vector<std::wstring> moved;
    // Names of the files that could not be moved and stay in source.
    std::vector<std::wstring> stuck;
    // Runtime file error of the last file that could not be moved; 0 when none.
    long lastError = 0;
};

// Moves every plain file of at most kSmallFileSizeLimit bytes of source into target
// (both ending in "\"), going on past files that cannot be moved. Files named in
// staying (any case) are left where they are.
SmallFilesMove MoveSmallFiles(const std::wstring& source, const std::wstring& target,
                              const std::vector<std::wstring>& staying = {});

struct ReturnedFiles {
    // Names the files have now in their new place.
    std::vector<std::wstring> moved;
    // Files that could not move; they stay and belong to the main desktop now.
    StuckFiles stuck;
};

// The files of a removed desktop come to the main desktop, which takes over its windows:
// every plain file of its store folder goes to the desktop folder when desktop 0 is
// shown (shownDesktop), else to desktop 0's store folder, under a free name there
// (" (2)", " (3)" before the extension for a name already taken), never replacing a
// file. A file that cannot move stays, is listed as the main desktop's left-behind file
// and is noted in stuck; files of the removed desktop left behind elsewhere become the
// main desktop's too. Then the store folder goes, when empty, and the desktop's icon
// layout file storeRoot + number + ".twk".
ReturnedFiles ReturnFilesOfRemovedDesktop(int removed, int shownDesktop);

struct SmallFilesCopy {
    // Files whose copy is at the target: copied now, or found there with the same content.
    std::vector<PlainFile> copied;
    // Runtime file error number of the last file that could not be copied; 0 when none.
    long lastError = 0;
};

// Copies every plain file of at most kSmallFileSizeLimit bytes of source into target (both
// ending in "\"), going on past files that cannot be copied; the originals stay. A file of
// the same name already at the target is never replaced: when its content is the same the
// file counts as copied, otherwise it reports error 58 (file already exists).
SmallFilesCopy CopySmallFiles(const std::wstring& source, const std::wstring& target);
