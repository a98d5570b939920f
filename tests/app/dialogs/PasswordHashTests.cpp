/*
 * HashPassword turns a password into a stored text that starts "PBKDF2-SHA256$<iterations>$" and
 * ends in salt and hash parts. CheckPassword compares a typed password with a stored value and
 * reports whether it matches and whether the value should be stored again. A stored value that is
 * not a hash is compared as plain text, and a damaged hash never matches.
 */
#include "PasswordHash.h"

#include <gtest/gtest.h>

namespace {

// Few iterations keep the tests quick; the stored count is honoured when checking.
constexpr unsigned long kQuick = 1000;

TEST(PasswordHash, StoredFormIsAHashNotTheText) {
    std::wstring stored = HashPassword(L"geheim", kQuick);
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_EQ(stored.find(L"geheim"), std::wstring::npos);
    EXPECT_EQ(stored.rfind(L"PBKDF2-SHA256$1000$", 0), 0u);
    // The prefix is 19 characters, so a value at 1000 iterations is 19 + 32 + 1 + 64 = 116
    // characters: a 32-character part, one separator and a 64-character part.
    EXPECT_EQ(stored.size(), std::wstring(L"PBKDF2-SHA256$1000$").size() + 32 + 1 + 64);
    // A fresh salt each time: equal passwords do not give equal stored values.
    EXPECT_NE(HashPassword(L"geheim", kQuick), stored);
}

TEST(PasswordHash, OnlyTheRightPasswordMatches) {
    // Characters outside Latin-1 check that the whole wide text is hashed; the failing cases drop
    // the last character, change the first letter's case and try the empty text.
    std::wstring stored = HashPassword(L"Kennwort \x00e4\x03b1\x65e5", kQuick);
    EXPECT_TRUE(CheckPassword(stored, L"Kennwort \x00e4\x03b1\x65e5").matches);
    EXPECT_FALSE(CheckPassword(stored, L"Kennwort \x00e4\x03b1").matches);
    EXPECT_FALSE(CheckPassword(stored, L"kennwort \x00e4\x03b1\x65e5").matches);
    EXPECT_FALSE(CheckPassword(stored, L"").matches);
    // A hash at 1000 iterations, below the default count, still does not ask for an upgrade.
    EXPECT_FALSE(CheckPassword(stored, L"Kennwort \x00e4\x03b1\x65e5").needsUpgrade);
}

TEST(PasswordHash, DefaultStrengthHashMatches) {
    std::wstring stored = HashPassword(L"pw");
    EXPECT_EQ(stored.rfind(L"PBKDF2-SHA256$100000$", 0), 0u);
    EXPECT_TRUE(CheckPassword(stored, L"pw").matches);
}

TEST(PasswordHash, PlainTextOfAnOlderVersionMatchesAndAsksForAnUpgrade) {
    PasswordCheck right = CheckPassword(L"alt", L"alt");
    EXPECT_TRUE(right.matches);
    EXPECT_TRUE(right.needsUpgrade);
    PasswordCheck wrong = CheckPassword(L"alt", L"falsch");
    EXPECT_FALSE(wrong.matches);
    EXPECT_FALSE(wrong.needsUpgrade);
}

TEST(PasswordHash, DamagedHashNeverMatches) {
    std::wstring stored = HashPassword(L"pw", kQuick);
    // find(L'$', 14) skips the '$' after "SHA256" (index 13) and finds the one after the count, so
    // the substr is the salt and hash. These are reused under a zero count and under a count too
    // large for 32 bits.
    const std::wstring damaged[] = {
        stored.substr(0, stored.size() - 1),                         // truncated hash
        L"PBKDF2-SHA256$0$" + stored.substr(stored.find(L'$', 14) + 1),  // zero iterations
        L"PBKDF2-SHA256$x$00$00",
        L"PBKDF2-SHA256$",
        L"PBKDF2-SHA256$99999999999$" + stored.substr(stored.find(L'$', 14) + 1),
    };
    for (const std::wstring& value : damaged) {
        EXPECT_FALSE(CheckPassword(value, L"pw").matches) << std::string(value.begin(), value.end());
        // The damaged value given as its own password shows it is not taken for an older run's
        // plain text.
        EXPECT_FALSE(CheckPassword(value, value).matches);
    }
}

}  // namespace
