// The texts stored settings hold: numbers, yes/no and fields separated by one character.
#include "AppError.h"
#include "BooleanText.h"
#include "NumberText.h"
#include "TextFields.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The result of a conversion as text, or "error <number>" when it raised.
template <typename Result>
std::string Outcome(const std::function<Result()>& convert) {
    // bool results print as 1 or 0, since std::to_string takes them as integers.
    try {
        return std::to_string(convert());
    } catch (const AppError& e) {
        return "error " + std::to_string(e.Number());
    }
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct TextCase {
    const wchar_t* text;
    const char* outcome;
};

// A sign, surrounding blanks and an &H prefix in any case are accepted. Hexadecimal text is taken
// as 32 bits, so &HFFFFFFFF gives -1. In these cases error 6 comes from values beyond 32 bits and
// error 13 from text that is no number.
TEST(NumberText, LongOfTextReadsDecimalAndHexadecimalText) {
    const TextCase cases[] = {
        {L"0", "0"},
        {L"42", "42"},
        {L"-42", "-42"},
        {L"+7", "7"},
        {L"  12 \t", "12"},
        {L"&H10", "16"},
        {L"&hff", "255"},
        {L"&HFFFFFFFF", "-1"},
        {L"2147483647", "2147483647"},
        {L"-2147483648", "-2147483648"},
        {L"2147483648", "error 6"},
        {L"&H100000000", "error 6"},
        {L"", "error 13"},
        {L"   ", "error 13"},
        {L"-", "error 13"},
        {L"&H", "error 13"},
        {L"12a", "error 13"},
        {L"1 2", "error 13"},
        {L"&HG", "error 13"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Outcome<int32_t>([&] { return LongOfText(c.text); }), c.outcome) << Narrow(c.text);
}

// The same rules in 16 bits: one past either end gives error 6.
TEST(NumberText, IntegerOfTextKeepsToSixteenBits) {
    const TextCase cases[] = {
        {L"32767", "32767"}, {L"-32768", "-32768"}, {L"&H10", "16"},
        {L"32768", "error 6"}, {L"-32769", "error 6"}, {L"x", "error 13"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Outcome<int16_t>([&] { return IntegerOfText(c.text); }), c.outcome) << Narrow(c.text);
}

// "True" and "False" match in any case and with blanks around them. Other text is read as a
// number, and any number but zero is yes, so 7 gives 1, while "yes" is no number.
TEST(BooleanText, TrueFalseInAnyCaseOrANumberThatIsYesUnlessZero) {
    const TextCase cases[] = {
        {L"True", "1"},  {L"FALSE", "0"}, {L"true", "1"},   {L" False ", "0"}, {L"-1", "1"},
        {L"1", "1"},     {L"0", "0"},     {L"&H0", "0"},    {L"7", "1"},       {L"yes", "error 13"},
        {L"", "error 13"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Outcome<bool>([&] { return BooleanOfText(c.text); }), c.outcome) << Narrow(c.text);
}

TEST(SettingText, TheQuietFormsGiveTheSameAnswerOrNothingWhereTheRaisingFormsRaise) {
    // Turns any raised outcome into "nothing", which is what the quiet forms give by returning no
    // value.
    auto quietly = [](const std::string& outcome) { return outcome.rfind("error", 0) == 0 ? "nothing" : outcome; };
    for (const wchar_t* text : {L"0", L"-1", L"  12 ", L"&H10", L"2147483648", L"", L"12a", L"True", L" false ", L"yes"}) {
        SCOPED_TRACE(Narrow(text));
        std::optional<int32_t> number = WholeNumberOf(text);
        EXPECT_EQ(number ? std::to_string(*number) : "nothing",
                  quietly(Outcome<int32_t>([&] { return LongOfText(text); })));
        std::optional<bool> yes = YesNoOf(text);
        EXPECT_EQ(yes ? std::to_string(*yes) : "nothing", quietly(Outcome<bool>([&] { return BooleanOfText(text); })));
    }
}

// Each separator starts a new field, so n separators give n + 1 fields. " 58 " gives an empty
// field on each side, and an empty text gives one empty field. The same holds for narrow strings.
TEST(TextFields, EverySeparatorStartsAFieldAndEmptyFieldsAreKept) {
    struct Case {
        std::wstring text;
        std::vector<std::wstring> fields;
    };
    const Case cases[] = {
        {L"58 110 165", {L"58", L"110", L"165"}},
        {L"58  110", {L"58", L"", L"110"}},
        {L" 58 ", {L"", L"58", L""}},
        {L"58", {L"58"}},
        {L"", {L""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitFields(c.text, L' '), c.fields) << Narrow(c.text);
    EXPECT_EQ(SplitFields(std::string("window\t1\t\t"), '\t'), (std::vector<std::string>{"window", "1", "", ""}));
}

}  // namespace
