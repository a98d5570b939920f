/*
 * Moves and copies small files between the desktop folder and the store folders. MoveDesktopFile
 * tries a plain rename. When the name is taken, the original is a duplicate only for identical
 * contents; across volumes it copies and then deletes the original only if size and write time
 * show no change. MoveSmallFiles and CopySmallFiles apply this to plain files up to
 * kSmallFileSizeLimit, and ReturnFilesOfRemovedDesktop empties a removed desktop's store into its
 * home and rewrites the left-behind list.
 */
#include "DesktopFiles.h"

#include "AppError.h"
#include "EngineLocations.h"
#include "PathRoutines.h"
#include "ScopedHandle.h"
#include "ShellRoutines.h"
#include "SystemText.h"

#include <cwctype>
#include <set>

namespace {

constexpr long kFileNotFound = 53;

bool AttributesOf(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    // A directory of that name counts like a missing file.
    return GetFileAttributesExW(LongPathForm(path).c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

uint64_t SizeOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    // High and low halves joined: high 1 and low 0 give 4294967296 bytes.
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(LongPathForm(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadSmallFile(const std::wstring& path, std::string& content) {
    KernelHandle file(CreateFileW(LongPathForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // One ReadFile call into a buffer of the limit plus one byte; the resize keeps only what was
    // read.
    content.assign(static_cast<size_t>(kSmallFileSizeLimit) + 1, '\0');
    DWORD got = 0;
    if (!ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &got, nullptr)) return false;
    content.resize(got);
    return true;
}

bool SameContent(const std::wstring& first, const std::wstring& second) {
    std::string a, b;
    // A file that cannot be opened or read counts as different, so nothing is deleted on its
    // account.
    return ReadSmallFile(first, a) && ReadSmallFile(second, b) && a == b;
}

// Deletes a file, read-only or not; a read-only file that cannot be deleted stays read-only.
bool DeleteEvenReadOnly(const std::wstring& path) {
    const std::wstring longPath = LongPathForm(path);
    const DWORD attributes = GetFileAttributesW(longPath.c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    // Clearing read-only lets DeleteFileW remove such a file; on failure the old attributes come
    // back and the delete's error is set again after them, so GetLastError still tells why the
    // delete failed.
    if (readOnly) SetFileAttributesW(longPath.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileW(longPath.c_str())) return true;
    const DWORD error = GetLastError();
    if (readOnly) SetFileAttributesW(longPath.c_str(), attributes);
    SetLastError(error);
    return false;
}

// The destination already holds a file of the name: the original is only a duplicate
// when the contents are the same; otherwise both stay.
FileMove SettleTakenDestination(const std::wstring& original, const std::wstring& destination) {
    // Different contents: neither file is touched and the result is kBothFilesKept.
    if (!SameContent(original, destination)) return {false, kBothFilesKept};
    if (!DeleteEvenReadOnly(original)) return {false, RuntimeFileError(GetLastError())};
    return {true, 0};
}

bool IsTakenError(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

}  // namespace

void CreateStoreFolder(const std::wstring& folder) {
    long result = CreateFolderPath(folder);
    // A folder that already exists counts as success; any other failure is raised with the
    // system's text for it.
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS)
        throw AppError(result, ProgramName(), SystemErrorText(static_cast<DWORD>(result)));
}

bool FilesCanMoveBetween(const std::wstring& source, const std::wstring& target) {
    return IsFullPath(source) && IsFullPath(target);
}

long CopyForMove(const std::wstring& original, const std::wstring& destination, CopiedOriginal& copied) {
    WIN32_FILE_ATTRIBUTE_DATA before;
    if (!AttributesOf(original, before)) return RuntimeFileError(GetLastError());
    // With TRUE an existing destination is never overwritten; the size and write time were taken
    // before the copy.
    if (!CopyFileW(LongPathForm(original).c_str(), LongPathForm(destination).c_str(), TRUE))
        return RuntimeFileError(GetLastError());
    copied = {original, destination, SizeOf(before), before.ftLastWriteTime};
    return 0;
}

long DeleteCopiedOriginal(const CopiedOriginal& copied) {
    WIN32_FILE_ATTRIBUTE_DATA now, copy;
    // Checked in order: a vanished original gives 53, a size or write time changed since the copy
    // keeps both, and a copy of another size keeps both; only then is the original deleted.
    if (!AttributesOf(copied.original, now)) return kFileNotFound;
    if (SizeOf(now) != copied.size || CompareFileTime(&now.ftLastWriteTime, &copied.lastWrite) != 0)
        return kBothFilesKept;
    if (!AttributesOf(copied.copy, copy) || SizeOf(copy) != copied.size) return kBothFilesKept;
    if (!DeleteEvenReadOnly(copied.original)) return RuntimeFileError(GetLastError());
    return 0;
}

FileMove MoveDesktopFile(const std::wstring& original, const std::wstring& destination) {
    // Without MOVEFILE_COPY_ALLOWED this is a rename or nothing, and without
    // MOVEFILE_REPLACE_EXISTING it never replaces a file.
    if (MoveFileExW(LongPathForm(original).c_str(), LongPathForm(destination).c_str(), 0)) return {true, 0};
    const DWORD error = GetLastError();
    // An original that vanished is neither moved nor an error, so callers list it nowhere.
    if (!Exists(original)) return {false, 0};  // gone: nothing to move
    if (IsTakenError(error)) return SettleTakenDestination(original, destination);
    // Any failure other than a taken name or a different volume ends the move with its error.
    if (error != ERROR_NOT_SAME_DEVICE) return {false, RuntimeFileError(error)};

    CopiedOriginal copied;
    const long copyError = CopyForMove(original, destination, copied);
    // When the copy's error is kBothFilesKept, the destination is settled as a taken one.
    if (copyError == kBothFilesKept) return SettleTakenDestination(original, destination);
    if (copyError != 0) return {false, copyError};
    const long deleteError = DeleteCopiedOriginal(copied);
    return {deleteError == 0, deleteError};
}

SmallFilesMove MoveSmallFiles(const std::wstring& source, const std::wstring& target,
                              const std::vector<std::wstring>& staying) {
    SmallFilesMove result;
    if (!FilesCanMoveBetween(source, target)) return result;
    std::set<std::wstring> skipped;
    // Names are compared lower-cased, so "Notes.txt" in staying keeps "notes.txt" in place.
    for (const std::wstring& name : staying) skipped.insert(Lower(name));
    for (const PlainFile& file : ListPlainFiles(LongPathForm(source) + L"*.*")) {
        if (file.size > static_cast<uint64_t>(kSmallFileSizeLimit) || skipped.count(Lower(file.name))) continue;
        const FileMove move = MoveDesktopFile(source + file.name, target + file.name);
        if (move.moved) {
            result.moved.push_back(file.name);
        } else if (move.error != 0) {
            result.stuck.push_back(file.name);
            result.lastError = move.error;
        }
    }
    return result;
}

ReturnedFiles ReturnFilesOfRemovedDesktop(int removed, int shownDesktop) {
    const EngineLocations& where = CurrentEngineLocations();
    ReturnedFiles result;
    const std::wstring store = StoreFolderOf(where, removed);
    // With desktop 0 shown its files live in the real desktop folder; otherwise they wait in
    // desktop 0's store folder.
    const std::wstring home = shownDesktop == 0 ? AddBackslash(where.desktopFolder) : StoreFolderOf(where, 0);
    std::vector<LeftBehindFile> leftBehind = ReadLeftBehindFiles(where.storeRoot);
    const size_t listed = leftBehind.size();
    // Files of the removed desktop left behind elsewhere belong to the main desktop now.
    for (LeftBehindFile& file : leftBehind) {
        if (file.desktop == removed) file.desktop = 0;
    }
    if (FilesCanMoveBetween(store, home)) {
        CreateFolderPath(home);
        for (const PlainFile& file : ListPlainFiles(LongPathForm(store) + L"*.*")) {
            // The name FreeNameIn picks in home is used for the move and is the one recorded.
            const std::wstring name = FreeNameIn(home, file.name);
            if (MoveDesktopFile(store + file.name, home + name).moved) {
                result.moved.push_back(name);
            } else if (GetFileAttributesW(LongPathForm(store + file.name).c_str()) != INVALID_FILE_ATTRIBUTES) {
                // It stays where it is, for the main desktop: the next switch tries again.
                leftBehind.push_back({0, store + file.name});
            }
        }
    }
    leftBehind = SendLeftBehindFilesHome(std::move(leftBehind), shownDesktop, result.stuck);
    // The list is written when entries remain or it had entries before, so a list that has just
    // emptied is written too.
    if (!leftBehind.empty() || listed != 0) WriteLeftBehindFiles(where.storeRoot, leftBehind);
    // Only an emptied store folder goes; the icon layout of the number goes with it.
    RemoveDirectoryW(LongPathForm(store).c_str());
    // The layout file is the store root plus the desktop number and ".twk", such as "3.twk" for
    // desktop 3.
    DeleteFileW(LongPathForm(where.storeRoot + std::to_wstring(removed) + L".twk").c_str());
    return result;
}

SmallFilesCopy CopySmallFiles(const std::wstring& source, const std::wstring& target) {
    SmallFilesCopy result;
    if (!FilesCanMoveBetween(source, target)) return result;
    for (const PlainFile& file : ListPlainFiles(LongPathForm(source) + L"*.*")) {
        if (file.size > static_cast<uint64_t>(kSmallFileSizeLimit)) continue;
        const std::wstring from = source + file.name;
        const std::wstring to = target + file.name;
        if (CopyFileW(LongPathForm(from).c_str(), LongPathForm(to).c_str(), TRUE)) {
            result.copied.push_back(file);
            continue;
        }
        const DWORD error = GetLastError();
        if (IsTakenError(error)) {
            // A taken name with identical content counts as copied; different content keeps both,
            // leaves the file out of the list and sets lastError to kBothFilesKept.
            if (SameContent(from, to)) {
                result.copied.push_back(file);
            } else {
                result.lastError = kBothFilesKept;
            }
            continue;
        }
        // Other failures leave the file out of the list; only the last error is kept.
        result.lastError = RuntimeFileError(error);
    }
    return result;
}
