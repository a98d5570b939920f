// How an error crosses a COM boundary: as HRESULT plus the thread's IErrorInfo, and no
// exception ever leaves a COM method.
#include "AppError.h"
#include "ComError.h"
#include "ComPtr.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

// One row of the mapping table: name labels the generated test, number is the AppError number fed
// in, and expected is the HRESULT that ReturnComError must give.
struct ErrorCase {
    const char* name;
    long number;
    HRESULT expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class ComErrorMapping : public testing::TestWithParam<ErrorCase> {};

TEST_P(ComErrorMapping, SetsTheErrorInfoAndReturnsTheHresult) {
    const AppError error(GetParam().number, L"ScreenShot1.ScreenShotMode", L"Invalid property value");
    EXPECT_EQ(ReturnComError(error, IID_IDispatch), GetParam().expected);

    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands over the thread's error object and clears it, so this reads exactly what
    // ReturnComError just set.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR source = nullptr, description = nullptr;
    info->GetSource(&source);
    info->GetDescription(&description);
    EXPECT_STREQ(source, L"ScreenShot1.ScreenShotMode");
    EXPECT_STREQ(description, L"Invalid property value");
    // The BSTRs from GetSource and GetDescription belong to the caller and are freed here.
    SysFreeString(source);
    SysFreeString(description);
}

// 380 is 0x17C, so it lands as 0x800A017C; -2147211504 is already the failing HRESULT 0x80042710
// and passes through unchanged; 0 becomes E_FAIL.
INSTANTIATE_TEST_SUITE_P(Numbers, ComErrorMapping,
                         testing::Values(ErrorCase{"RuntimeNumber", 380, static_cast<HRESULT>(0x800A017C)},
                                         ErrorCase{"OwnHresult", -2147211504, static_cast<HRESULT>(0x80042710)},
                                         ErrorCase{"NoNumber", 0, E_FAIL}),
                         [](const auto& info) { return std::string(info.param.name); });

// A thrown RuntimeFailure and a std::bad_alloc both come back as HRESULTs carrying 13 and 7 in the
// low word, and a returned S_FALSE passes through untouched.
TEST(ComBoundary, NoExceptionLeavesAndEachBecomesAFailure) {
    HRESULT raised = ComBoundary(IID_IDispatch, []() -> HRESULT { throw RuntimeFailure(RuntimeError::TypeMismatch); });
    HRESULT outOfMemory = ComBoundary(IID_IDispatch, []() -> HRESULT { throw std::bad_alloc(); });
    HRESULT fine = ComBoundary(IID_IDispatch, [] { return S_FALSE; });

    EXPECT_EQ(raised, static_cast<HRESULT>(0x800A000D));
    EXPECT_EQ(outOfMemory, static_cast<HRESULT>(0x800A0007));
    EXPECT_EQ(fine, S_FALSE);
}

}  // namespace
