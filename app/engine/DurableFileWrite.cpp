/*
 * Replaces a file by writing a pending copy, flushing it, and renaming it over the target. A
 * rename refused because a reader has the file open is retried every few milliseconds until a
 * deadline. On any failure the pending file is deleted and the file error is raised, so the old
 * file stays.
 */
#include "DurableFileWrite.h"

#include "AppError.h"
#include "FileRoutines.h"
#include "ScopedHandle.h"

namespace {

// Pause between rename attempts while a reader holds the file.
constexpr DWORD kReaderPollMs = 5;

// Deletes the pending file before raising, so no partial file is left beside the target.
[[noreturn]] void RaiseFileErrorWithout(const std::wstring& pending, DWORD error) {
    DeleteFileW(pending.c_str());
    throw RuntimeFailure(RuntimeFileError(error));
}

}  // namespace

void WriteFileDurably(const std::wstring& path, const std::wstring& pending, const void* bytes, DWORD size) {
    {
        // CREATE_ALWAYS truncates a pending file left from an earlier attempt, and share mode 0
        // keeps others out while writing.
        KernelHandle file(
            CreateFileW(pending.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) throw RuntimeFailure(RuntimeFileError(GetLastError()));
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes, size, &written, nullptr) || written != size || !FlushFileBuffers(file.Get())) {
            const DWORD error = GetLastError();
            // The handle is closed first, because the pending file cannot be deleted while this
            // process still holds it open unshared.
            file.Reset();
            RaiseFileErrorWithout(pending, error);
        }
    }
    // One deadline covers every retry.
    const ULONGLONG readerLimit = GetTickCount64() + kFileReaderWaitMs;
    for (;;) {
        // A read-only file is not replaced, whatever the file system would allow.
        const DWORD existing = GetFileAttributesW(path.c_str());
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY))
            RaiseFileErrorWithout(pending, ERROR_ACCESS_DENIED);
        // Write-through makes the rename itself reach the disk before returning.
        if (MoveFileExW(pending.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return;
        const DWORD error = GetLastError();
        // Only these two errors are retried; any other error fails at once.
        const bool heldOpen = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (!heldOpen || GetTickCount64() >= readerLimit) RaiseFileErrorWithout(pending, error);
        Sleep(kReaderPollMs);
    }
}
