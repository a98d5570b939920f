/*
 * Tests the string helpers that split Windows paths into folder, file, extension and base name,
 * and the helpers that give system error text and describe the running program. The path helpers
 * are pure string functions checked against a table of cases. The SystemText tests run against the
 * real process and expect the test executable to be named base_tests.exe.
 */
#include "PathRoutines.h"
#include "SystemText.h"

#include <gtest/gtest.h>

TEST(PathRoutines, PiecesOfPaths) {
    struct Case {
        std::wstring path, folder, file, extension, base;
    } cases[] = {
        {L"C:\\a\\b.txt", L"C:\\a\\", L"b.txt", L"txt", L"C:\\a\\b"},
        {L"C:file.txt", L"C:", L"C:file.txt", L"txt", L"C:file"},
        {L"file.txt", L"", L"file.txt", L"txt", L"file"},
        {L"archive.tar.gz", L"", L"archive.tar.gz", L"gz", L"archive.tar"},
        {L"C:\\dir\\", L"C:\\dir\\", L"", L"", L"C:\\dir\\"},
        {L"name.", L"", L"name.", L"", L"name."},
        {L".profile", L"", L".profile", L"profile", L""},
        {L"x", L"", L"x", L"", L""},
        {L"", L"", L"", L"", L""},
        {L"C:\\\x03b1\x03b2\\\x65e5\x672c.doc", L"C:\\\x03b1\x03b2\\", L"\x65e5\x672c.doc", L"doc",
         L"C:\\\x03b1\x03b2\\\x65e5\x672c"},
    };
    for (const Case& c : cases) {
        // Labels each failure with its path; the wide characters are copied one by one into the
        // narrow string that the trace needs.
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(PathFolderPart(c.path), c.folder);
        EXPECT_EQ(PathFilePart(c.path), c.file);
        EXPECT_EQ(FileExtension(c.path), c.extension);
        EXPECT_EQ(FileBaseName(c.path), c.base);
    }
}

TEST(PathRoutines, AddBackslash) {
    // AddBackslash always ends in a backslash, even for an empty path, while AddBackslashIfAny
    // leaves an empty path empty.
    EXPECT_EQ(AddBackslash(L""), L"\\");
    EXPECT_EQ(AddBackslash(L"C:\\x"), L"C:\\x\\");
    EXPECT_EQ(AddBackslash(L"C:\\x\\"), L"C:\\x\\");
    EXPECT_EQ(AddBackslashIfAny(L""), L"");
    EXPECT_EQ(AddBackslashIfAny(L"C:\\x"), L"C:\\x\\");
}

TEST(PathRoutines, TrimAtNull) {
    // The explicit length 7 keeps the embedded null inside the string, so TrimAtNull really has to
    // cut there.
    EXPECT_EQ(TrimAtNull(std::wstring(L"abc\0def", 7)), L"abc");
    EXPECT_EQ(TrimAtNull(L"abc"), L"abc");
    EXPECT_EQ(TrimAtNull(std::wstring(3, L'\0')), L"");
}

TEST(SystemText, DllErrorTextGivesTheSystemTextWithoutLineBreak) {
    std::wstring text;
    // A positive count means the text was found; any line break in the system text must be gone.
    EXPECT_GT(SystemErrorText(ERROR_FILE_NOT_FOUND, text), 0u);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of(L"\r\n"), std::wstring::npos);

    // An unknown code gives 0 and puts the fixed text No such error into the out parameter.
    EXPECT_EQ(SystemErrorText(0x2FFFFFFF, text), 0u);
    EXPECT_EQ(text, L"No such error");
}

TEST(SystemText, ProgramNameIsTheModuleFileNameWithoutExtension) {
    // Holds only while the test executable is named base_tests.
    EXPECT_EQ(ProgramName(), L"base_tests");
}

TEST(SystemText, ProgramFolderIsTheFolderOfTheRunningProgram) {
    const std::wstring folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    // Because the folder ends in a backslash, the file name is appended directly to form the path.
    EXPECT_NE(GetFileAttributesW((folder + L"base_tests.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}
