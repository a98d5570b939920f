// The look-up rules as text: the extension a type key is made of, lowering, the types with
// icons of their own, and the key, shell query name and flags of each member and kind of
// path.
#include "IconRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the text streamed after a failed expectation. Each code unit below 128 is kept and every
// other one becomes '?', so a Greek name prints as question marks rather than as wide text, e.g.
// L"a\x03c9" prints as "a?".
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

struct ExtensionCase {
    const wchar_t* name;
    const wchar_t* extension;
};

// Only the part after the last backslash counts, so a dot in a folder name gives no extension. A
// name that starts with a dot, such as ".profile", keeps what follows it. A lone dot, a trailing
// dot, no dot or empty text all give an empty extension.
TEST(FileExtGet, TakesTheTextAfterTheLastDotOfTheLastPart) {
    const ExtensionCase cases[] = {
        {L"a.txt", L"txt"},
        {L"archive.tar.gz", L"gz"},
        {L"name.", L""},  // the only dot is the last character
        {L"noext", L""},
        {L"x", L""},
        {L".", L""},
        {L"", L""},
        {L".profile", L"profile"},
        {L"c:\\temp\\a.txt", L"txt"},
        {L"c:\\dir.d\\readme", L""},  // a dot in a folder name is no extension
        {L"c:\\dir.d\\notes.md", L"md"},
        {L"\x03c9\x03bc\x03ad\x03b3\x03b1.\x03ba\x03b5\x03af", L"\x03ba\x03b5\x03af"},
    };
    // All cases run in one test, so the narrowed name shows which one failed.
    for (const ExtensionCase& c : cases) EXPECT_EQ(KeyExtension(c.name), c.extension) << Narrow(c.name);
}

TEST(LoweredPath, LowersLatinAndGreekLetters) {
    EXPECT_EQ(LoweredPath(L"C:\\Temp\\A.TXT"), L"c:\\temp\\a.txt");
    // Lowering covers non-ASCII letters too: the Greek capitals, including the accented one, map
    // to their lowercase forms, and the drive letter and extension are lowered as well.
    EXPECT_EQ(LoweredPath(L"D:\\\x03a9\x039c\x0388\x0393\x0391.Txt"), L"d:\\\x03c9\x03bc\x03ad\x03b3\x03b1.txt");
    EXPECT_EQ(LoweredPath(L""), L"");
}

// Only spaces count as blank. A tab alone is not blank, and neither is text with a letter between
// spaces.
TEST(IsBlankPath, OnlyEmptyTextAndBlanksAreBlank) {
    EXPECT_TRUE(IsBlankPath(L""));
    EXPECT_TRUE(IsBlankPath(L"   "));
    EXPECT_FALSE(IsBlankPath(L" a "));
    EXPECT_FALSE(IsBlankPath(L"\t"));
}

// The empty type counts as one with an icon of its own. Matching is whole and case-sensitive:
// "EXE", the partial names "xe" and "bm", and texts joining names with '|' are all refused.
TEST(HasOwnIcon, NamesWholeTypesOnly) {
    for (const wchar_t* type : {L"exe", L"pif", L"lnk", L"ico", L"cur", L"bmp", L""})
        EXPECT_TRUE(HasOwnIcon(type)) << Narrow(type);
    for (const wchar_t* type : {L"txt", L"xe", L"e|p", L"exe|pif", L"bm", L"EXE"}) EXPECT_FALSE(HasOwnIcon(type)) << Narrow(type);
}

struct RequestCase {
    IconMethod method;
    PathKind kind;
    const wchar_t* path;
    const wchar_t* key;
    const wchar_t* queryName;
    UINT large, small, tile;
};

// In the table, drives, folders, and existing files under PerFile are keyed and queried by their
// full path and share one flag triple. Other paths under PerType and PerFile are keyed by "a."
// plus the extension, so files of one type share a key, and a name without extension gives "a.".
// OpenState puts "open_" before each key and uses its own flags. For the exe and extensionless
// names, which HasOwnIcon accepts, the query drops the prefix; for txt, which it refuses, the
// query is "open_a.txt".
TEST(RequestFor, GivesEachMemberAndKindOfPathItsKeyQueryAndFlags) {
    const RequestCase cases[] = {
        {IconMethod::PerType, PathKind::Drive, L"c:\\", L"c:\\", L"c:\\", 0x4604, 0x4605, 0x4604},
        {IconMethod::PerType, PathKind::Folder, L"c:\\windows", L"c:\\windows", L"c:\\windows", 0x4604, 0x4605, 0x4604},
        {IconMethod::PerType, PathKind::Other, L"c:\\temp\\a.txt", L"a.txt", L"a.txt", 0x4110, 0x4111, 0x4114},
        {IconMethod::PerType, PathKind::Other, L"c:\\temp\\readme", L"a.", L"a.", 0x4110, 0x4111, 0x4114},
        {IconMethod::PerFile, PathKind::ExistingFile, L"c:\\temp\\a.txt", L"c:\\temp\\a.txt", L"c:\\temp\\a.txt", 0x4604,
         0x4605, 0x4604},
        {IconMethod::PerFile, PathKind::Folder, L"c:\\temp", L"c:\\temp", L"c:\\temp", 0x4604, 0x4605, 0x4604},
        {IconMethod::PerFile, PathKind::Other, L"c:\\temp\\gone.txt", L"a.txt", L"a.txt", 0x4110, 0x4111, 0x4114},
        {IconMethod::OpenState, PathKind::Drive, L"c:\\", L"open_c:\\", L"c:\\", 0x4606, 0x4607, 0x4606},
        {IconMethod::OpenState, PathKind::Folder, L"c:\\temp", L"open_c:\\temp", L"c:\\temp", 0x4606, 0x4607, 0x4606},
        {IconMethod::OpenState, PathKind::Other, L"c:\\tools\\run.exe", L"open_a.exe", L"a.exe", 0x4112, 0x4113, 0x4116},
        {IconMethod::OpenState, PathKind::Other, L"c:\\tools\\readme", L"open_a.", L"a.", 0x4112, 0x4113, 0x4116},
        {IconMethod::OpenState, PathKind::Other, L"c:\\temp\\a.txt", L"open_a.txt", L"open_a.txt", 0x4112, 0x4113,
         0x4116},
    };
    // The gone.txt case shows that a PerFile path of kind Other falls back to the per-type key and
    // flags.
    for (const RequestCase& c : cases) {
        const IconRequest request = RequestFor(c.method, c.kind, c.path);
        // Three cases share the path c:\temp\a.txt, so the trace adds the method number to tell
        // them apart.
        SCOPED_TRACE(Narrow(c.path) + " method " + std::to_string(static_cast<int>(c.method)));
        EXPECT_EQ(request.key, c.key);
        EXPECT_EQ(request.queryName, c.queryName);
        EXPECT_EQ(request.flags.large, c.large);
        EXPECT_EQ(request.flags.small, c.small);
        EXPECT_EQ(request.flags.tile, c.tile);
    }
}

}  // namespace
