/*
 * Tests for moving and copying small plain files out of a desktop folder. MoveSmallFiles moves
 * each file of at most 100000 bytes and returns the moved names, the stuck names and the last
 * error; CopySmallFiles copies the same files and leaves the originals. A move across volumes is
 * tried in its two halves, CopyForMove then DeleteCopiedOriginal, which removes the original only
 * when it is unchanged since the copy. KernelHandle closes each opened file when it leaves its
 * scope.
 */
#include "DesktopFiles.h"
#include "ScopedHandle.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Takes its argument by value and sorts that copy, so move results can be compared whatever order
// the folder listing gave.
std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::wstring> NamesOf(const std::vector<PlainFile>& files) {
    std::vector<std::wstring> names;
    for (const auto& file : files) names.push_back(file.name);
    return Sorted(names);
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Share mode 0 lets no other open of the file succeed, the move's included, while the returned
// handle lives.
KernelHandle LockExclusively(const std::wstring& path) {
    return KernelHandle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string ContentOf(const std::wstring& path) {
    KernelHandle file(CreateFileW(LongPathForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  0, nullptr));
    if (!file) return "<none>";
    std::string content(200000, '\0');
    DWORD got = 0;
    ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &got, nullptr);
    content.resize(got);
    return content;
}

// Rewrites a file with other content of the same size, as an editor saving it does, and
// gives it the later last-write time the save would.
void EditKeepingTheSize(const std::wstring& path) {
    // The size is read before the file is opened, because the exclusive open that follows would
    // make any other open fail.
    const long long size = FileSizeOf(path);
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    FILETIME written;
    GetFileTime(file.Get(), nullptr, nullptr, &written);
    std::string edited(static_cast<size_t>(size), 'E');
    DWORD done = 0;
    ::WriteFile(file.Get(), edited.data(), static_cast<DWORD>(edited.size()), &done, nullptr);
    // FILETIME counts 100-nanosecond units in two 32-bit halves; they are joined into one 64-bit
    // value to add the interval and split again.
    ULARGE_INTEGER later{{written.dwLowDateTime, written.dwHighDateTime}};
    later.QuadPart += 20'000'000;  // two seconds
    written = {later.LowPart, later.HighPart};
    // Set after the write, so the later time stands along with the new content while the size
    // stays the same.
    SetFileTime(file.Get(), nullptr, nullptr, &written);
}

// 100000 bytes is the largest size that moves: exact.bin moves, over.bin at 100001 stays, and the
// subfolder is not touched.
TEST(DesktopFiles, SmallFilesMoveByRenameAndLargerOnesStay) {
    TempFolder source, target;
    source.WriteFile(L"a.txt", 10, 'a');
    source.WriteFile(L"exact.bin", 100000);
    source.WriteFile(L"over.bin", 100001);
    source.Subfolder(L"folder");

    SmallFilesMove move = MoveSmallFiles(source.Path(), target.Path());
    EXPECT_EQ(move.lastError, 0);
    EXPECT_EQ(Sorted(move.moved), (std::vector<std::wstring>{L"a.txt", L"exact.bin"}));
    EXPECT_EQ(ContentOf(target.Path() + L"a.txt"), std::string(10, 'a'));
    EXPECT_EQ(FileSizeOf(target.Path() + L"exact.bin"), 100000);
    EXPECT_EQ(FileSizeOf(source.Path() + L"a.txt"), -1) << "nothing is duplicated";
    EXPECT_EQ(FileSizeOf(source.Path() + L"exact.bin"), -1);
    EXPECT_EQ(FileSizeOf(source.Path() + L"over.bin"), 100001);
    EXPECT_EQ(FileSizeOf(target.Path() + L"over.bin"), -1);
}

// A file that cannot be moved stays where it is, and only the first attempt of a run
// reports it.
TEST(DesktopFiles, AFileThatCannotMoveStaysAndIsNamedEveryTime) {
    struct Case {
        const char* what;
        // Sets the fault up for the file "stuck.txt" of source; what it returns lives
        // as long as the fault must.
        std::function<KernelHandle(const TempFolder& source, const TempFolder& target)> fault;
        bool intoMissingFolder;
        long error;
        long long targetSize;  // of target + "stuck.txt" afterwards; -1: none
    };
    const Case cases[] = {
        {"locked by another program",
         [](const TempFolder& source, const TempFolder&) { return LockExclusively(source.Path() + L"stuck.txt"); },
         false, 70, -1},
        {"a different file of the name at the target",
         [](const TempFolder&, const TempFolder& target) {
             target.WriteFile(L"stuck.txt", 70, 'o');
             return KernelHandle();
         },
         false, 58, 70},
        {"target folder missing", [](const TempFolder&, const TempFolder&) { return KernelHandle(); }, true, 76, -1},
    };
    for (const Case& c : cases) {
        TempFolder source, target;
        source.WriteFile(L"stuck.txt", 50, 'n');
        source.WriteFile(L"free.txt", 5);
        // The fault's handle is kept until Reset below, so the lock lasts over both runs.
        KernelHandle fault = c.fault(source, target);
        // In the missing-folder case the target is a subfolder that was never created.
        const std::wstring into = c.intoMissingFolder ? target.Path() + L"missing\\" : target.Path();

        SmallFilesMove first = MoveSmallFiles(source.Path(), into);
        EXPECT_EQ(first.lastError, c.error) << c.what;
        EXPECT_EQ(FileSizeOf(source.Path() + L"stuck.txt"), 50) << c.what;
        EXPECT_EQ(FileSizeOf(target.Path() + L"stuck.txt"), c.targetSize) << c.what;
        // With the target folder missing, free.txt has nowhere to go either, so the moved list is
        // only checked when the folder exists.
        if (!c.intoMissingFolder) {
            EXPECT_EQ(first.moved, std::vector<std::wstring>{L"free.txt"}) << c.what;
        }

        SmallFilesMove again = MoveSmallFiles(source.Path(), into);
        // The second run returns the same error again and lists stuck.txt among the stuck files.
        EXPECT_EQ(again.lastError, c.error) << c.what << ": named again";
        if (!c.intoMissingFolder) {
            EXPECT_EQ(again.stuck, std::vector<std::wstring>{L"stuck.txt"}) << c.what;
        }
        EXPECT_EQ(FileSizeOf(source.Path() + L"stuck.txt"), 50) << c.what;
        // The lock shares nothing, so it must be released before the content can be read to show
        // the file was left unchanged.
        fault.Reset();
        EXPECT_EQ(ContentOf(source.Path() + L"stuck.txt"), std::string(50, 'n')) << c.what;
    }
}

TEST(DesktopFiles, ASameFileAtTheTargetLeavesNoDuplicate) {
    TempFolder source, target;
    source.WriteFile(L"same.txt", 50, 's');
    target.WriteFile(L"same.txt", 50, 's');

    SmallFilesMove move = MoveSmallFiles(source.Path(), target.Path());
    EXPECT_EQ(move.lastError, 0);
    // An identical file already at the target counts as moved: the source copy is removed and the
    // target keeps the same content.
    EXPECT_EQ(move.moved, std::vector<std::wstring>{L"same.txt"});
    EXPECT_EQ(FileSizeOf(source.Path() + L"same.txt"), -1);
    EXPECT_EQ(ContentOf(target.Path() + L"same.txt"), std::string(50, 's'));
}

TEST(DesktopFiles, AReadOnlyFileMovesAndStaysReadOnly) {
    TempFolder source, target;
    const std::wstring renamed = source.WriteFile(L"renamed.txt", 20);
    // duplicate.txt matches the target's file, so it leaves the source without being renamed,
    // while renamed.txt is moved by rename.
    const std::wstring duplicate = source.WriteFile(L"duplicate.txt", 20, 'd');
    target.WriteFile(L"duplicate.txt", 20, 'd');
    SetFileAttributesW(renamed.c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(duplicate.c_str(), FILE_ATTRIBUTE_READONLY);

    SmallFilesMove move = MoveSmallFiles(source.Path(), target.Path());
    EXPECT_EQ(move.lastError, 0);
    EXPECT_EQ(Sorted(move.moved), (std::vector<std::wstring>{L"duplicate.txt", L"renamed.txt"}));
    EXPECT_EQ(FileSizeOf(renamed), -1);
    EXPECT_EQ(FileSizeOf(duplicate), -1);
    const DWORD attributes = GetFileAttributesW((target.Path() + L"renamed.txt").c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY));
    SetFileAttributesW((target.Path() + L"renamed.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(DesktopFiles, AFileThatVanishedBeforeItsMoveIsNoError) {
    TempFolder source, target;
    const std::wstring gone = source.WriteFile(L"gone.txt", 10);
    ASSERT_EQ(ListPlainFiles(source.Path() + L"*").size(), 1u);
    ASSERT_TRUE(DeleteFileW(gone.c_str()));  // listed, then deleted by its program

    // The file was listed and then deleted; a move of a file that no longer exists reports neither
    // a move nor an error.
    const FileMove move = MoveDesktopFile(gone, target.Path() + L"gone.txt");
    EXPECT_FALSE(move.moved);
    EXPECT_EQ(move.error, 0);
    EXPECT_EQ(FileSizeOf(target.Path() + L"gone.txt"), -1);
}

// The move across volumes in its two halves, with what happens to the original between
// the copy and the delete.
TEST(DesktopFiles, AcrossVolumesTheOriginalGoesOnlyWhenUnchangedSinceTheCopy) {
    // Each case acts on the original or the copy between the two halves and states what
    // DeleteCopiedOriginal returns and whether the original survives.
    struct Case {
        const char* what;
        std::function<void(const std::wstring& original, const std::wstring& copy)> meanwhile;
        DWORD attributes;
        long result;
        bool originalStays;
    };
    const Case cases[] = {
        {"unchanged", [](const std::wstring&, const std::wstring&) {}, FILE_ATTRIBUTE_NORMAL, 0, false},
        {"unchanged and read-only", [](const std::wstring&, const std::wstring&) {}, FILE_ATTRIBUTE_READONLY, 0,
         false},
        {"edited, same size", [](const std::wstring& original, const std::wstring&) { EditKeepingTheSize(original); },
         FILE_ATTRIBUTE_NORMAL, kBothFilesKept, true},
        {"grown",
         [](const std::wstring& original, const std::wstring&) {
             KernelHandle file(CreateFileW(original.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr));
             DWORD done = 0;
             ::WriteFile(file.Get(), "more", 4, &done, nullptr);
         },
         FILE_ATTRIBUTE_NORMAL, kBothFilesKept, true},
        {"vanished", [](const std::wstring& original, const std::wstring&) { DeleteFileW(original.c_str()); },
         FILE_ATTRIBUTE_NORMAL, 53, false},
        {"copy damaged", [](const std::wstring&, const std::wstring& copy) { DeleteFileW(copy.c_str()); },
         FILE_ATTRIBUTE_NORMAL, kBothFilesKept, true},
    };
    for (const Case& c : cases) {
        // Both are temporary folders; calling the two halves directly runs the path used across
        // volumes without needing a second volume.
        TempFolder volumeA, volumeB;
        const std::wstring original = volumeA.WriteFile(L"letter.txt", 300, 'o');
        const std::wstring copy = volumeB.Path() + L"letter.txt";
        SetFileAttributesW(original.c_str(), c.attributes);

        // CopyForMove fills copied, and DeleteCopiedOriginal uses it to tell whether the original
        // changed since the copy; an edit at the same size, growth and a deleted copy all keep the
        // original.
        CopiedOriginal copied;
        ASSERT_EQ(CopyForMove(original, copy, copied), 0) << c.what;
        EXPECT_EQ(ContentOf(copy), std::string(300, 'o')) << c.what;
        c.meanwhile(original, copy);
        EXPECT_EQ(DeleteCopiedOriginal(copied), c.result) << c.what;
        EXPECT_EQ(FileSizeOf(original) != -1, c.originalStays) << c.what;
        // In the "copy damaged" case the copy was deleted, so its content can only be checked when
        // it still exists.
        if (c.result == kBothFilesKept && c.originalStays && FileSizeOf(copy) != -1) {
            EXPECT_EQ(ContentOf(copy), std::string(300, 'o')) << c.what << ": the copy is kept too";
        }
        // When the original vanished before the delete, result 53 is returned and the copy is all
        // that is left of the file.
        if (c.result == 53) {
            EXPECT_EQ(ContentOf(copy), std::string(300, 'o')) << c.what << ": the copy is all that is left";
        }
        SetFileAttributesW(original.c_str(), FILE_ATTRIBUTE_NORMAL);
        SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(DesktopFiles, ACopyForAMoveNeverReplacesAFile) {
    TempFolder volumeA, volumeB;
    const std::wstring original = volumeA.WriteFile(L"notes.txt", 10, 'n');
    const std::wstring taken = volumeB.WriteFile(L"notes.txt", 12, 't');
    CopiedOriginal copied;
    // An existing file at the copy's path is never replaced: the call returns kBothFilesKept and
    // both files keep their content.
    EXPECT_EQ(CopyForMove(original, taken, copied), kBothFilesKept);
    EXPECT_EQ(ContentOf(taken), std::string(12, 't'));
    EXPECT_EQ(FileSizeOf(original), 10);
}

TEST(DesktopFiles, PathsLongerThanMaxPathMove) {
    TempFolder root;
    std::wstring deep = root.Path();
    // Each level adds 41 characters (40 of one letter and a backslash, the letter rising by level)
    // until the path is more than MAX_PATH + 20 long.
    for (int level = 0; deep.size() <= MAX_PATH + 20; ++level) {
        deep += std::wstring(40, static_cast<wchar_t>(L'a' + level)) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(LongPathForm(deep).c_str(), nullptr)) << level;
    }
    const std::wstring source = deep + L"desktop\\";
    const std::wstring target = deep + L"store\\";
    ASSERT_TRUE(CreateDirectoryW(LongPathForm(source).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(LongPathForm(target).c_str(), nullptr));
    {
        KernelHandle file(CreateFileW(LongPathForm(source + L"deep.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        DWORD done = 0;
        ::WriteFile(file.Get(), "deep", 4, &done, nullptr);
    }
    // Confirms the file's plain path really is longer than MAX_PATH before the move.
    ASSERT_GT((source + L"deep.txt").size(), static_cast<size_t>(MAX_PATH));

    SmallFilesMove move = MoveSmallFiles(source, target);
    EXPECT_EQ(move.lastError, 0);
    EXPECT_EQ(move.moved, std::vector<std::wstring>{L"deep.txt"});
    EXPECT_EQ(ContentOf(target + L"deep.txt"), "deep");
    EXPECT_EQ(ContentOf(source + L"deep.txt"), "<none>");

    // The shell's tree delete of the test folder stops at MAX_PATH: the deep part goes here.
    DeleteFileW(LongPathForm(target + L"deep.txt").c_str());
    RemoveDirectoryW(LongPathForm(source).c_str());
    RemoveDirectoryW(LongPathForm(target).c_str());
    // Removes the deepest folder, then drops the trailing backslash and everything after the one
    // before it: "...\aaa\bbb\" becomes "...\aaa\", until only the root is left.
    while (deep.size() > root.Path().size()) {
        RemoveDirectoryW(LongPathForm(deep).c_str());
        deep.pop_back();
        deep.erase(deep.find_last_of(L'\\') + 1);
    }
}

// A folder path that is not a full path (an unknown desktop folder) would stand for the
// current folder or the current drive's root: nothing moves from or into it.
TEST(DesktopFiles, NoFileMovesFromOrIntoAFolderThatIsNotAFullPath) {
    TempFolder current, store;
    current.WriteFile(L"here.txt", 10);
    store.WriteFile(L"stored.txt", 10);
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(current.Path().c_str()));

    // Each of these is not a full path; with the current folder set to current, a relative use
    // would find here.txt, so any move or copy would show in the file checks below.
    for (const wchar_t* folder : {L"", L"\\", L".\\"}) {
        EXPECT_TRUE(MoveSmallFiles(folder, store.Path()).moved.empty()) << Narrow(folder);
        EXPECT_TRUE(MoveSmallFiles(store.Path(), folder).moved.empty()) << Narrow(folder);
        EXPECT_TRUE(CopySmallFiles(folder, store.Path()).copied.empty()) << Narrow(folder);
    }
    // The previous current folder is restored before checking that nothing moved in either
    // direction.
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(FileSizeOf(current.Path() + L"here.txt"), 10);
    EXPECT_EQ(FileSizeOf(store.Path() + L"stored.txt"), 10);
    EXPECT_EQ(FileSizeOf(store.Path() + L"here.txt"), -1);
    EXPECT_EQ(FileSizeOf(current.Path() + L"stored.txt"), -1);
}

// Greek and Japanese names cannot be written in the ANSI code page, so these files move only if
// every step uses the wide-character path.
TEST(DesktopFiles, NamesOutsideTheAnsiCodePageMove) {
    const std::wstring greek = L"\x03b5\x03b9\x03ba\x03cc\x03bd\x03b1.txt";
    const std::wstring japanese = L"\x65e5\x672c\x8a9e\x30d5\x30a1\x30a4\x30eb.txt";
    TempFolder source, target;
    source.WriteFile(greek, 100);
    source.WriteFile(japanese, 200);

    SmallFilesMove move = MoveSmallFiles(source.Path(), target.Path());
    EXPECT_EQ(move.lastError, 0);
    EXPECT_EQ(FileSizeOf(target.Path() + greek), 100);
    EXPECT_EQ(FileSizeOf(target.Path() + japanese), 200);
    EXPECT_EQ(FileSizeOf(source.Path() + greek), -1);
    EXPECT_EQ(FileSizeOf(source.Path() + japanese), -1);
}

// a.txt is copied and kept at the source; the locked b.txt fails and makes lastError nonzero.
// over.bin is too large, the identical same.txt counts as copied, and clash.txt, which differs,
// leaves the target's 70-byte file in place.
TEST(DesktopFiles, TheBackupCopyKeepsTheOriginalsAndNeverReplacesADifferentFile) {
    TempFolder source, target;
    source.WriteFile(L"a.txt", 10);
    std::wstring locked = source.WriteFile(L"b.txt", 20);
    source.WriteFile(L"over.bin", 100001);
    source.WriteFile(L"same.txt", 50, 's');
    target.WriteFile(L"same.txt", 50, 's');
    source.WriteFile(L"clash.txt", 50, 'n');
    target.WriteFile(L"clash.txt", 70, 'o');
    KernelHandle lock = LockExclusively(locked);
    ASSERT_TRUE(lock);

    SmallFilesCopy copy = CopySmallFiles(source.Path(), target.Path());
    EXPECT_NE(copy.lastError, 0);
    EXPECT_EQ(NamesOf(copy.copied), (std::vector<std::wstring>{L"a.txt", L"same.txt"}));
    EXPECT_EQ(FileSizeOf(source.Path() + L"a.txt"), 10);
    EXPECT_EQ(FileSizeOf(target.Path() + L"a.txt"), 10);
    EXPECT_EQ(FileSizeOf(target.Path() + L"over.bin"), -1);
    EXPECT_EQ(FileSizeOf(target.Path() + L"clash.txt"), 70);
}

TEST(DesktopFiles, CreateStoreFolderMakesEveryParentAndAnExistingFolderIsNoError) {
    TempFolder root;
    const std::wstring folder = root.Path() + L"Plexor\\0\\";
    // Neither "Plexor" nor "0" exists yet, so both levels must be created; the second call finds
    // the folder and raises nothing.
    CreateStoreFolder(folder);
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_NO_THROW(CreateStoreFolder(folder));
}

}  // namespace
