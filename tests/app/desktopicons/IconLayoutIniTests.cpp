/*
 * Tests ReadWriteINI, which returns "ok" for a successful write, the stored value or the passed
 * default for a read, and empty text for a failed write or an unrecognised mode. It also checks
 * that SpecialFolderPath is the shell folder path with a trailing backslash.
 */
#include "IconLayoutIni.h"
#include "ShellRoutines.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

TEST(ReadWriteINI, WritesAndReadsInAnyLetterCaseOfTheMode) {
    TempFolder folder;
    const std::wstring file = folder.Path() + L"layout.twk";
    // The mode word is matched without regard to letter case, so "Write" and "WRITE" both write
    // and "get" and "GET" both read. "READ" is not a mode, and it gives empty text even though the
    // key exists.
    EXPECT_EQ(ReadWriteINI(file, L"Write", L"Settings", L"Icon1", L"12;0;0;0;0"), L"ok");
    EXPECT_EQ(ReadWriteINI(file, L"get", L"Settings", L"Icon1", L""), L"12;0;0;0;0");
    EXPECT_EQ(ReadWriteINI(file, L"GET", L"Settings", L"Icon2", L"fallback"), L"fallback");
    EXPECT_EQ(ReadWriteINI(file, L"READ", L"Settings", L"Icon1", L""), L"");
}

TEST(ReadWriteINI, AnEmptyValueRemovesTheKeyAndClearingEmptiesTheSection) {
    TempFolder folder;
    const std::wstring file = folder.Path() + L"layout.twk";
    ReadWriteINI(file, L"WRITE", L"Positions", L"Icon1", L"1;2");
    ReadWriteINI(file, L"WRITE", L"Positions", L"Icon2", L"3;4");
    ReadWriteINI(file, L"WRITE", L"Settings", L"Icon1", L"x");
    // Writing an empty value deletes the key, so the next GET falls back to its default.
    EXPECT_EQ(ReadWriteINI(file, L"WRITE", L"Positions", L"Icon1", L""), L"ok");
    EXPECT_EQ(ReadWriteINI(file, L"GET", L"Positions", L"Icon1", L"gone"), L"gone");
    EXPECT_EQ(ReadWriteINI(file, L"WRITE", L"Positions", L"", L"", true), L"ok");
    EXPECT_EQ(ReadWriteINI(file, L"GET", L"Positions", L"Icon2", L"gone"), L"gone");
    EXPECT_EQ(ReadWriteINI(file, L"GET", L"Settings", L"Icon1", L""), L"x");
}

TEST(ReadWriteINI, AReadNeverGivesMoreThan274Characters) {
    TempFolder folder;
    const std::wstring file = folder.Path() + L"layout.twk";
    const std::wstring longText(600, L'c');
    ReadWriteINI(file, L"WRITE", L"Settings", L"IconCaption1", longText);
    // Reads are capped at 274 characters whatever size is passed, whether larger (2000) or smaller
    // (10) than the cap.
    EXPECT_EQ(ReadWriteINI(file, L"GET", L"Settings", L"IconCaption1", L"", false, 2000), std::wstring(274, L'c'));
    EXPECT_EQ(ReadWriteINI(file, L"GET", L"Settings", L"IconCaption1", L"", false, 10), std::wstring(274, L'c'));
}

TEST(ReadWriteINI, AWriteIntoAMissingFolderIsNoSuccess) {
    TempFolder folder;
    // The folder does not exist, so the write fails and the result is empty text and not "ok".
    EXPECT_EQ(ReadWriteINI(folder.Path() + L"missing\\layout.twk", L"WRITE", L"Settings", L"Icon1", L"1"), L"");
}

TEST(SpecialFolderPath, IsTheSystemFolderWithATrailingBackslash) {
    const std::wstring appData = SpecialFolderPath(CSIDL_USER_APPDATA);
    ASSERT_FALSE(appData.empty());
    EXPECT_EQ(appData.back(), L'\\');
    EXPECT_EQ(appData, ShellFolderPath(CSIDL_USER_APPDATA) + L"\\");
}
