// The owning VARIANT: copies own their own strings, a move or Detach hands the contents
// over, a failed conversion leaves the value as it was.
#include "Variant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Variant, ACopyOwnsItsOwnStringAndOutlivesTheOriginal) {
    Variant copy;
    {
        Variant original(std::wstring(L"Snaplib"));
        copy = original;
        EXPECT_NE(copy.Get().bstrVal, original.Get().bstrVal);
    }
    EXPECT_EQ(copy.Type(), VT_BSTR);
    EXPECT_EQ(copy.AsText(), L"Snaplib");
}

TEST(Variant, MoveAndDetachHandTheContentsOverAndLeaveNothing) {
    Variant original(L"picture");
    const BSTR text = original.Get().bstrVal;
    Variant moved(std::move(original));
    VARIANT detached = moved.Detach();

    EXPECT_TRUE(original.IsNothing());
    EXPECT_TRUE(moved.IsNothing());
    EXPECT_EQ(detached.vt, VT_BSTR);
    EXPECT_EQ(detached.bstrVal, text);
    VariantClear(&detached);
}

TEST(Variant, AFailedConversionLeavesTheValueAsItWas) {
    Variant value(L"screen");

    EXPECT_EQ(value.ChangeType(VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(value.Type(), VT_BSTR);
    EXPECT_EQ(value.AsText(), L"screen");
    EXPECT_EQ(value.AsLong(), 0);
}

struct ConversionCase {
    const char* name;
    Variant value;
    long asLong;
    std::wstring asText;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class VariantConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(VariantConversion, GivesTheNumberAndTheText) {
    EXPECT_EQ(GetParam().value.AsLong(), GetParam().asLong);
    EXPECT_EQ(GetParam().value.AsText(), GetParam().asText);
}

INSTANTIATE_TEST_SUITE_P(Values, VariantConversion,
                         testing::Values(ConversionCase{"Number", Variant(2), 2, L"2"},
                                         ConversionCase{"NumberText", Variant(L"17"), 17, L"17"},
                                         ConversionCase{"True", Variant(true), -1, L"-1"},
                                         ConversionCase{"Empty", Variant(), 0, L""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Variant, NothingIsEmptyOrAnObjectReferenceToNothing) {
    Variant noObject;
    noObject.Receive()->vt = VT_DISPATCH;
    noObject.Get().pdispVal = nullptr;

    EXPECT_TRUE(Variant().IsNothing());
    EXPECT_TRUE(noObject.IsNothing());
    EXPECT_FALSE(Variant(0).IsNothing());
}

}  // namespace
