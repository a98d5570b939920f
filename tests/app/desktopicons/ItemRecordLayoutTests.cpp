// The item record sent to the desktop list view of another process, in the layout of
// that process's width. The layout of this build's own width is pinned to the compiler's
// LVITEMA at compile time (ItemRecordLayout.h); both builds, 32-bit and 64-bit, compile it.
#include "ItemRecordLayout.h"
#include "SharedBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

template <typename T>
T At(const std::vector<uint8_t>& record, size_t offset) {
    T value{};
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

struct LayoutCase {
    ProcessWidth width;
    size_t size;
    size_t textPointer;
    size_t textChars;
    size_t image;
};

const LayoutCase kLayouts[] = {
    {ProcessWidth::Bits32, 36, 20, 24, 28},
    {ProcessWidth::Bits64, 48, 24, 32, 36},
};

TEST(ItemRecordLayout, ARequestCarriesMaskItemTextAddressAndLengthWhereTheListViewsWidthHasThem) {
    const uint64_t address = 0x12345678u;
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.size);
        const std::vector<uint8_t> record = ItemRequestRecord(c.width, LVIF_TEXT | LVIF_IMAGE, 7, address, 260);
        ASSERT_EQ(record.size(), c.size);
        EXPECT_EQ(At<uint32_t>(record, 0), static_cast<uint32_t>(LVIF_TEXT | LVIF_IMAGE));
        EXPECT_EQ(At<int32_t>(record, 4), 7);
        EXPECT_EQ(At<int32_t>(record, c.textChars), 260);
        if (c.width == ProcessWidth::Bits64)
            EXPECT_EQ(At<uint64_t>(record, c.textPointer), address);
        else
            EXPECT_EQ(At<uint32_t>(record, c.textPointer), address);
        EXPECT_EQ(At<int32_t>(record, c.image), 0) << "the image is the list view's to fill";
    }
}

TEST(ItemRecordLayout, TheImageIsReadWhereTheListViewsWidthPutsIt) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.size);
        std::vector<uint8_t> record(c.size, 0);
        const int32_t image = 42;
        std::memcpy(record.data() + c.image, &image, 4);
        EXPECT_EQ(ItemRecordImage(c.width, record), 42);
        EXPECT_EQ(ItemRecordImage(c.width, std::vector<uint8_t>(c.image + 3, 0xFF)), 0) << "too few bytes";
    }
}

TEST(ItemRecordLayout, TheWidthOfAProcessFollowsTheSystemAndWow64) {
    BOOL wow = FALSE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow));
    EXPECT_EQ(SystemIs64Bit(), kOwnWidth == ProcessWidth::Bits64 || wow);
    EXPECT_EQ(WidthOfProcess(GetCurrentProcess()), kOwnWidth) << "this process is read in its own layout";
}

TEST(ItemRecordLayout, ABufferInAnotherProcessKnowsThatProcesssWidth) {
    // The buffer's process here is this one; the stand-in tests read a list view of
    // another process through the same buffer.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    SharedBuffer buffer = AllocShared(kLargestItemRecord, {}, window, false);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer.Width(), kOwnWidth);
    DestroyWindow(window);
}

}  // namespace
