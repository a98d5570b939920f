// The three lists behind the control on their own: the 16-bit icon counter's overflow,
// which must leave the lists in step, and the error rule of the icon members.
#include "FileIconCache.h"
#include "IconMethodErrors.h"

#include <gtest/gtest.h>

#include <oleauto.h>

namespace {

struct Counts {
    int large, small, tile;
    // The defaulted == lets one EXPECT_EQ compare the image counts of all three lists.
    bool operator==(const Counts&) const = default;
};

Counts CountsOf(const FileIconCache& cache) {
    return {cache.Large()->Count(), cache.Small()->Count(), cache.Tile()->Count()};
}

class PlaceholderIcon {
public:
    // CopyIcon gives an icon this object owns, so the destructor can destroy it without touching
    // the stock icon. Copying is deleted so DestroyIcon runs once.
    PlaceholderIcon() : icon_(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION))) {}
    ~PlaceholderIcon() { DestroyIcon(icon_); }
    PlaceholderIcon(const PlaceholderIcon&) = delete;
    PlaceholderIcon& operator=(const PlaceholderIcon&) = delete;
    HICON Get() const { return icon_; }

private:
    HICON icon_;
};

TEST(FileIconCache, StartsWithThreeImagesPerListTheLargeFirstKeyedDefault) {
    PlaceholderIcon placeholder;
    FileIconCache cache(placeholder.Get());
    EXPECT_EQ(CountsOf(cache), (Counts{3, 3, 3}));
    EXPECT_EQ(cache.Large()->IndexOf(L"Default"), 0);
    // Only the large list files its first image under Default.
    EXPECT_FALSE(cache.Small()->Has(L"Default"));
    EXPECT_EQ(cache.Large()->Width(), 32);
    EXPECT_EQ(cache.Small()->Width(), 16);
    EXPECT_EQ(cache.Tile()->Width(), 48);
}

TEST(FileIconCache, TheCounterOverflowRaisesErrorSixAndTheListsStayInStep) {
    PlaceholderIcon placeholder;
    // One addition below the counter's limit, as after 32763 added icons.
    FileIconCache cache(placeholder.Get(), SHRT_MAX - 1);
    std::wstring first = L"c:\\temp\\first.quillonone";
    bool added = false;
    EXPECT_EQ(cache.IndexOf(IconMethod::PerType, first, added), 3);
    EXPECT_TRUE(added);
    EXPECT_EQ(CountsOf(cache), (Counts{4, 4, 4}));

    std::wstring second = L"c:\\temp\\second.quillontwo";
    added = false;
    try {
        cache.IndexOf(IconMethod::PerType, second, added);
        ADD_FAILURE() << "no overflow";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Number(), 6);
        EXPECT_EQ(error.Description(), L"Overflow");
    }
    EXPECT_FALSE(added);
    EXPECT_EQ(CountsOf(cache), (Counts{4, 4, 4}));
    // A type is filed as a. plus its extension, so these checks show that the failed type left no
    // key in any list.
    EXPECT_FALSE(cache.Small()->Has(L"a.quillontwo"));
    EXPECT_FALSE(cache.Large()->Has(L"a.quillontwo"));
    EXPECT_FALSE(cache.Tile()->Has(L"a.quillontwo"));

    // What the lists hold still answers.
    std::wstring again = L"D:\\Other\\Again.QUILLONONE";
    // IndexOf lowers the path in place through its reference, and the type added above is found at
    // 3 with nothing added.
    EXPECT_EQ(cache.IndexOf(IconMethod::PerType, again, added), 3);
    EXPECT_FALSE(added);
    EXPECT_EQ(again, L"d:\\other\\again.quillonone");
}

TEST(IconMethodBoundary, RaisesAFailureAgainWithItsNumberAndDescriptionUnderQuillonset) {
    // Clearing the thread's error info first means GetErrorInfo below can return only what the
    // boundary set.
    SetErrorInfo(0, nullptr);
    const HRESULT hr = IconMethodBoundary(IID_IDispatch, []() -> HRESULT {
        throw AppError(RuntimeError::Overflow, L"somewhere", L"Overflow");
    });
    // Error 6 is carried in the low word of the HRESULT. The boundary also replaces the thrown
    // source, somewhere, with Quillonset.
    EXPECT_EQ(hr, static_cast<HRESULT>(0x800A0006));
    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR source = nullptr, description = nullptr;
    info->GetSource(&source);
    info->GetDescription(&description);
    EXPECT_STREQ(source, L"Quillonset");
    EXPECT_STREQ(description, L"Overflow");
    // GetErrorInfo hands over a reference and GetSource and GetDescription hand over two strings,
    // so each is freed or released here.
    SysFreeString(source);
    SysFreeString(description);
    info->Release();
}

}  // namespace
