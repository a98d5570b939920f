/*
 * Keeps the list of desktop files that could not go with their desktop. ReadLeftBehindFiles parses
 * the UTF-16 list and keeps only the entries still there under their exact name.
 * SendLeftBehindFilesHome tries each move again and returns what is left, and WriteLeftBehindFiles
 * stores that remainder, or deletes the file when nothing remains. StuckFiles gathers the files
 * one switch could not move, each path once regardless of case, and names them all in one box.
 * FreeNameIn picks a name in the target folder that nothing there has yet.
 */
#include "LeftBehindFiles.h"

#include "AppError.h"
#include "DesktopFiles.h"
#include "DurableFileWrite.h"
#include "EngineLocations.h"
#include "FileRoutines.h"
#include "MessageBoxSeam.h"
#include "PathRoutines.h"
#include "ScopedHandle.h"
#include "ShellRoutines.h"

#include <cwctype>

namespace {

constexpr wchar_t kByteOrderMark = 0xFEFF;

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Case is folded character by character with towlower, so "C:\A\x.txt" and "c:\a\X.TXT" count as
// the same path.
bool SamePath(const std::wstring& a, const std::wstring& b) { return Lower(a) == Lower(b); }

// The listed file itself is at its path: a plain file of exactly the listed name. File
// names ignore case, so a file whose name differs in case alone is another file (another
// desktop's, say) that took the place of one that has gone.
bool ListedFileIsThere(const std::wstring& path) {
    WIN32_FIND_DATAW found = {};
    FindHandle search(FindFirstFileW(LongPathForm(path).c_str(), &found));
    if (!search || search.Get() == INVALID_HANDLE_VALUE) return false;
    // FindFirstFileW gives the name as it is stored, so a case-sensitive compare rejects
    // "Notes.txt" when "notes.txt" was listed.
    return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && PathFilePart(path) == found.cFileName;
}

bool AnythingNamed(const std::wstring& path) {
    // Any entry counts, folders included, so FreeNameIn never picks the name of a subfolder
    // either.
    return GetFileAttributesW(LongPathForm(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

[[noreturn]] void RaiseFileError(DWORD error) { throw RuntimeFailure(RuntimeFileError(error)); }

std::wstring ListText(const std::vector<LeftBehindFile>& files) {
    // The list opens with the byte order mark, which ParseList skips again.
    std::wstring text(1, kByteOrderMark);
    for (const LeftBehindFile& file : files) text += std::to_wstring(file.desktop) + L"\t" + file.path + L"\r\n";
    return text;
}

std::vector<LeftBehindFile> ParseList(const std::wstring& text) {
    std::vector<LeftBehindFile> files;
    size_t start = !text.empty() && text[0] == kByteOrderMark ? 1 : 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(start, end - start);
        // A last line without CR LF runs to the end of the text; start then passes the size and
        // the loop ends.
        start = end + 2;
        const size_t tab = line.find(L'\t');
        // Lines without a tab, with an empty number or with an empty path are skipped.
        if (tab == std::wstring::npos || tab == 0 || tab + 1 >= line.size()) continue;
        const std::wstring number = line.substr(0, tab);
        // Only one to four decimal digits pass, so stoi cannot overflow and no desktop is
        // negative: "12\tC:\x" gives desktop 12, while "-1\t..." and "12345\t..." are dropped.
        if (number.find_first_not_of(L"0123456789") != std::wstring::npos || number.size() > 4) continue;
        files.push_back({std::stoi(number), line.substr(tab + 1)});
    }
    return files;
}

}  // namespace

std::wstring LeftBehindFilesPath(const std::wstring& storeRoot) { return storeRoot + L"LeftBehindFiles.txt"; }

std::vector<LeftBehindFile> ReadLeftBehindFiles(const std::wstring& storeRoot) {
    KernelHandle file(CreateFileW(LeftBehindFilesPath(storeRoot).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A list that is not there or cannot be opened holds nothing.
    if (!file) return {};
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    // Bytes pair into UTF-16 units; an odd trailing byte is dropped.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return FilesStillLeftBehind(ParseList(text));
}

std::vector<LeftBehindFile> FilesStillLeftBehind(std::vector<LeftBehindFile> files) {
    std::erase_if(files, [](const LeftBehindFile& file) { return !ListedFileIsThere(file.path); });
    return files;
}

void WriteLeftBehindFiles(const std::wstring& storeRoot, const std::vector<LeftBehindFile>& files) {
    const std::wstring path = LeftBehindFilesPath(storeRoot);
    if (files.empty()) {
        // With nothing left to list, the file goes; a file already gone is no error.
        if (!DeleteFileW(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) RaiseFileError(GetLastError());
        return;
    }
    const std::wstring text = ListText(files);
    WriteFileDurably(path, storeRoot + L"LeftBehindFiles.tmp", text.data(),
                     static_cast<DWORD>(text.size() * sizeof(wchar_t)));
}

void StuckFiles::Note(const std::wstring& path, int desktop) {
    for (const LeftBehindFile& file : files_) {
        // The first note wins, and a later desktop for the same path is ignored.
        if (SamePath(file.path, path)) return;
    }
    files_.push_back({desktop, path});
}

void StuckFiles::Report(const StuckFilesWording& wording) const {
    if (files_.empty()) return;
    std::wstring text = wording.opening;
    for (const LeftBehindFile& file : files_)
        text += L"\r\n" + file.path + L" (" + wording.desktop + std::to_wstring(file.desktop + 1) + L")";
    ShowMessageBox(text, L"Hexaplane", MB_OK | MB_ICONEXCLAMATION);
}

std::wstring FreeNameIn(const std::wstring& folder, const std::wstring& name) {
    if (!AnythingNamed(folder + name)) return name;
    const std::wstring extension = FileExtension(name);
    // base drops the extension and its dot: "notes.txt" taken gives "notes (2).txt", then "notes
    // (3).txt"; "README" gives "README (2)".
    const std::wstring base = extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
    const std::wstring dotted = extension.empty() ? std::wstring() : L"." + extension;
    for (int number = 2;; ++number) {
        std::wstring candidate = base + L" (" + std::to_wstring(number) + L")" + dotted;
        if (!AnythingNamed(folder + candidate)) return candidate;
    }
}

std::vector<LeftBehindFile> SendLeftBehindFilesHome(std::vector<LeftBehindFile> files, int shownDesktop,
                                                    StuckFiles& stuck) {
    const EngineLocations& where = CurrentEngineLocations();
    std::vector<LeftBehindFile> remaining;
    for (LeftBehindFile& file : files) {
        // A file gone from its listed path leaves the list unnoted.
        if (!ListedFileIsThere(file.path)) continue;
        const std::wstring home =
            file.desktop == shownDesktop ? AddBackslash(where.desktopFolder) : StoreFolderOf(where, file.desktop);
        // A file already where its desktop keeps it is done and leaves the list.
        if (SamePath(PathFolderPart(file.path), home)) continue;  // where its desktop keeps it
        const std::wstring name = PathFilePart(file.path);
        bool moved = false;
        if (FilesCanMoveBetween(PathFolderPart(file.path), home)) {
            // The target folder is made first, since a store folder may not exist yet.
            CreateFolderPath(home);
            moved = MoveDesktopFile(file.path, home + FreeNameIn(home, name)).moved;
        }
        if (moved) continue;
        // A file that did not move is both reported and kept on the list for the next switch.
        stuck.Note(file.path, file.desktop);
        remaining.push_back(std::move(file));
    }
    return remaining;
}
