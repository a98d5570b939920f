/*
 * Tests for IconMirror, a list of icon entries. It finds entries by key and by whole text ignoring
 * case, starting from a given index. It keeps entries in the order they were added until sorting
 * is switched on, and from then on it keeps them sorted by text ignoring case. When a report list
 * view is attached, the mirror fills its nine columns, clears the view's own sort styles, and
 * keeps its rows in step with every later Add, Modify, Remove and Clear.
 */
#include "IconMirror.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

namespace {

// The tag copies the text, and every other field keeps its default.
IconEntry Entry(const std::wstring& key, const std::wstring& text) {
    IconEntry entry;
    entry.key = key;
    entry.text = text;
    entry.tag = text;
    return entry;
}

// Reads one cell through LVM_GETITEMTEXTW into a zeroed 256-character buffer, so a failed read
// gives an empty string and longer texts come back cut.
std::wstring CellText(HWND view, int row, int column) {
    wchar_t buffer[256] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 256;
    SendMessageW(view, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

struct ListViewWindow {
    // Members are initialised in declaration order, so the parent exists before the view that
    // needs it. The view starts with LVS_SORTASCENDING so the test can see AttachView remove it.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT | LVS_SORTASCENDING, 0, 0, 400, 300,
                                parent, nullptr, nullptr, nullptr);
    // Destroying the parent also destroys its child view.
    ~ListViewWindow() { DestroyWindow(parent); }
};

// One header per column. The test reads column 0 for the text, 1 for the mode, 6 for the current
// position and 8 for the real name.
IconMirror::ColumnHeaders Headers() {
    return {L"Icon Beschriftung", L"Mode", L"fColor", L"bColor", L"Display", L"IconIndex", L"CurrentXY", L"RestoreXY",
            L"RealName"};
}

}  // namespace

TEST(IconMirror, FindsEntriesByKeyAndByTextIgnoringCaseFromAStart) {
    IconMirror mirror;
    mirror.Add(Entry(L"i0", L"Copy.txt"));
    mirror.Add(Entry(L"i1", L"Other.txt"));
    mirror.Add(Entry(L"i2", L"copy.TXT"));
    EXPECT_EQ(mirror.FindKey(L"i1"), 1u);
    EXPECT_FALSE(mirror.FindKey(L"i3"));
    // Whole text only: "COPY.txt" matches "Copy.txt" at 0, and below, "copy" as a mere prefix
    // matches nothing.
    EXPECT_EQ(mirror.FindText(L"COPY.txt"), 0u);
    // Starting at 1 skips entry 0 and finds "copy.TXT" at 2, while a start of 3 lies past the last
    // entry.
    EXPECT_EQ(mirror.FindText(L"copy.txt", 1), 2u);
    EXPECT_FALSE(mirror.FindText(L"copy.txt", 3));
    EXPECT_FALSE(mirror.FindText(L"copy"));
}

TEST(IconMirror, KeepsAddingOrderUntilSortedThenSortsByText) {
    IconMirror mirror;
    mirror.Add(Entry(L"i0", L"b"));
    mirror.Add(Entry(L"i1", L"C"));
    mirror.Add(Entry(L"i2", L"a"));
    EXPECT_EQ(mirror.At(0).key, L"i0");
    mirror.SetSorted(true);
    EXPECT_EQ(mirror.At(0).text, L"a");
    EXPECT_EQ(mirror.At(1).text, L"b");
    EXPECT_EQ(mirror.At(2).text, L"C");
    // Once sorted, Add inserts in place and returns the new index: a, b, B2, C puts "B2" at 2.
    EXPECT_EQ(mirror.Add(Entry(L"i3", L"B2")), 2u);
    // Removing "a" leaves b, B2, C.
    mirror.Remove(0);
    EXPECT_EQ(mirror.Count(), 3u);
    EXPECT_EQ(mirror.At(0).text, L"b");
}

TEST(IconMirror, ShowsItsEntriesInTheNineColumnsOfAnAttachedListView) {
    ListViewWindow window;
    IconMirror mirror;
    mirror.Add(Entry(L"i0", L"first"));
    mirror.AttachView(window.view, Headers());
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(window.view)), 9);
    // Both sort bits must be clear, or the view would reorder rows away from the mirror's indices.
    EXPECT_EQ(GetWindowLongPtrW(window.view, GWL_STYLE) & (LVS_SORTASCENDING | LVS_SORTDESCENDING), 0);

    mirror.Add(Entry(L"i1", L"second"));
    mirror.Modify(1, [](IconEntry& entry) {
        entry.mode = L"4";
        entry.currentXY = L"10;20";
        entry.realName = L"second.txt";
    });
    ASSERT_EQ(ListView_GetItemCount(window.view), 2);
    EXPECT_EQ(CellText(window.view, 0, 0), L"first");
    EXPECT_EQ(CellText(window.view, 1, 0), L"second");
    EXPECT_EQ(CellText(window.view, 1, 1), L"4");
    EXPECT_EQ(CellText(window.view, 1, 6), L"10;20");
    EXPECT_EQ(CellText(window.view, 1, 8), L"second.txt");

    mirror.Remove(0);
    ASSERT_EQ(ListView_GetItemCount(window.view), 1);
    EXPECT_EQ(CellText(window.view, 0, 0), L"second");
    // No selected row gives an empty result, and a selection made directly on the view is read
    // back as its index.
    EXPECT_FALSE(mirror.Selected());
    ListView_SetItemState(window.view, 0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(mirror.Selected(), 0u);
    mirror.Clear();
    EXPECT_EQ(ListView_GetItemCount(window.view), 0);
}
