#pragma once
// The files the engine keeps so that nothing is lost when it ends at any moment (the
// journal of hidden windows, the list of files left behind): each is written beside
// itself, flushed to the disk and then moved over the old one, so a reader never sees half
// a file and nothing acts on a file still in the cache. The system does not replace a file
// that another program has open, and readers do open these files for a moment (a virus
// scanner, a backup program, the watchdog): the move waits for such a reader, up to
// kFileReaderWaitMs in all.
#include <windows.h>

#include <string>

inline constexpr DWORD kFileReaderWaitMs = 2000;

// Replaces the file at path with the size bytes at bytes, written first as pending, and
// returns once it is on the disk. Raises the file error when it cannot be written, when the
// file at path is read-only, or when a reader keeps it open past kFileReaderWaitMs; the old
// file then stays as it was and pending is gone.
void WriteFileDurably(const std::wstring& path, const std::wstring& pending, const void* bytes, DWORD size);
