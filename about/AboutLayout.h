#pragma once
// Where the About window puts its controls, in pixels of a screen of the given resolution.
// The window is 7200 x 4800 twips; the green band runs down the left side from 100, 50;
// the pictures are centred on the band: the application picture 50 twips below its top,
// the customer logo (layouts 2 and 9) 250 twips below the application picture and the
// individual picture (layout 9) 250 twips below the customer logo.
#include <windows.h>

inline constexpr int kAboutWidthTwips = 7200;
inline constexpr int kAboutHeightTwips = 4800;

// Twips (1440 to the inch) in pixels of a screen.
struct TwipScale {
    int dpiX = 96;
    int dpiY = 96;
    int X(int twips) const { return MulDiv(twips, dpiX, 1440); }
    int Y(int twips) const { return MulDiv(twips, dpiY, 1440); }
};

// The scale of the screen.
TwipScale ScreenTwipScale();

// 2 and 9 stay, every other value is layout 1.
long AboutLayoutType(long typ);

struct AboutLayoutInput {
    SIZE client{};                 // the window's inner size
    TwipScale scale;
    long typ = 1;
    SIZE application{};            // picture sizes; 0 x 0 for a picture not set
    SIZE customer{};
    SIZE individual{};
    SIZE hyperlinkText{};          // the extent of the homepage label's text
    SIZE mailText{};
};

struct AboutLayout {
    RECT band, makerLogo, application, customer, individual;
    RECT productName, description, warning, copyright, line, hyperlink, mail, ok, systemInfo;
    bool showCustomer = false;
    bool showIndividual = false;
};

AboutLayout LayOutAboutBox(const AboutLayoutInput& input);
