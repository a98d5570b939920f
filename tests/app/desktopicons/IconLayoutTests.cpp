// Layouts across two processes: the icons belong to the Explorer stand-in, the mirror and
// the layout files to this process.
#include "DesktopIconItems.h"
#include "DesktopWindows.h"
#include "IconIdentity.h"
#include "IconLayouts.h"
#include "IconTestSupport.h"
#include "StandInDesktop.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <algorithm>

namespace {

// What a switch does on entering a desktop: a full read, then that desktop's layout.
void EnterDesktop(IconMirror& mirror, int16_t desktop) {
    LocateDesktopWindows();
    ReadAllIconsInto(mirror);
    RestoreIconLayout(mirror, desktop);
}

// Keeps only the low byte of each character. This is used on identities, which are decimal digits
// and a minus sign.
std::string Ansi(const std::wstring& text) {
    std::string ansi;
    for (wchar_t c : text) ansi += static_cast<char>(c);
    return ansi;
}

// The identity as it appears in a Settings record of a raw layout file.
std::string Id(const std::wstring& caption) { return Ansi(IconIdentity(caption)); }

::testing::AssertionResult IconAt(const StandInDesktop& desktop, int index, int x, int y) {
    // Returns an AssertionResult so that EXPECT_TRUE prints the icon's actual position when it is
    // wrong.
    POINT at = desktop.Position(index);
    if (SamePoint(at, Pt(x, y))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "icon " << index << " is at " << at.x << ";" << at.y << ", not " << x
                                         << ";" << y;
}

}  // namespace

// After a plain read, an entry's key is "i" followed by its list index and its text holds the
// caption's identity. Tag, tooltip and realName hold the caption, currentXY is "x;y", and
// restoreXY stays empty until a layout is saved or restored.
TEST(DesktopIconRead, FillsTheMirrorWithIdentitiesCaptionsImagesAndPositions) {
    IconPlaces places;
    StandInDesktop desktop({L"item:Alpha.txt@100,120", L"item:Beta.lnk@300,40"});
    ASSERT_TRUE(desktop.Started());
    IconMirror mirror;
    LocateDesktopWindows();
    EXPECT_EQ(TheDesktopViewWindows().desktopListView, desktop.ListView());
    EXPECT_EQ(TheDesktopViewWindows().desktopView, desktop.View());
    ReadAllIconsInto(mirror);
    ASSERT_EQ(mirror.Count(), 2u);
    const IconEntry& beta = mirror.At(1);
    EXPECT_EQ(beta.key, L"i1");
    EXPECT_EQ(beta.text, IconIdentity(L"Beta.lnk"));
    EXPECT_EQ(beta.tag, L"Beta.lnk");
    EXPECT_EQ(beta.tooltip, L"Beta.lnk");
    EXPECT_EQ(beta.realName, L"Beta.lnk");
    EXPECT_EQ(beta.iconIndex, L"20");
    EXPECT_EQ(beta.currentXY, L"300;40");
    EXPECT_EQ(mirror.At(0).currentXY, L"100;120");
    EXPECT_EQ(beta.restoreXY, L"");
}

TEST(DesktopIconRead, WithoutDesktopWindowsNothingChanges) {
    IconPlaces places;
    IconMirror mirror;
    IconEntry kept;
    kept.key = L"i0";
    kept.text = L"kept";
    kept.restoreXY = L"5;5";
    mirror.Add(kept);
    LocateDesktopWindows();
    EXPECT_EQ(DesktopIconCount(), 0);
    ReadAllIconsInto(mirror);
    ASSERT_EQ(mirror.Count(), 1u);
    EXPECT_EQ(mirror.At(0).text, L"kept");
    ApplyIconPositions(mirror, true);
    EXPECT_EQ(mirror.At(0).restoreXY, L"5;5");
}

// The existing file holds five records in each section. Saving three icons must also delete the
// keys for records 4 and 5, so that each section ends with exactly three records.
TEST(IconLayoutSave, ThreeIconsGiveThreeRecordsAndALongerFileLosesItsExtraKeys) {
    IconPlaces places;
    const std::wstring file = places.LayoutFile(2);
    std::string previous = "[Settings]\r\n";
    for (int k = 1; k <= 5; ++k) previous += "Icon" + std::to_string(k) + "=1;0;0;0;3\r\nIconCaption" + std::to_string(k) + "=old\r\n";
    previous += "[Positions]\r\n";
    for (int k = 1; k <= 5; ++k) previous += "Icon" + std::to_string(k) + "=1;1\r\n";
    WriteRawFile(file, previous);

    StandInDesktop desktop({L"item:One.txt@20,30", L"item:Two.txt@220,30", L"item:Three.txt@420,130"});
    ASSERT_TRUE(desktop.Started());
    IconMirror mirror;
    EnterDesktop(mirror, 7);  // no layout file: the entries take their captions
    desktop.Move(1, Pt(250, 260));
    SaveIconLayout(mirror, 2);

    EXPECT_EQ(LayoutKeys(file, L"Settings"),
              (std::vector<std::wstring>{L"Icon1", L"IconCaption1", L"Icon2", L"IconCaption2", L"Icon3", L"IconCaption3"}));
    EXPECT_EQ(LayoutKeys(file, L"Positions"), (std::vector<std::wstring>{L"Icon1", L"Icon2", L"Icon3"}));
    // A Settings record is identity;mode;fColor;bColor;caption state. The restore cases show this
    // order: ";1;2;3;-1" gives mode 1, fColor 2, bColor 3 and an emptied tag.
    EXPECT_EQ(LayoutValue(file, L"Settings", L"Icon1"), IconIdentity(L"One.txt") + L";0;0;0;0");
    EXPECT_EQ(LayoutValue(file, L"Settings", L"IconCaption3"), L"Three.txt");
    EXPECT_EQ(LayoutValue(file, L"Positions", L"Icon1"), L"20;30");
    EXPECT_EQ(LayoutValue(file, L"Positions", L"Icon2"), L"250;260");
    EXPECT_EQ(LayoutValue(file, L"Positions", L"Icon3"), L"420;130");
    EXPECT_EQ(mirror.At(1).restoreXY, L"250;260");
}

// With no entries nothing is written or deleted, so the earlier record survives.
TEST(IconLayoutSave, AnEmptyMirrorLeavesTheFileAsItWas) {
    IconPlaces places;
    const std::wstring file = places.LayoutFile(1);
    WriteRawFile(file, "[Settings]\r\nIcon1=5;0;0;0;0\r\n");
    IconMirror mirror;
    SaveIconLayout(mirror, 1);
    EXPECT_EQ(LayoutValue(file, L"Settings", L"Icon1"), L"5;0;0;0;0");
}

// The layout is saved while the icons are at their start places, then two icons are moved.
// Re-entering desktop 3 moves them back, sets each entry's text to its caption, and sets the mode
// from the record.
TEST(IconLayoutRestore, PutsTheIconsBackWhereTheyWereWhenTheDesktopWasLeft) {
    IconPlaces places;
    StandInDesktop desktop({L"item:One.txt@20,30", L"item:Two.txt@220,30", L"item:Three.txt@420,130"});
    ASSERT_TRUE(desktop.Started());
    IconMirror mirror;
    EnterDesktop(mirror, 7);
    SaveIconLayout(mirror, 3);
    desktop.Move(0, Pt(500, 400));
    desktop.Move(2, Pt(10, 400));

    EnterDesktop(mirror, 3);
    EXPECT_TRUE(IconAt(desktop, 0, 20, 30));
    EXPECT_TRUE(IconAt(desktop, 1, 220, 30));
    EXPECT_TRUE(IconAt(desktop, 2, 420, 130));
    EXPECT_EQ(mirror.At(0).text, L"One.txt");
    EXPECT_EQ(mirror.At(0).mode, L"0");
}

namespace {

// A layout file of desktop 1 restored onto the icons of a stand-in desktop: where every
// icon stands afterwards and what the mirror entries took from their records.
struct EntryExpectation {
    size_t index;
    // A pointer to a std::wstring member of IconEntry, so one loop can check any string field.
    // fieldName names that field in the failure message.
    std::wstring IconEntry::*field;
    const char* fieldName;
    std::wstring value;
};

// Each helper builds an expectation on one field of the entry at the given mirror index.
EntryExpectation Mode(size_t index, std::wstring value) { return {index, &IconEntry::mode, "mode", std::move(value)}; }
EntryExpectation Tag(size_t index, std::wstring value) { return {index, &IconEntry::tag, "tag", std::move(value)}; }
EntryExpectation Text(size_t index, std::wstring value) { return {index, &IconEntry::text, "text", std::move(value)}; }
EntryExpectation FColor(size_t index, std::wstring value) {
    return {index, &IconEntry::fColor, "fColor", std::move(value)};
}
EntryExpectation BColor(size_t index, std::wstring value) {
    return {index, &IconEntry::bColor, "bColor", std::move(value)};
}

struct RestoreCase {
    const char* name;
    std::string layout;
    std::vector<std::wstring> desktop;  // the stand-in's arguments
    std::vector<POINT> positions;       // of every icon after the restore
    std::vector<EntryExpectation> entries;
};

// Lets gtest report a failing parameter by its case name.
void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

std::vector<RestoreCase> RestoreCases() {
    // A 600-character saved caption. The restore keeps only 274 characters of it, the same cap
    // that ReadWriteINI reads have (see its tests).
    const std::string overlong(600, 'L');
    // Case 1: the Gone.txt record matches no icon, so Alpha keeps its place and an empty mode, and
    // Beta takes record 2. Case 2: two Copy.txt icons take records 1 and 2 in mirror order, and
    // Other.txt stays put. Case 5: a record with just the identity gives mode 0, "abc" reads as
    // mode 0, and a one-number or huge position leaves the icon in place. "zz" keeps the tag, and
    // a caption state of 3 still reads the capped long caption.
    return {
        {"ARecordWhoseCaptionIsGoneIsSkippedAndLaterRecordsApply",
         "[Settings]\r\nIcon1=" + Id(L"Gone.txt") + ";0;0;0;0\r\nIcon2=" + Id(L"Beta.txt") +
             ";0;0;0;0\r\n[Positions]\r\nIcon1=5;5\r\nIcon2=300;200\r\n",
         {L"item:Alpha.txt@40,40", L"item:Beta.txt@140,40"},
         {Pt(40, 40), Pt(300, 200)},
         {Mode(0, L""), Text(0, L"Alpha.txt"), Mode(1, L"0")}},
        {"TwoIconsWithTheSameCaptionTakeTheRecordsInMirrorOrder",
         "[Settings]\r\nIcon1=" + Id(L"Copy.txt") + ";1;0;0;0\r\nIcon2=" + Id(L"Copy.txt") +
             ";2;0;0;0\r\n[Positions]\r\nIcon1=400;300\r\nIcon2=500;310\r\n",
         {L"item:Copy.txt@10,10", L"item:Other.txt@110,10", L"item:Copy.txt@210,10"},
         {Pt(400, 300), Pt(110, 10), Pt(500, 310)},
         {Mode(0, L"1"), Mode(2, L"2")}},
        {"AutoArrangeIsSwitchedOffBeforeThePositionsAreApplied",
         "[Settings]\r\nIcon1=" + Id(L"Alpha.txt") + ";0;0;0;0\r\nIcon2=" + Id(L"Beta.txt") +
             ";0;0;0;0\r\n[Positions]\r\nIcon1=333;222\r\nIcon2=444;111\r\n",
         {L"autoarrange", L"item:Alpha.txt", L"item:Beta.txt"},
         {Pt(333, 222), Pt(444, 111)},
         {}},
        // Caption state -1 empties the tag, 0 keeps the caption, a length reads the saved
        // caption; records without a position leave their icons where they are.
        {"CaptionStateMinusOneEmptiesTheTagZeroKeepsItAndALengthReadsTheSavedCaption",
         "[Settings]\r\nIcon1=" + Id(L"A.txt") + ";1;2;3;-1\r\nIconCaption1=ignored\r\n" + "Icon2=" + Id(L"B.txt") +
             ";0;0;0;0\r\nIconCaption2=ignored too\r\n" + "Icon3=" + Id(L"C.txt") +
             ";0;0;0;5\r\nIconCaption3=Saved\r\n",
         {L"item:A.txt@10,10", L"item:B.txt@110,10", L"item:C.txt@210,10"},
         {Pt(10, 10), Pt(110, 10), Pt(210, 10)},
         {Tag(0, L""), Text(0, L"A.txt"), Mode(0, L"1"), FColor(0, L"2"), BColor(0, L"3"), Tag(1, L"B.txt"),
          Tag(2, L"Saved")}},
        {"MalformedRecordsRestoreWhatTheyCan",
         "[Settings]\r\n"
         "this line has no equals sign\r\n"
         "Icon1=garbage without separators\r\n"
         "Icon2=" + Id(L"A.txt") + "\r\n"
         "Icon3=" + Id(L"B.txt") + ";abc;;\r\n"
         "Icon4=" + Id(L"C.txt") + ";7;8;9;3\r\nIconCaption4=" + overlong + "\r\n"
         "Icon5=" + Id(L"D.txt") + ";1;1;1;zz\r\n"
         "[Positions]\r\n"
         "Icon2=x;y\r\n"
         "Icon3=120;130\r\n"
         "Icon4=140\r\n"
         "Icon5=99999999999999;5\r\n",
         {L"item:A.txt@10,10", L"item:B.txt@110,10", L"item:C.txt@210,10", L"item:D.txt@310,10"},
         {Pt(10, 10), Pt(120, 130), Pt(210, 10), Pt(310, 10)},
         {Mode(0, L"0"), Tag(0, L"A.txt"), Mode(1, L"0"), Mode(2, L"7"), Tag(2, std::wstring(274, L'L')),
          Mode(3, L"1"), Tag(3, L"D.txt")}},
    };
}

class IconLayoutRestoreFromFile : public testing::TestWithParam<RestoreCase> {};

TEST_P(IconLayoutRestoreFromFile, PlacesTheIconsAndFillsTheEntries) {
    const RestoreCase& c = GetParam();
    IconPlaces places;
    WriteRawFile(places.LayoutFile(1), c.layout);
    StandInDesktop desktop(c.desktop);
    ASSERT_TRUE(desktop.Started());
    const bool autoArrange = std::find(c.desktop.begin(), c.desktop.end(), L"autoarrange") != c.desktop.end();
    if (autoArrange) {
        ASSERT_NE(desktop.ListViewStyle() & LVS_AUTOARRANGE, 0);
    }

    IconMirror mirror;
    EnterDesktop(mirror, 1);
    if (autoArrange) {
        // Zero moves before the style was cleared shows that auto-arrange was switched off before
        // any position was applied. Left on, the list view would arrange the icons itself.
        EXPECT_EQ(desktop.MovesBeforeArrangeOff(), 0);
        EXPECT_EQ(desktop.ListViewStyle() & LVS_AUTOARRANGE, 0);
    }
    for (size_t i = 0; i < c.positions.size(); ++i)
        EXPECT_TRUE(IconAt(desktop, static_cast<int>(i), c.positions[i].x, c.positions[i].y));
    for (const EntryExpectation& e : c.entries) {
        // Stops the case before indexing past the mirror when an expected entry is missing.
        ASSERT_LT(e.index, mirror.Count());
        EXPECT_EQ(mirror.At(e.index).*e.field, e.value) << "entry " << e.index << " " << e.fieldName;
    }
}

// gtest uses the returned name as part of the test name, so every case name must consist only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(IconLayoutRestore, IconLayoutRestoreFromFile, testing::ValuesIn(RestoreCases()),
                         [](const testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

}  // namespace
