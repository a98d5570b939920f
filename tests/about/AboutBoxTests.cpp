// The About window on real windows: driven from its own modal loop as a user would, it
// shows its texts, places its pictures by layout, closes on a click anywhere but on its
// two links, opens the links through its actions and starts the system information tool.
#include "AboutBox.h"
#include "AboutBoxIds.h"
#include "AboutTexts.h"
#include "DialogDriver.h"
#include "MessageBoxRecorder.h"
#include "MonitorScale.h"
#include "RecordingAboutActions.h"
#include "ScopedHandle.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Pictures drawn for the test, of distinct sizes so each can be told apart.
GdiObject SolidBitmap(int width, int height) {
    ScopedWindowDc screen(WindowDc{nullptr, GetDC(nullptr)});
    return GdiObject(CreateCompatibleBitmap(screen.Get().dc, width, height));
}

// Converts twips to pixels at the screen DC's horizontal DPI: an inch is 1440 twips, so at 96 DPI
// 7200 twips give MulDiv(7200, 96, 1440) = 480 pixels, with MulDiv rounding to the nearest pixel.
int TwipsX(int twips) {
    ScopedWindowDc screen(WindowDc{nullptr, GetDC(nullptr)});
    return MulDiv(twips, GetDeviceCaps(screen.Get().dc, LOGPIXELSX), 1440);
}
// The vertical twin of TwipsX, read from LOGPIXELSY; at 96 DPI 4800 twips give 320 pixels.
int TwipsY(int twips) {
    ScopedWindowDc screen(WindowDc{nullptr, GetDC(nullptr)});
    return MulDiv(twips, GetDeviceCaps(screen.Get().dc, LOGPIXELSY), 1440);
}

// A control's rectangle in its dialog's client coordinates.
RECT ControlRect(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    // With a null source, both corners (count 2) are taken as screen coordinates and mapped into
    // the dialog's client area, so results compare directly with GetClientRect.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

// A click on a control as the mouse gives it.
void ClickControl(HWND dialog, int id) {
    // Unlike ClickButton, this reaches labels and pictures too, by sending the raw down/up pair to
    // the control itself; the point (1,1) is in the control's own client coordinates.
    HWND control = GetDlgItem(dialog, id);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
}

class AboutBoxTest : public testing::Test {
protected:
    // Shows the box; inspect runs on it once it is up. When inspect leaves it open it is
    // closed with "&OK" afterwards.
    void WhileShown(const std::function<void(HWND)>& inspect, HKEY systemInformationRoot = HKEY_LOCAL_MACHINE) {
        // Capturing inspect by reference holds because driver and the showing both end before
        // WhileShown returns.
        DialogDriver driver([&](HWND dialog) {
            inspect(dialog);
            // The OK click is skipped when inspect has already closed the box, so a test may close
            // it itself; otherwise the showing would not end.
            if (IsWindowVisible(dialog)) ClickButton(dialog, IDC_ABOUT_OK);
        });
        // The registry root defaults to HKEY_LOCAL_MACHINE; only the Systeminfo test passes a key
        // of its own.
        ShowAboutBox(nullptr, content_, actions_, systemInformationRoot);
        // Without this, a box that never came up would pass every expectation inside inspect
        // unnoticed.
        EXPECT_TRUE(driver.Ran());
    }

    // Collects the message boxes raised during the test; tests expecting none check that Shown()
    // is empty.
    MessageBoxRecorder boxes_;
    RecordingAboutActions actions_;
    // Each test fills this before showing; the box empties Comment on closing, which tests read
    // afterwards.
    AboutBoxContent content_;
};

TEST_F(AboutBoxTest, ShowsItsTextsWithTheExecutablesVersionInTheCaptionAndEmptiesTheComment) {
    content_.ProduktName = L"Probe";
    content_.Comment = L"Line one\r\nLine two";
    content_.Copyright = L"(c) Brannock";
    content_.HyperLink = L"www.brannock.example";
    content_.MailLink = L"info@brannock.example";
    std::wstring caption;
    WhileShown([&](HWND dialog) {
        // The caption is only stored here and compared after the box has closed.
        caption = WindowText(dialog);
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_ABOUT_PRODUCT)), L"Probe");
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_ABOUT_DESCRIPTION)), L"Line one\r\nLine two");
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_ABOUT_COPYRIGHT)), L"(c) Brannock");
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_ABOUT_HYPERLINK)), L"www.brannock.example");
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_ABOUT_MAIL)), L"info@brannock.example");
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_ABOUT_OK)), L"&OK");
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_ABOUT_SYSTEMINFO)), L"&Systeminfo...");
        // 7200 x 4800 twips.
        RECT window{};
        GetWindowRect(dialog, &window);
        // The outer window rectangle, frame included, must measure 7200 by 4800 twips.
        EXPECT_EQ(window.right - window.left, TwipsX(7200));
        EXPECT_EQ(window.bottom - window.top, TwipsY(4800));
        // The homepage label is right-aligned, 300 twips from the inner right edge.
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(ControlRect(dialog, IDC_ABOUT_HYPERLINK).right, client.right - TwipsX(300));
        // Clicking OK here hides the dialog at once, so WhileShown's own OK click is skipped.
        ClickButton(dialog, IDC_ABOUT_OK);
        EXPECT_FALSE(IsWindowVisible(dialog));
    });
    EXPECT_EQ(caption, ExecutableCaptionLine(L"Probe"));
    // The first 35 characters are "Probe, " (7) + "Version: " (9) + "02.03.04" (8) + "   Buildt: "
    // (11); the date after them follows the executable's write time and is left out.
    EXPECT_EQ(caption.substr(0, 35), L"Probe, Version: 02.03.04   Buildt: ");
    EXPECT_EQ(content_.Comment, L"") << "emptied when the window unloads";
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AboutBoxTest, EachShowingStartsWithAnEmptyCommentAndShowsOnlyWhatWasAppended) {
    for (const wchar_t* line : {L"First showing\r\n", L"Second showing\r\n"}) {
        // Comment grows with +=, yet each showing displays only the new line, since closing
        // empties Comment before the next append.
        content_.Comment += line;
        std::wstring shown;
        WhileShown([&](HWND dialog) { shown = WindowText(GetDlgItem(dialog, IDC_ABOUT_DESCRIPTION)); });
        EXPECT_EQ(shown, line);
        EXPECT_EQ(content_.Comment, L"");
    }
}

struct LanguageCase {
    long language;
    const wchar_t* word;   // a word of the warning; nullptr: no warning
};

TEST_F(AboutBoxTest, TheWarningIsGermanForLanguage1EnglishFor2AndAbsentOtherwise) {
    // Languages 0 and 7 fall outside 1 and 2 and must leave the warning label empty.
    const LanguageCase cases[] = {{0, nullptr}, {1, L"strafbar"}, {2, L"punishable"}, {7, nullptr}};
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.language);
        content_.Language = c.language;
        std::wstring warning;
        WhileShown([&](HWND dialog) { warning = WindowText(GetDlgItem(dialog, IDC_ABOUT_WARNING)); });
        if (c.word) {
            // The wide text is copied char by char into a narrow string only so gtest can print it
            // on failure.
            EXPECT_NE(warning.find(c.word), std::wstring::npos) << std::string(warning.begin(), warning.end());
            // Beyond the keyword, the label must hold exactly the text WarningText computes for
            // that language.
            EXPECT_EQ(warning, WarningText(c.language));
        } else {
            EXPECT_EQ(warning, L"");
        }
    }
}

struct LayoutCase {
    long typ;
    bool customer;
    bool individual;
};

TEST_F(AboutBoxTest, EachLayoutPlacesThePicturesCentredOnTheBand) {
    // Distinct sizes (32x40, 60x24, 20x16) let a control's measured width tell which picture it
    // shows.
    GdiObject application = SolidBitmap(32, 40);
    GdiObject customer = SolidBitmap(60, 24);
    GdiObject individual = SolidBitmap(20, 16);
    content_.ApplicationPicture = AboutPicture::Bitmap(static_cast<HBITMAP>(application.Get()));
    content_.KundenPicture = AboutPicture::Bitmap(static_cast<HBITMAP>(customer.Get()));
    content_.IndividualPicture = AboutPicture::Bitmap(static_cast<HBITMAP>(individual.Get()));
    // Typ 1 shows only the application picture, 2 adds the customer logo, 9 adds the individual
    // picture as well; 0 and 5 fall back to the application picture alone.
    const LayoutCase cases[] = {{1, false, false}, {2, true, false}, {9, true, true}, {0, false, false},
                                {5, false, false}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.typ);
        content_.Typ = c.typ;
        WhileShown([&](HWND dialog) {
            const RECT band = ControlRect(dialog, IDC_ABOUT_BAND);
            EXPECT_EQ(band.left, TwipsX(100));
            EXPECT_EQ(band.top, TwipsY(50));
            // Integer halving can drop half a pixel, which the tolerance of 1 in the EXPECT_NEAR
            // checks absorbs; a band from 7 to 108 has centre 57.
            const int bandCentre = (band.left + band.right) / 2;
            const RECT app = ControlRect(dialog, IDC_ABOUT_APPLICATION);
            EXPECT_TRUE(Shown(dialog, IDC_ABOUT_APPLICATION));
            EXPECT_EQ(app.right - app.left, 32);
            EXPECT_EQ(app.bottom - app.top, 40);
            EXPECT_NEAR((app.left + app.right) / 2, bandCentre, 1);
            // The application picture starts 50 twips below the band's top.
            EXPECT_NEAR(app.top, band.top + TwipsY(50), 1);

            EXPECT_EQ(Shown(dialog, IDC_ABOUT_CUSTOMER), c.customer);
            if (c.customer) {
                const RECT logo = ControlRect(dialog, IDC_ABOUT_CUSTOMER);
                EXPECT_EQ(logo.right - logo.left, 60);
                EXPECT_NEAR((logo.left + logo.right) / 2, bandCentre, 1);
                // The customer logo sits 250 twips below the application picture's bottom.
                EXPECT_NEAR(logo.top, app.bottom + TwipsY(250), 1);
            }
            EXPECT_EQ(Shown(dialog, IDC_ABOUT_INDIVIDUAL), c.individual);
            if (c.individual) {
                const RECT own = ControlRect(dialog, IDC_ABOUT_INDIVIDUAL);
                EXPECT_EQ(own.right - own.left, 20);
                // The individual picture is only required to end within the band's height.
                EXPECT_LE(own.bottom, band.bottom) << "on the band";
            }
        });
    }
}

// The About box's texts and their sizes in points (Arial).
struct AboutFontCase {
    int id;
    int points;
};

TEST_F(AboutBoxTest, MovingTheAboutBoxToA150PercentMonitorAndBackLaysItOutAndWritesItReadablyAtEachScale) {
    content_.ProduktName = L"Probe";
    content_.Comment = L"Line one";
    content_.Copyright = L"(c) Brannock";
    content_.HyperLink = L"www.brannock.example";
    content_.MailLink = L"info@brannock.example";
    // Pixel height is points times DPI over 72: 14 points at 144 DPI give 28 pixels, 8 points at
    // 96 DPI give MulDiv(8, 96, 72) = 11.
    const AboutFontCase fonts[] = {{IDC_ABOUT_PRODUCT, 14},  {IDC_ABOUT_DESCRIPTION, 8}, {IDC_ABOUT_WARNING, 7},
                                   {IDC_ABOUT_COPYRIGHT, 8}, {IDC_ABOUT_HYPERLINK, 8},   {IDC_ABOUT_MAIL, 8},
                                   {IDC_ABOUT_OK, 8},        {IDC_ABOUT_SYSTEMINFO, 8}};
    WhileShown([&](HWND dialog) {
        // from tracks the scale the box is on, so each move in kJourneyDpis starts where the
        // previous one ended.
        UINT from = kStartDpi;
        for (UINT dpi : kJourneyDpis) {
            SCOPED_TRACE(dpi);
            const RECT suggested = MoveToMonitorOfScale(dialog, from, dpi);
            from = dpi;
            // The box must adopt exactly the rectangle suggested for the new monitor.
            ExpectRect(WindowRectOf(dialog), suggested, "the box takes the suggested rectangle");
            for (const AboutFontCase& font : fonts)
                EXPECT_EQ(ControlFontHeight(GetDlgItem(dialog, font.id)), MulDiv(font.points, dpi, 72)) << font.id;
            // The layout in twips at the new scale.
            const auto twips = [dpi](int value) { return MulDiv(value, dpi, 1440); };
            RECT client{};
            GetClientRect(dialog, &client);
            const RECT band = ControlRect(dialog, IDC_ABOUT_BAND);
            EXPECT_EQ(band.left, twips(100));
            EXPECT_EQ(band.top, twips(50));
            // Offset and width are rounded separately: at 120 DPI, 100 twips give 8 and 1500 give
            // 125, so right is 133.
            EXPECT_EQ(band.right, twips(100) + twips(1500));
            // The band ends 50 twips above the client bottom.
            EXPECT_EQ(band.bottom, client.bottom - twips(50));
            EXPECT_EQ(ControlRect(dialog, IDC_ABOUT_HYPERLINK).right, client.right - twips(300));
            const RECT ok = ControlRect(dialog, IDC_ABOUT_OK);
            EXPECT_EQ(ok.bottom - ok.top, twips(375));
            // OK is 375 twips tall, its bottom 100 twips above the client bottom.
            EXPECT_EQ(ok.bottom, client.bottom - twips(100));
        }
    });
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AboutBoxTest, AnIconServesAsPictureAsWell) {
    // CopyIcon yields an icon the test owns, apart from the shared one LoadIconW returns.
    ScopedIcon icon(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
    ASSERT_TRUE(icon);
    content_.ApplicationPicture = AboutPicture::Icon(icon.Get());
    WhileShown([&](HWND dialog) {
        const RECT app = ControlRect(dialog, IDC_ABOUT_APPLICATION);
        // An icon's width is the system icon metric, not the size of a bitmap.
        EXPECT_EQ(app.right - app.left, GetSystemMetrics(SM_CXICON));
        EXPECT_TRUE(Shown(dialog, IDC_ABOUT_APPLICATION));
    });
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AboutBoxTest, AnInvalidPictureIsToldAndTheWindowStillOpens) {
    content_.ProduktName = L"Probe";
    // A handle made from an integer instead of obtained from GDI, so it cannot serve as a picture.
    content_.ApplicationPicture = AboutPicture::Bitmap(reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(0x7ff0)));
    bool opened = false;
    WhileShown([&](HWND dialog) { opened = IsWindowVisible(dialog); });
    EXPECT_TRUE(opened);
    // Exactly one message box is raised, and the box still shows.
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text,
              L"Init der About Form failed, please Contect your Systemadministrator!, Rc = 481");
}

struct ClickCase {
    int id;   // 0: the window's own background
    const char* name;
};

TEST_F(AboutBoxTest, AClickOnTheBackgroundAPictureOrALabelClosesIt) {
    GdiObject picture = SolidBitmap(32, 32);
    content_.ApplicationPicture = AboutPicture::Bitmap(static_cast<HBITMAP>(picture.Get()));
    content_.ProduktName = L"Probe";
    content_.Comment = L"Text";
    content_.Language = 2;
    content_.Copyright = L"(c)";
    // Every part of the window except the two links must close it.
    const ClickCase cases[] = {{0, "background"},
                               {IDC_ABOUT_BAND, "band"},
                               {IDC_ABOUT_MAKER_LOGO, "maker logo"},
                               {IDC_ABOUT_APPLICATION, "application picture"},
                               {IDC_ABOUT_PRODUCT, "product name"},
                               {IDC_ABOUT_DESCRIPTION, "description"},
                               {IDC_ABOUT_WARNING, "warning"},
                               {IDC_ABOUT_COPYRIGHT, "notice"},
                               {IDC_ABOUT_OK, "OK"}};
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool closed = false;
        WhileShown([&](HWND dialog) {
            if (c.id == 0) {
                RECT client{};
                GetClientRect(dialog, &client);
                // A point 5 pixels in from the client's top-right corner, on the window's own
                // background.
                const LPARAM point = MAKELPARAM(client.right - 5, 5);
                SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, point);
                SendMessageW(dialog, WM_LBUTTONUP, 0, point);
            } else if (c.id == IDC_ABOUT_OK) {
                // OK is clicked as a button; the other targets get raw mouse messages.
                ClickButton(dialog, c.id);
            } else {
                ClickControl(dialog, c.id);
            }
            // Read inside the callback; afterwards WhileShown would close a still-open box with OK
            // and hide the click's effect.
            closed = !IsWindowVisible(dialog);
        });
        EXPECT_TRUE(closed);
    }
}

struct LinkCase {
    const char* name;
    std::wstring hyperlink;
    std::wstring mail;
    int clicked;
    std::vector<std::wstring> opened;
};

TEST_F(AboutBoxTest, TheLinksOpenTheirAddressesAndNothingWhenEmptyAndTheWindowStaysOpen) {
    const LinkCase cases[] = {
        {"homepage", L"www.brannock.example", L"", IDC_ABOUT_HYPERLINK, {L"http://www.brannock.example/"}},
        {"mail", L"", L"info@brannock.example", IDC_ABOUT_MAIL, {L"mailto:info@brannock.example"}},
        {"empty homepage", L"", L"info@brannock.example", IDC_ABOUT_HYPERLINK, {}},
        {"empty mail", L"www.brannock.example", L"", IDC_ABOUT_MAIL, {}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        content_.HyperLink = c.hyperlink;
        content_.MailLink = c.mail;
        // actions_ outlives each loop pass, so its record is cleared per case.
        actions_.opened.clear();
        HWND shownDialog = nullptr;
        bool stayedOpen = false;
        WhileShown([&](HWND dialog) {
            shownDialog = dialog;
            ClickControl(dialog, c.clicked);
            stayedOpen = IsWindowVisible(dialog) != FALSE;
        });
        EXPECT_TRUE(stayedOpen);
        std::vector<std::wstring> opened;
        for (const auto& entry : actions_.opened) {
            opened.push_back(entry.address);
            // The dialog handle captured inside the callback must own each opening.
            EXPECT_EQ(entry.owner, shownDialog) << "owned by the About window";
        }
        EXPECT_EQ(opened, c.opened);
        EXPECT_TRUE(boxes_.Shown().empty());
    }
}

TEST_F(AboutBoxTest, ALinkThatCannotBeOpenedIsToldWithItsNumber) {
    content_.HyperLink = L"www.brannock.example";
    content_.MailLink = L"info@brannock.example";
    // OpenAddress now throws this error; each message then ends with its number 5.
    actions_.openFailure = AppError(5, L"Shell", L"Invalid procedure call");
    WhileShown([&](HWND dialog) {
        ClickControl(dialog, IDC_ABOUT_HYPERLINK);
        // Both messages appear, so the first failure neither closes the box nor blocks the second
        // click.
        ClickControl(dialog, IDC_ABOUT_MAIL);
    });
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    // The homepage message names the built address; the mail message names none.
    EXPECT_EQ(boxes_.Shown()[0].text, L"Homepage http://www.brannock.example/ kann nicht ge\u00f6ffnet werden, Rc = 5");
    EXPECT_EQ(boxes_.Shown()[1].text, L"Ihr Mailprogramm kann nicht ge\u00f6ffnet werden, Rc = 5");
}

struct SystemInfoCase {
    const char* name;
    bool pathValue;
    bool folderValue;
    bool fileInFolder;
    bool started;    // else the message
};

TEST_F(AboutBoxTest, SysteminfoStartsTheRegisteredToolOrSaysThereIsNone) {
    // PATH wins even though its file is never created; the folder counts only when MSINFO32.EXE
    // was written into it.
    const SystemInfoCase cases[] = {
        {"PATH", true, false, false, true},
        {"PATH before the folder", true, true, true, true},
        {"folder with MSINFO32.EXE", false, true, true, true},
        {"folder without MSINFO32.EXE", false, true, false, false},
        {"nothing registered", false, false, false, false},
    };
    for (const SystemInfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh key under HKEY_CURRENT_USER is handed to WhileShown as root in place of
        // HKEY_LOCAL_MACHINE.
        TempRegistryKey key;
        RegKey root;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.Path().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  root.Receive(), nullptr),
                  ERROR_SUCCESS);
        TempFolder folder;
        const std::wstring path = L"C:\\Tools\\msinfo-by-path.exe";
        const std::wstring inFolder = folder.Path() + L"MSINFO32.EXE";
        // A 4-byte file; only its presence under that name matters.
        if (c.fileInFolder) folder.WriteFile(L"MSINFO32.EXE", 4);
        auto set = [&](const wchar_t* subkey, const wchar_t* name, const std::wstring& text) {
            RegKey sub;
            ASSERT_EQ(RegCreateKeyExW(root.Get(), subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, sub.Receive(),
                                      nullptr),
                      ERROR_SUCCESS);
            RegSetValueExW(sub.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        };
        if (c.pathValue) set(L"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", L"PATH", path);
        if (c.folderValue) set(L"SOFTWARE\\Microsoft\\Shared Tools Location", L"MSINFO", folder.Path());
        // The fixture's records persist across loop passes, so both are cleared per case.
        actions_.started.clear();
        boxes_.Clear();

        bool stayedOpen = false;
        WhileShown(
            [&](HWND dialog) {
                ClickButton(dialog, IDC_ABOUT_SYSTEMINFO);
                stayedOpen = IsWindowVisible(dialog) != FALSE;
            },
            root.Get());
        EXPECT_TRUE(stayedOpen);
        if (c.started) {
            // Expected is the PATH value when set, even alongside the folder, else MSINFO32.EXE in
            // the folder.
            EXPECT_EQ(actions_.started, (std::vector<std::wstring>{c.pathValue ? path : inFolder}));
            EXPECT_TRUE(boxes_.Shown().empty());
        } else {
            EXPECT_TRUE(actions_.started.empty());
            ASSERT_EQ(boxes_.Shown().size(), 1u);
            EXPECT_EQ(boxes_.Shown()[0].text, L"No Systeminformation available at the Moment!");
            EXPECT_EQ(boxes_.Shown()[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        }
    }
}

}  // namespace
