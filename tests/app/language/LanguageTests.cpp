/*
 * Checks the language runtime from the outside: every numbered text of the expected table in both
 * languages, numbers that give no text, the fallback language, which language ids are kept, and
 * the fixed language names. The last two tests check RuntimeSupport objects, whose Announce calls
 * the callback of every object still alive, in creation order.
 */
#include "ExpectedStrings.h"
#include "LanguageRuntime.h"
#include "LanguageStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies each wide character into one byte; it is used here only on the ASCII language names
// recorded by the callbacks.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class LanguageTest : public testing::Test {
protected:
    // The current language is process-wide, so TearDown puts Austrian German back and no test
    // inherits the language an earlier one chose.
    void SetUp() override { InitLanguageRuntime(); }
    void TearDown() override { SetLanguage(Language::GermanAustria); }
};

TEST_F(LanguageTest, EveryTextOfTheTableInBothLanguages) {
    for (const ExpectedString& row : kExpectedStrings) {
        // Tags each failure with the row's number, so a wrong text can be traced to its entry.
        SCOPED_TRACE(row.number);
        SetLanguage(Language::GermanAustria);
        EXPECT_EQ(LanguageText(row.number), row.german);
        SetLanguage(Language::EnglishUs);
        EXPECT_EQ(LanguageText(row.number), row.english);
    }
}

TEST_F(LanguageTest, UnlistedNumbersHaveNoText) {
    SetLanguage(Language::EnglishUs);
    // Each of these numbers must give the empty string in English.
    for (int number : {0, 3, 13, 20, 37, 41, 71, 72, 102, 120}) EXPECT_EQ(LanguageText(number), L"") << number;
}

TEST_F(LanguageTest, FallbackLanguageTakesTheGermanTexts) {
    SetLanguage(Language::Fallback);
    EXPECT_EQ(CurrentLanguage(), Language::Fallback);
    EXPECT_EQ(LanguageText(8), L"E&nde");
    EXPECT_EQ(LanguageText(73), L"Rechtsklick für Optionen");
}

TEST_F(LanguageTest, SetLanguageKeepsOnlySupportedIds) {
    struct Case {
        long requested, current;
    } cases[] = {{3079, 3079}, {1033, 1033}, {1031, 1031}, {0, 1031}, {2057, 1031}, {-1, 1031}};
    for (const Case& c : cases) {
        SetLanguage(c.requested);
        EXPECT_EQ(CurrentLanguage(), c.current) << c.requested;
    }
    EXPECT_EQ(SupportedLanguages(), (std::vector<long>{3079, 1033}));
}

TEST_F(LanguageTest, LanguageNamesAreFixed) {
    EXPECT_EQ(LanguageName(1033), L"Englisch (USA)");
    EXPECT_EQ(LanguageName(3079), L"Deutsch (Österreich)");
    // Only the two supported ids have names; 1031 gets the invalid-index text.
    EXPECT_EQ(LanguageName(1031), L"Invalid Language Index");
}

TEST(RuntimeSupport, AnnouncementReachesEveryLiveObjectIncludingTheAnnouncer) {
    std::vector<std::string> calls;
    auto record = [&](const char* who) {
        // Captures the pointer to a string literal, which stays valid for the whole program.
        return [&calls, who](long id, const std::wstring& name) {
            calls.push_back(std::string(who) + ":" + std::to_string(id) + ":" + Narrow(name));
        };
    };
    langruntime::RuntimeSupport first(record("first"));
    {
        // Destroyed at the end of this block, before the announcement, so its callback must not
        // appear in the recording.
        langruntime::RuntimeSupport released(record("released"));
    }
    langruntime::RuntimeSupport second(record("second"));
    // The announcer's own callback runs too, after first's, because second was created later.
    second.Announce(1033, L"Englisch (USA)");
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1033:Englisch (USA)", "second:1033:Englisch (USA)"}));
}

TEST(RuntimeSupport, ObjectReleasedDuringAnAnnouncementIsNotCalled) {
    std::unique_ptr<langruntime::RuntimeSupport> later;
    int laterCalls = 0;
    // Its callback destroys later while the announcement is still running.
    langruntime::RuntimeSupport closer([&](long, const std::wstring&) { later.reset(); });
    later = std::make_unique<langruntime::RuntimeSupport>([&](long, const std::wstring&) { ++laterCalls; });
    // Counts every live object, the two made here included, so the drop by one shows later was
    // gone before its turn came.
    size_t liveBefore = langruntime::RuntimeSupport::LiveCount();
    closer.Announce(3079, L"Deutsch (Österreich)");
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(langruntime::RuntimeSupport::LiveCount(), liveBefore - 1);
}

}  // namespace
