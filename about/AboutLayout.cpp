#include "AboutLayout.h"

#include "ScopedHandle.h"

namespace {

RECT Box(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// A picture of size centred horizontally on the band with its top at top.
RECT CentredOnBand(const RECT& band, SIZE size, int top) {
    // Integer halving of the spare width: a band from 7 to 107 pixels and a 32-pixel picture give
    // left 7 + (100 - 32) / 2 = 41. A picture wider than the band gets a negative offset and
    // overhangs both sides equally.
    const int left = band.left + (band.right - band.left - size.cx) / 2;
    return Box(left, top, size.cx, size.cy);
}

}  // namespace

// Reads the logical DPI of the whole-screen DC. When GetDC fails, TwipScale's defaults of 96 x 96
// are kept.
TwipScale ScreenTwipScale() {
    ScopedWindowDc screen(WindowDc{nullptr, GetDC(nullptr)});
    if (!screen) return {};
    return {GetDeviceCaps(screen.Get().dc, LOGPIXELSX), GetDeviceCaps(screen.Get().dc, LOGPIXELSY)};
}

// Example: typ 0 or 5 becomes 1, while 2 and 9 pass through unchanged.
long AboutLayoutType(long typ) { return typ == 2 || typ == 9 ? typ : 1; }

AboutLayout LayOutAboutBox(const AboutLayoutInput& input) {
    const TwipScale& s = input.scale;
    const int width = input.client.cx;
    const int height = input.client.cy;
    AboutLayout layout{};

    // The band's width is 1500 twips on top of its 100-twip left offset. At 96 dpi that gives left
    // 7, right 107, top 3 and bottom height - 3, because MulDiv rounds 6.67 to 7 and 3.33 to 3.
    layout.band = {s.X(100), s.Y(50), s.X(100) + s.X(1500), height - s.Y(50)};
    const RECT& band = layout.band;
    // The maker logo spans the band's full width, from 650 to 100 twips above the band's bottom.
    layout.makerLogo = {band.left, band.bottom - s.Y(650), band.right, band.bottom - s.Y(100)};

    layout.application = CentredOnBand(band, input.application, band.top + s.Y(50));
    const long typ = AboutLayoutType(input.typ);
    layout.showCustomer = typ == 2 || typ == 9;
    layout.showIndividual = typ == 9;
    // The customer and individual rectangles are computed in every layout; only showCustomer and
    // showIndividual decide whether they appear. A 0 x 0 picture still yields an empty rectangle,
    // so the next picture keeps its 250-twip gap.
    layout.customer = CentredOnBand(band, input.customer, layout.application.bottom + s.Y(250));
    layout.individual = CentredOnBand(band, input.individual, layout.customer.bottom + s.Y(250));

    // The text column right of the band, from the top down; the buttons, the links and the
    // separator line from the bottom up.
    const int left = band.right + s.X(200);
    const int right = width - s.X(200);
    const int buttonHeight = s.Y(375);
    const int buttonWidth = s.X(1300);
    // At 96 dpi the button height is 25 and the bottom margin is 7, so the buttons start 32 pixels
    // above the client's bottom.
    const int buttonTop = height - s.Y(100) - buttonHeight;
    layout.systemInfo = Box(right - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    layout.ok = Box(layout.systemInfo.left - s.X(100) - buttonWidth, buttonTop, buttonWidth, buttonHeight);

    // The link row sits 100 twips above the buttons, plus 50 twips more, and is as tall as the
    // mail label's text. Both links share this top.
    const int linkTop = buttonTop - s.Y(100) - input.mailText.cy - s.Y(50);
    layout.mail = Box(left, linkTop, input.mailText.cx, input.mailText.cy);
    // The homepage label is right-aligned: 300 twips from the right edge.
    layout.hyperlink = Box(width - input.hyperlinkText.cx - s.X(300), linkTop, input.hyperlinkText.cx,
                           input.hyperlinkText.cy);
    // The separator is 2 pixels high and ends 100 twips above the link row.
    layout.line = {left, linkTop - s.Y(100) - 2, right, linkTop - s.Y(100)};
    layout.copyright = {left, layout.line.top - s.Y(300), right, layout.line.top - s.Y(50)};

    layout.productName = {left, s.Y(100), right, s.Y(550)};
    layout.description = {left, s.Y(600), right, s.Y(2300)};
    layout.warning = {left, s.Y(2350), right, layout.copyright.top - s.Y(50)};
    return layout;
}
