/*
 * Tests the hidden-windows journal: how the model and desktop numbers become text, how that text
 * parses back, and how the file is replaced. Formatting lists every desktop's windows except the
 * shown one, plus the pinned windows and the desktop in place. Parsing needs the header line and
 * tolerates damaged lines, cut-off endings and journals from before pins or the desktop line.
 * Writing replaces the whole file through a temporary file that must not survive success or
 * failure. It has to wait out a brief reader rather than fail.
 */
#include "HiddenWindowsJournal.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace {

HWND FakeHandle(uintptr_t n) { return reinterpret_cast<HWND>(n); }

// Desktop 0 is shown, so its window is left out. The rest come back ordered by desktop, then slot.
TEST(HiddenWindowsJournal, ListsEveryDesktopButTheShownOneAndReadsBack) {
    DesktopModel model;
    // The caption mixes a tab, a backslash, a CR LF pair and two characters outside ASCII, all of
    // which must survive the round trip.
    const std::wstring awkward = L"Tab\there \\ back\r\nline \x65e5\x672c";
    model.RecordLeftDesktop(0, {{FakeHandle(0x1A2B), 300, L"Shown desktop"}});
    model.RecordLeftDesktop(2, {{FakeHandle(0x10), 41, L"Mail"}, {FakeHandle(0xFFFF0), 42, awkward}});
    model.RecordLeftDesktop(1023, {{FakeHandle(0x20), 43, L""}});

    auto journal = ParseHiddenWindowsJournal(FormatHiddenWindowsJournal(model, 0, 0));
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->shownDesktop, 0);
    ASSERT_EQ(journal->windows.size(), 3u);
    EXPECT_EQ(journal->windows[0].desktop, 2);
    EXPECT_EQ(journal->windows[0].slot, 0);
    EXPECT_EQ(journal->windows[0].window.hwnd, FakeHandle(0x10));
    EXPECT_EQ(journal->windows[0].window.processId, 41u);
    EXPECT_EQ(journal->windows[0].window.caption, L"Mail");
    EXPECT_EQ(journal->windows[1].slot, 1);
    EXPECT_EQ(journal->windows[1].window.hwnd, FakeHandle(0xFFFF0));
    EXPECT_EQ(journal->windows[1].window.caption, awkward);
    EXPECT_EQ(journal->windows[2].desktop, 1023);

    // A shown desktop of -1 hides nothing, so all four windows are listed, and the third argument
    // comes back as the desktop in place.
    auto everything = ParseHiddenWindowsJournal(FormatHiddenWindowsJournal(model, -1, 2));
    ASSERT_TRUE(everything.has_value());
    EXPECT_EQ(everything->windows.size(), 4u);
    EXPECT_EQ(everything->desktopInPlace, 2);
}

// Pinned windows follow pin order and are not listed as hidden windows.
TEST(HiddenWindowsJournal, PinnedWindowsAreWrittenInPinOrderAndReadBackWhileOlderJournalsHaveNone) {
    DesktopModel model;
    const std::wstring awkward = L"Pinned\tnote \\ \x65e5";
    model.RecordLeftDesktop(1, {{FakeHandle(0x10), 41, L"Mail"}});
    model.Pin({FakeHandle(0xABC), 7, awkward});
    model.Pin({FakeHandle(0x20), 8, L"Clock"});
    const std::string text = FormatHiddenWindowsJournal(model, 0, 0);
    // A pin line holds the handle in lowercase hex without prefix, then the process id: 0xABC and
    // 7 give "pinned\tabc\t7\t".
    EXPECT_NE(text.find("pinned\tabc\t7\t"), std::string::npos) << text;

    auto journal = ParseHiddenWindowsJournal(text);
    ASSERT_TRUE(journal.has_value());
    ASSERT_EQ(journal->windows.size(), 1u) << "a pinned window is no hidden one";
    ASSERT_EQ(journal->pinned.size(), 2u);
    EXPECT_EQ(journal->pinned[0].hwnd, FakeHandle(0xABC));
    EXPECT_EQ(journal->pinned[0].processId, 7u);
    EXPECT_EQ(journal->pinned[0].caption, awkward);
    EXPECT_EQ(journal->pinned[1].hwnd, FakeHandle(0x20));

    // The three texts have no pin line, a handle that is not hex, and a pin line missing its
    // caption. Each still parses, with no pins.
    for (const char* older : {"Hexaplane hidden windows 1\r\nshown\t0\r\nwindow\t1\t0\t10\t41\tMail\r\n",
                              "Hexaplane hidden windows 1\r\nshown\t0\r\npinned\tzz\t7\tBad\r\n",
                              "Hexaplane hidden windows 1\r\nshown\t0\r\npinned\t10\t7\r\n"}) {
        auto read = ParseHiddenWindowsJournal(older);
        ASSERT_TRUE(read.has_value()) << older;
        EXPECT_TRUE(read->pinned.empty()) << older;
    }
}

// The desktop line counts only when it is a number from 0 to 1023. Otherwise, or when the line is
// missing, the desktop in place is empty while the rest still parses.
TEST(HiddenWindowsJournal, TheDesktopInPlaceIsReadWhereItIsSoundAndOlderJournalsHaveNone) {
    struct Case {
        const char* text;
        std::optional<int> desktopInPlace;
    };
    const Case cases[] = {
        {"Hexaplane hidden windows 1\r\nshown\t-1\r\ndesktop\t3\r\n", 3},
        {"Hexaplane hidden windows 1\r\nshown\t3\r\ndesktop\t1023\r\n", 1023},
        {"Hexaplane hidden windows 1\r\nshown\t3\r\nwindow\t1\t0\tab\t5\tx\r\n", std::nullopt},
        {"Hexaplane hidden windows 1\r\nshown\t3\r\ndesktop\t1024\r\n", std::nullopt},
        {"Hexaplane hidden windows 1\r\nshown\t3\r\ndesktop\t-2\r\n", std::nullopt},
        {"Hexaplane hidden windows 1\r\nshown\t3\r\ndesktop\tthree\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        auto journal = ParseHiddenWindowsJournal(c.text);
        ASSERT_TRUE(journal.has_value()) << c.text;
        EXPECT_EQ(journal->desktopInPlace, c.desktopInPlace) << c.text;
    }
}

// A read-only journal makes replacement fail. The write must raise, keep the old journal readable
// and remove its temporary file.
TEST(HiddenWindowsJournal, AJournalThatCannotBeReplacedRaisesAndStaysAsItWas) {
    TempFolder root;
    DesktopModel model;
    model.RecordLeftDesktop(1, {{FakeHandle(1), 1, L"Kept"}});
    WriteHiddenWindowsJournal(root.Path(), model, 0, 0);
    const std::wstring path = HiddenWindowsJournalPath(root.Path());
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));

    model.RecordLeftDesktop(1, {{FakeHandle(2), 1, L"New"}});
    EXPECT_ANY_THROW(WriteHiddenWindowsJournal(root.Path(), model, -1, 0));
    auto journal = ReadHiddenWindowsJournal(root.Path());
    ASSERT_TRUE(journal.has_value());
    ASSERT_EQ(journal->windows.size(), 1u);
    EXPECT_EQ(journal->windows[0].window.caption, L"Kept");
    EXPECT_EQ(FileSizeOf(root.Path() + L"HiddenWindows.tmp"), -1) << "nothing half written is left";
    // Clears the attribute so the journal can be removed below and the temporary folder cleaned
    // up.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Once removed, reading finds no journal.
    RemoveHiddenWindowsJournal(root.Path());
    EXPECT_FALSE(ReadHiddenWindowsJournal(root.Path()).has_value());
}

// Another handle holds the journal open for a short time. The write must wait until it closes and
// then replace the file.
TEST(HiddenWindowsJournal, AnotherProgramReadingItForAMomentDelaysTheNextJournalInsteadOfFailingIt) {
    TempFolder root;
    DesktopModel model;
    model.RecordLeftDesktop(1, {{FakeHandle(1), 1, L"Before"}});
    WriteHiddenWindowsJournal(root.Path(), model, 0, 0);
    {
        FileReadForAMoment reading(HiddenWindowsJournalPath(root.Path()), 200);
        ASSERT_TRUE(reading.Opened());
        model.RecordLeftDesktop(1, {{FakeHandle(2), 1, L"After"}});
        EXPECT_NO_THROW(WriteHiddenWindowsJournal(root.Path(), model, -1, 1)) << "a switch would fail here";
    }
    auto journal = ReadHiddenWindowsJournal(root.Path());
    ASSERT_TRUE(journal.has_value());
    ASSERT_EQ(journal->windows.size(), 1u);
    EXPECT_EQ(journal->windows[0].window.caption, L"After");
    // The desktop in place comes from this second write, which passed 1.
    EXPECT_EQ(journal->desktopInPlace, 1);
    EXPECT_EQ(FileSizeOf(root.Path() + L"HiddenWindows.tmp"), -1);
}

// Fields are tab-separated and lines end in CR LF. Control characters in a caption are written as
// backslash escapes, so a caption never breaks its line.
TEST(HiddenWindowsJournal, OneLinePerWindowWhateverTheCaption) {
    DesktopModel model;
    model.RecordLeftDesktop(1, {{FakeHandle(0xAB), 5, L"a\r\nb\tc"}});
    std::string text = FormatHiddenWindowsJournal(model, 0, 0);
    // The window line reads desktop 1, slot 0, handle 0xAB as "ab", process 5, then the escaped
    // caption.
    EXPECT_EQ(text, "Hexaplane hidden windows 1\r\nshown\t0\r\ndesktop\t0\r\nwindow\t1\t0\tab\t5\ta\\r\\nb\\tc\r\n");
}

// Text without the header line is no journal at all.
TEST(HiddenWindowsJournal, TextThatIsNoJournalGivesNothing) {
    EXPECT_FALSE(ParseHiddenWindowsJournal("").has_value());
    EXPECT_FALSE(ParseHiddenWindowsJournal("window\t1\t0\tab\t5\tx\r\n").has_value());
    // The first window line has "x" as its desktop and is dropped. The last has no line end and
    // still counts.
    auto damaged = ParseHiddenWindowsJournal("Hexaplane hidden windows 1\r\nwindow\tx\t0\tab\t5\tx\r\nwindow\t1\t0\tab\t5\tok");
    ASSERT_TRUE(damaged.has_value());
    ASSERT_EQ(damaged->windows.size(), 1u) << "a damaged line is skipped, a cut-off last line still counts";
    EXPECT_EQ(damaged->windows[0].window.caption, L"ok");
}

// A second write replaces the file as a whole, so only Third remains and no temporary file is
// left.
TEST(HiddenWindowsJournal, IsReplacedAsAWholeInTheStoreRoot) {
    TempFolder root;
    DesktopModel model;
    model.RecordLeftDesktop(1, {{FakeHandle(1), 1, L"First"}, {FakeHandle(2), 1, L"Second"}});
    WriteHiddenWindowsJournal(root.Path(), model, 0, 0);
    model.RecordLeftDesktop(1, {{FakeHandle(3), 1, L"Third"}});
    WriteHiddenWindowsJournal(root.Path(), model, 0, 0);

    auto journal = ReadHiddenWindowsJournal(root.Path());
    ASSERT_TRUE(journal.has_value());
    ASSERT_EQ(journal->windows.size(), 1u);
    EXPECT_EQ(journal->windows[0].window.caption, L"Third");
    EXPECT_EQ(FileSizeOf(root.Path() + L"HiddenWindows.tmp"), -1);
}

}  // namespace
