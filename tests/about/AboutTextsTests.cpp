// The texts the About box computes: the caption line and the warning, and the file date
// and version of the executable they read.
#include "AboutTexts.h"
#include "FileDate.h"
#include "SystemText.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace {

struct CaptionCase {
    ProgramVersion version;
    const wchar_t* date;
    const wchar_t* expected;
};

TEST(AboutCaptionLine, PadsEachNumberToTwoDigitsAndCutsTheDateToTenCharacters) {
    // 345 keeps three digits while 7 becomes 07; "5/24/2024 10:11:12" is cut to its first 10
    // characters, keeping the space at index 9; an empty date leaves the line ending after
    // "Buildt: ".
    const CaptionCase cases[] = {
        {{1, 0, 31}, L"24.05.2024", L"Hexaplane, Version: 01.00.31   Buildt: 24.05.2024"},
        {{12, 345, 7}, L"5/24/2024 10:11:12", L"Hexaplane, Version: 12.345.07   Buildt: 5/24/2024 "},
        {{0, 0, 0}, L"", L"Hexaplane, Version: 00.00.00   Buildt: "},
    };
    for (const CaptionCase& c : cases) EXPECT_EQ(AboutCaptionLine(L"Hexaplane", c.version, c.date), c.expected);
}

TEST(AboutCaptionLine, ReadsTheVersionOfThisProgramsExecutable) {
    const std::wstring line = ExecutableCaptionLine(L"Probe");
    // The expected date is the test executable's own file date, and 02.03.04 its version.
    const std::wstring date = FileDateText(ModulePath(nullptr));
    ASSERT_FALSE(date.empty());
    EXPECT_EQ(line, L"Probe, Version: 02.03.04   Buildt: " + date.substr(0, 10));
}

TEST(WarningText, GermanForOneEnglishForTwoAndNoneOtherwise) {
    EXPECT_NE(WarningText(1).find(L"strafbar"), std::wstring::npos);
    EXPECT_NE(WarningText(1).find(L"gesch\u00fctzt"), std::wstring::npos);
    EXPECT_NE(WarningText(2).find(L"punishable"), std::wstring::npos);
    EXPECT_NE(WarningText(2).find(L"protected"), std::wstring::npos);
    // Even 1033 yields nothing; only 1 and 2 produce a warning.
    for (long language : {0L, 3L, -1L, 1033L}) EXPECT_EQ(WarningText(language), L"") << language;
}

TEST(FileDateText, IsTheLocalShortDateOfTheLastWriteAndEmptyForAMissingFile) {
    TempFolder folder;
    const std::wstring file = folder.WriteFile(L"dated.txt", 4);
    // 2 March 2021, 10:00 local time.
    SYSTEMTIME local{2021, 3, 2, 2, 10, 0, 0, 0};
    SYSTEMTIME universal{};
    // File times are kept in UTC, so the local time is converted before stamping and FileDateText
    // must convert back.
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal));
    FILETIME stamp{};
    ASSERT_TRUE(SystemTimeToFileTime(&universal, &stamp));
    // FILE_WRITE_ATTRIBUTES suffices for SetFileTime; the null arguments leave creation and access
    // times alone.
    HANDLE handle = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &stamp));
    CloseHandle(handle);

    wchar_t expected[80] = {};
    // Built with the user's short date format, so the test holds under any locale.
    ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, expected, 80), 0);
    EXPECT_EQ(FileDateText(file), expected);
    EXPECT_EQ(FileDateText(folder.Path() + L"absent.txt"), L"");
}

}  // namespace
