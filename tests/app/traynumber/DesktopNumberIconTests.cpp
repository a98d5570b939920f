// The tray icon that shows the desktop's number, as a user sees it at each scale: every
// number from 1 to 1024 in the size the taskbar shows at 96, 120 and 144 dpi and in the
// 32-pixel size, its digits apart, whole and crisp.
#include "DesktopNumberIcon.h"
#include "IconPixels.h"
#include "ProgramImages.h"
#include "TrayIcon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kDigit = 0xFFFFFF;  // white on the dark tile
constexpr uint32_t kTile = 0x18346E;   // RGB(24, 52, 110) read as 0x00RRGGBB

// What the user can read off a picture: how many digits stand apart (runs of columns with
// digit pixels), and which rows the digits take.
struct Reading {
    int digitGroups = 0;
    int firstRow = -1;
    int lastRow = -1;
    bool onlyTwoColours = true;
};

Reading Read(const IconPicture& picture) {
    Reading reading;
    bool inGroup = false;
    for (int x = 0; x < picture.width; ++x) {
        bool digitInColumn = false;
        for (int y = 0; y < picture.height; ++y) {
            const uint32_t pixel = picture.At(x, y);
            if (pixel != kDigit && pixel != kTile) reading.onlyTwoColours = false;
            if (pixel != kDigit) continue;
            digitInColumn = true;
            if (reading.firstRow < 0 || y < reading.firstRow) reading.firstRow = y;
            if (y > reading.lastRow) reading.lastRow = y;
        }
        if (digitInColumn && !inGroup) ++reading.digitGroups;
        inGroup = digitInColumn;
    }
    return reading;
}

TEST(DesktopNumberIcon, EveryNumberUpTo1024IsReadableInTheTraySizeOfEachScaleAndAt32Pixels) {
    // The taskbar's image grows with the scale: 16, 20 and 24 pixels.
    const int trayAt96 = TrayImageSize(96), trayAt120 = TrayImageSize(120), trayAt144 = TrayImageSize(144);
    EXPECT_EQ(trayAt96, 16);
    EXPECT_LT(trayAt96, trayAt120);
    EXPECT_LT(trayAt120, trayAt144);

    for (int size : {trayAt96, trayAt120, trayAt144, 32}) {
        SCOPED_TRACE(size);
        IconPicture previous;
        int unreadable = 0;
        for (int number = 1; number <= kHighestShownDesktopNumber && unreadable < 5; ++number) {
            ScopedIcon icon = CreateDesktopNumberIcon(number, size);
            const IconPicture picture = PictureOf(icon.Get());
            ASSERT_EQ(picture.width, size);
            ASSERT_EQ(picture.height, size);
            const Reading reading = Read(picture);
            const int digits = static_cast<int>(std::to_string(number).size());
            const bool readable =
                reading.digitGroups == digits && reading.onlyTwoColours && reading.firstRow > 0 &&
                reading.lastRow < size - 1 && (reading.lastRow - reading.firstRow + 1) * 5 >= size * 2 &&
                picture != previous;
            EXPECT_TRUE(readable) << number << ": " << reading.digitGroups << " digit groups, rows "
                                  << reading.firstRow << "-" << reading.lastRow
                                  << (reading.onlyTwoColours ? "" : ", blurred")
                                  << (picture == previous ? ", same picture as the number before" : "");
            if (!readable) ++unreadable;
            previous = picture;
        }
    }
}

TEST(DesktopNumberIcon, DesktopsOneTwoAndTenLookDifferentFromEachOtherAndFromTheClassicIcon) {
    const int size = TrayImageSize(96);
    ScopedIcon classic = CreateFormIcon(size);
    const IconPicture pictures[] = {PictureOf(classic.Get()), PictureOf(CreateDesktopNumberIcon(1, size).Get()),
                                    PictureOf(CreateDesktopNumberIcon(2, size).Get()),
                                    PictureOf(CreateDesktopNumberIcon(10, size).Get())};
    for (size_t i = 0; i < std::size(pictures); ++i)
        for (size_t j = i + 1; j < std::size(pictures); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
}

}  // namespace
