#pragma once
// Desktop files that could not go where their desktop keeps them (open in another program
// without leave to delete, a read-only folder, access denied) and the desktop each belongs
// to. A switch tries them again every time and sends each to its own desktop's place: the
// desktop folder while that desktop is shown, its store folder otherwise, never the store
// of whatever desktop is being left.
//
// The list survives the program: file storeRoot + "LeftBehindFiles.txt", UTF-16LE text
// with a byte order mark, one line per file, CR LF:
//   <desktop number, decimal> TAB <full path of the file where it is now>
// It is written beside itself ("LeftBehindFiles.tmp") and moved over the old one; a list
// that is not there or cannot be read holds nothing.
#include <string>
#include <vector>

struct LeftBehindFile {
    int desktop = 0;   // the desktop the file belongs to
    std::wstring path; // where the file is now
};

std::wstring LeftBehindFilesPath(const std::wstring& storeRoot);
// The files of the list that are still where it says (FilesStillLeftBehind).
std::vector<LeftBehindFile> ReadLeftBehindFiles(const std::wstring& storeRoot);
// The files of a list that are still where it says, under the very name listed. One that
// has gone (moved home, or by a run that was killed before the list was written again) is
// no longer listed: a file now there whose name differs in case alone is another file,
// never taken for the listed one.
std::vector<LeftBehindFile> FilesStillLeftBehind(std::vector<LeftBehindFile> files);
// Replaces the list (an empty list removes the file); raises the file error when it
// cannot be written.
void WriteLeftBehindFiles(const std::wstring& storeRoot, const std::vector<LeftBehindFile>& files);

// The user's words for the box that names files that could not move, in the language
// the user chose (the engine has no texts of its own): the opening sentence, and the
// word put before a desktop's number as the user counts them ("Desktop ").
struct StuckFilesWording {
    std::wstring opening;
    std::wstring desktop;
};

// Files that could not move in one switch or one removal, each named once; shown to the
// user in one box naming them all.
class StuckFiles {
public:
    // Notes a file that could not move and the desktop it stays with; a file noted
    // before keeps its first note.
    void Note(const std::wstring& path, int desktop);
    bool Empty() const { return files_.empty(); }
    const std::vector<LeftBehindFile>& Files() const { return files_; }
    // One box (caption "Hexaplane", exclamation icon): the opening of wording, then a
    // line per file noted with the desktop (as the user counts them) it stays with;
    // nothing when none was noted.
    void Report(const StuckFilesWording& wording) const;

private:
    std::vector<LeftBehindFile> files_;
};

// A name for a file in folder that no file there has: name itself, else name with
// " (2)", " (3)", ... before its extension.
std::wstring FreeNameIn(const std::wstring& folder, const std::wstring& name);

// Sends every file of the list to its desktop's place (the desktop folder for
// shownDesktop, its store folder otherwise), under a free name there; a file already
// in its place or gone (no file of exactly its name at its path) leaves the list, a
// file that cannot move stays on it and is noted.
std::vector<LeftBehindFile> SendLeftBehindFilesHome(std::vector<LeftBehindFile> files, int shownDesktop,
                                                    StuckFiles& stuck);
