// The owning VARIANT: copies own their own strings, a move or Detach hands the contents
// over, a failed conversion leaves the value as it was.
#include "Variant.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(Variant, ACopyOwnsItsOwnStringAndOutlivesTheOriginal) {
    Variant copy;
    {
        Variant original(std::wstring(L"Snaplib"));
        copy = original;
        // Different bstrVal pointers show that the assignment allocated its own string instead of
        // sharing the original's.
        EXPECT_NE(copy.Get().bstrVal, original.Get().bstrVal);
    }
    // The original was destroyed at the closing brace, so reading the copy here shows that it does
    // not depend on the freed string.
    EXPECT_EQ(copy.Type(), VT_BSTR);
    EXPECT_EQ(copy.AsText(), L"Snaplib");
}

TEST(Variant, MoveAndDetachHandTheContentsOverAndLeaveNothing) {
    Variant original(L"picture");
    // The raw pointer is kept to show that neither the move nor Detach reallocates the string.
    const BSTR text = original.Get().bstrVal;
    Variant moved(std::move(original));
    VARIANT detached = moved.Detach();

    // Reading original after the move is deliberate: a moved-from Variant must report nothing.
    EXPECT_TRUE(original.IsNothing());
    EXPECT_TRUE(moved.IsNothing());
    EXPECT_EQ(detached.vt, VT_BSTR);
    EXPECT_EQ(detached.bstrVal, text);
    // Detach gives up ownership, so the test clears the plain VARIANT itself to free the string.
    VariantClear(&detached);
}

TEST(Variant, AFailedConversionLeavesTheValueAsItWas) {
    Variant value(L"screen");

    // ChangeType returns the HRESULT instead of throwing, and on DISP_E_TYPEMISMATCH the BSTR
    // stays in place.
    EXPECT_EQ(value.ChangeType(VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(value.Type(), VT_BSTR);
    EXPECT_EQ(value.AsText(), L"screen");
    // AsLong on text that is no number gives 0 rather than failing.
    EXPECT_EQ(value.AsLong(), 0);
}

struct ConversionCase {
    const char* name;
    // Held by value, so the copies gtest makes of each case go through Variant's copy and each
    // owns its own string.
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

// True reads as -1 both as a number and as text, the automation convention for VARIANT_TRUE; an
// empty Variant reads as 0 and as empty text.
INSTANTIATE_TEST_SUITE_P(Values, VariantConversion,
                         testing::Values(ConversionCase{"Number", Variant(2), 2, L"2"},
                                         ConversionCase{"NumberText", Variant(L"17"), 17, L"17"},
                                         ConversionCase{"True", Variant(true), -1, L"-1"},
                                         ConversionCase{"Empty", Variant(), 0, L""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Variant, NothingIsEmptyOrAnObjectReferenceToNothing) {
    Variant noObject;
    // Receive gives write access to the raw VARIANT; vt set to VT_DISPATCH with a null pdispVal
    // builds an object reference to nothing.
    noObject.Receive()->vt = VT_DISPATCH;
    noObject.Get().pdispVal = nullptr;

    EXPECT_TRUE(Variant().IsNothing());
    EXPECT_TRUE(noObject.IsNothing());
    // A Variant holding the number 0 is a value, not nothing.
    EXPECT_FALSE(Variant(0).IsNothing());
}

// A handle crosses automation at the full width of the process: VT_I8 in a 64-bit one,
// VT_I4 in a 32-bit one, and comes back with every bit.
TEST(Variant, AHandleKeepsItsFullWidthBothWays) {
    // LONG_PTR is 8 bytes only in a 64-bit process, and that picks both the sample handle and the
    // expected VT type.
    constexpr bool wide = sizeof(LONG_PTR) == 8;
    // The 64-bit sample uses bits above 32, so any truncation would show; the 32-bit sample stays
    // below 0x80000000 and is therefore positive.
    const LONG_PTR handle = wide ? static_cast<LONG_PTR>(0x1234'5678'9ABCull) : static_cast<LONG_PTR>(0x7FFE'0010);
    Variant given = Variant::OfHandle(reinterpret_cast<void*>(handle));

    EXPECT_EQ(given.Type(), wide ? VT_I8 : VT_I4);
    EXPECT_EQ(given.AsHandle(), handle);
    // AsHandleOf gives the same bits cast to the asked handle type.
    EXPECT_EQ(given.AsHandleOf<HWND>(), reinterpret_cast<HWND>(handle));
}

struct HandleCase {
    const char* name;
    Variant value;
    std::optional<LONG_PTR> handle;  // what AsHandle reads
};

void PrintTo(const HandleCase& c, std::ostream* out) { *out << c.name; }

// Sets vt through Receive and the 64-bit value through Get, giving the VT_I8 that the handle cases
// need.
Variant Int64(LONGLONG number) {
    Variant value;
    value.Receive()->vt = VT_I8;
    value.Get().llVal = number;
    return value;
}

class VariantHandle : public testing::TestWithParam<HandleCase> {};

// nullopt means AsHandle must refuse the value, which differs from returning 0.
TEST_P(VariantHandle, IsReadAtTheWidthOfTheProcessOrNotAtAll) { EXPECT_EQ(GetParam().value.AsHandle(), GetParam().handle); }

constexpr bool kWide = sizeof(LONG_PTR) == 8;
// 0x1'0000'2468 is 2^32 plus 0x2468; its lower half alone would read as 0x2468, which is why the
// 32-bit case must give no handle.
constexpr LONGLONG kAboveFourGigabytes = 0x1'0000'2468ll;

// NegativeInt32 comes back as -2 with its sign kept; Text yields no handle, while Empty yields
// handle 0.
INSTANTIATE_TEST_SUITE_P(
    Values, VariantHandle,
    testing::Values(HandleCase{"Int32", Variant(0x2468L), 0x2468},
                    HandleCase{"NegativeInt32", Variant(-2L), -2},
                    HandleCase{"Int64Small", Int64(0x2468), 0x2468},
                    // Above 2^32: the whole handle in a 64-bit process, no handle in a
                    // 32-bit one (never its lower half).
                    HandleCase{"Int64AboveFourGigabytes", Int64(kAboveFourGigabytes),
                               kWide ? std::optional<LONG_PTR>(static_cast<LONG_PTR>(kAboveFourGigabytes))
                                     : std::nullopt},
                    HandleCase{"Text", Variant(L"window"), std::nullopt}, HandleCase{"Empty", Variant(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
