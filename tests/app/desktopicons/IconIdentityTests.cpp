/*
 * Checks that IconIdentity turns a caption into the decimal text of a signed 32-bit CRC-32 of its
 * lower-cased bytes, and that Crc32 matches the common check value. The umlaut suite and one plain
 * test skip unless the ANSI code page is 1252, because their expected numbers come from those
 * bytes.
 */
#include "IconIdentity.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct IdentityCase {
    const wchar_t* caption;
    const wchar_t* identity;
};

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// gtest finds this overload by argument-dependent lookup, so a failing case is reported by its
// caption and not as a raw byte dump of the struct.
void PrintTo(const IdentityCase& c, std::ostream* out) { *out << Narrow(c.caption); }

class IconIdentityOf : public testing::TestWithParam<IdentityCase> {};

TEST_P(IconIdentityOf, IsTheSignedCrcOfTheLowerCaseCaption) {
    // Worked example: Crc32("123456789") is 0xCBF43926, which is 3421780262 unsigned. As a signed
    // 32-bit value that is 3421780262 - 4294967296 = -873187034, the expected text.
    EXPECT_EQ(IconIdentity(GetParam().caption), GetParam().identity);
}

// zlib.crc32 of the lower-cased captions, as signed numbers.
INSTANTIATE_TEST_SUITE_P(AsciiCaptions, IconIdentityOf,
                         testing::Values(IdentityCase{L"123456789", L"-873187034"},  // the standard check text
                                         IdentityCase{L"", L"0"},
                                         IdentityCase{L"readme.txt", L"576293640"},
                                         IdentityCase{L"ReadMe.TXT", L"576293640"}));  // letter case is ignored

// The cp1252 bytes of the captions, not their UTF-8 bytes.
class IconIdentityOfAnsi : public IconIdentityOf {
protected:
    void SetUp() override {
        // Skipping in SetUp means the test body never runs on other code pages.
        if (GetACP() != 1252) GTEST_SKIP() << "expected values are for code page 1252, this system uses " << GetACP();
    }
};

TEST_P(IconIdentityOfAnsi, IsTheSignedCrcOfTheLowerCaseCaption) {
    EXPECT_EQ(IconIdentity(GetParam().caption), GetParam().identity);
}

INSTANTIATE_TEST_SUITE_P(Umlauts, IconIdentityOfAnsi,
                         testing::Values(IdentityCase{L"Gr\u00d6\u00dfe.txt", L"653355344"},
                                         IdentityCase{L"gr\u00f6\u00dfe.txt", L"653355344"},
                                         IdentityCase{L"\u00dcbersicht f\u00fcr J\u00f6rg.lnk", L"-1247852982"}));

TEST(IconIdentity, Crc32IsTheZipCrc) { EXPECT_EQ(Crc32("123456789"), 0xCBF43926u); }

TEST(IconIdentity, OfUmlautsIsNotTheCrcOfTheirUtf8Bytes) {
    if (GetACP() != 1252) GTEST_SKIP() << "expected values are for code page 1252, this system uses " << GetACP();
    EXPECT_NE(IconIdentity(L"gr\u00f6\u00dfe.txt"), L"-1836384072");
}

}  // namespace
