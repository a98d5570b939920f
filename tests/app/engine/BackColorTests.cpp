/*
 * BackColorOfText reads three space-separated numbers r g b as the colour r + g*256 + b*65536 in a
 * signed 32-bit value, and raises AppError for anything else. Each case gives either the expected
 * colour or the expected error number.
 */
#include "AppError.h"
#include "Background.h"

#include <gtest/gtest.h>

namespace {

struct ColourCase {
    const wchar_t* text;
    int32_t colour;  // when error is 0
    long error;
};

TEST(BackColorOfText, ThreeNumbersMakeAColourAndAnythingElseRaises) {
    // For example 58 + 110*256 + 165*65536 = 10841658. Parts beyond a byte are accepted while the
    // sum fits: 255 + 255*256 + 32767*65536 is 2147483647, and adding one to r overflows. Too few
    // numbers or commas give 9, a non-number or a doubled space 13, and overflow 6; a fourth
    // number is ignored.
    const ColourCase cases[] = {
        {L"58 110 165", 10841658, 0},
        {L"0 0 0", 0, 0},
        {L"255 255 255", 16777215, 0},
        {L"1 2 3 4", 1 + 2 * 256 + 3 * 65536, 0},
        {L"58 110", 0, 9},
        {L"", 0, 9},
        {L"58,110,165", 0, 9},
        {L"58 x 165", 0, 13},
        {L"58  110 165", 0, 13},
        {L"58 110 40000", 0, 6},
        // Colours at the ends of the 32-bit range, and the first ones beyond.
        {L"255 255 32767", 2147483647, 0},
        {L"256 255 32767", 0, 6},
        {L"0 0 -32768", -2147483647 - 1, 0},
        {L"-1 0 -32768", 0, 6},
        {L"32767 32767 32767", 0, 6},
        {L"-32768 -32768 -32768", 0, 6},
    };
    for (const ColourCase& c : cases) {
        long error = 0;
        // Starting colour at -1 means that, when no error is expected, the check at the end sees
        // whether the call really returned a value.
        int32_t colour = -1;
        try {
            colour = BackColorOfText(c.text);
        } catch (const AppError& e) {
            error = e.Number();
        }
        std::string text(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(error, c.error) << text;
        if (c.error == 0) {
            EXPECT_EQ(colour, c.colour) << text;
        }
    }
}

}  // namespace
