#include "DesktopNumberIcon.h"

#include <algorithm>
#include <string>

namespace {

constexpr COLORREF kTileColour = RGB(24, 52, 110);  // the tile of the program's own icon
constexpr COLORREF kDigitColour = RGB(255, 255, 255);

// The digits' place in the icon: each digit a box of width x height (a one only as wide
// as its stroke) with strokes of stroke pixels, gap pixels between two digits.
struct DigitLayout {
    int width, height, stroke, gap;
};

int CellWidth(wchar_t digit, const DigitLayout& at) { return digit == L'1' ? at.stroke : at.width; }

// The digits in the size they take together.
int TotalWidth(const std::wstring& digits, const DigitLayout& at) {
    int total = (static_cast<int>(digits.size()) - 1) * at.gap;
    for (wchar_t digit : digits) total += CellWidth(digit, at);
    return total;
}

// The largest digits that fit side by side: no wider than three fifths of their height,
// no taller than twice their width and one, with a margin above and below, and beside one
// or two digits. The strokes grow with the height but always leave a hole inside 0, 6, 8
// and 9.
DigitLayout LayOutDigits(const std::wstring& digits, int size) {
    const int gap = std::max(1, size / 16);
    const int margin = std::max(1, size / 16);
    const int tallest = size - 2 * margin;
    const int room = digits.size() <= 2 ? size - 2 * margin : size;
    DigitLayout at{1, std::min(tallest, 3), 1, gap};
    for (int width = std::max(1, tallest * 3 / 5); width > 1; --width) {
        const int height = std::min(tallest, 2 * width + 1);
        const DigitLayout tried{width, height, std::max(1, std::min((height + 2) / 7, (width - 1) / 2)), gap};
        if (TotalWidth(digits, tried) <= room) {
            at = tried;
            break;
        }
    }
    return at;
}

// The seven segments of a digit, bit 0 … 6: top, upper right, lower right, bottom, lower
// left, upper left, middle.
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void FillBox(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    const RECT box = {left, top, right, bottom};
    FillRect(dc, &box, brush);
}

void DrawDigit(HDC dc, int digit, int x, int y, const DigitLayout& at, HBRUSH brush) {
    const int w = at.width, h = at.height, t = at.stroke;
    // The middle bar's top: the two halves of the digit are as tall as they can be equal.
    const int middle = y + (h - t) / 2;
    if (digit == 1) {
        // A one is a bar alone, so that it leaves no hole beside it.
        FillBox(dc, x, y, x + t, y + h, brush);
        return;
    }
    const unsigned char on = kSegments[digit];
    if (on & 0x01) FillBox(dc, x, y, x + w, y + t, brush);
    if (on & 0x02) FillBox(dc, x + w - t, y, x + w, middle + t, brush);
    if (on & 0x04) FillBox(dc, x + w - t, middle, x + w, y + h, brush);
    if (on & 0x08) FillBox(dc, x, y + h - t, x + w, y + h, brush);
    if (on & 0x10) FillBox(dc, x, middle, x + t, y + h, brush);
    if (on & 0x20) FillBox(dc, x, y, x + t, middle + t, brush);
    if (on & 0x40) FillBox(dc, x, middle, x + w, middle + t, brush);
}

}  // namespace

ScopedIcon CreateDesktopNumberIcon(int shownNumber, int size) {
    if (size <= 0) return ScopedIcon();
    const std::wstring digits = std::to_wstring(std::clamp(shownNumber, 1, kHighestShownDesktopNumber));
    const DigitLayout at = LayOutDigits(digits, size);

    ScopedWindowDc screen(WindowDc{nullptr, GetDC(nullptr)});
    MemoryDc dc(CreateCompatibleDC(screen.Get().dc));
    GdiObject colour(CreateCompatibleBitmap(screen.Get().dc, size, size));
    // The tile is opaque throughout: an all-black mask.
    GdiObject mask(CreateBitmap(size, size, 1, 1, nullptr));
    GdiObject tile(CreateSolidBrush(kTileColour));
    GdiObject digitBrush(CreateSolidBrush(kDigitColour));
    if (!dc || !colour || !mask || !tile || !digitBrush) return ScopedIcon();

    HGDIOBJ old = SelectObject(dc.Get(), mask.Get());
    FillBox(dc.Get(), 0, 0, size, size, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc.Get(), colour.Get());
    FillBox(dc.Get(), 0, 0, size, size, static_cast<HBRUSH>(tile.Get()));
    int x = (size - TotalWidth(digits, at)) / 2;
    const int y = (size - at.height) / 2;
    for (wchar_t digit : digits) {
        DrawDigit(dc.Get(), digit - L'0', x, y, at, static_cast<HBRUSH>(digitBrush.Get()));
        x += CellWidth(digit, at) + at.gap;
    }
    SelectObject(dc.Get(), old);

    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmColor = static_cast<HBITMAP>(colour.Get());
    info.hbmMask = static_cast<HBITMAP>(mask.Get());
    return ScopedIcon(CreateIconIndirect(&info));
}
