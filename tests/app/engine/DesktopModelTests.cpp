/*
 * Tests the per-desktop window table and the filter that picks which top-level windows a switch
 * hides, using made-up handles that are only compared, never used as real windows. The model's
 * rows are indexed by desktop, each holding recorded windows by slot, and one pin list sits beside
 * them. The tests check that a record replaces its row and that numbers past the table limits
 * raise error 9 and change nothing. They also check that memory follows the windows actually
 * recorded and that a window lives in at most one row or the pin list. ChooseWindowsToHide is fed
 * synthetic style bits and must skip the main form, pinned windows and anything past the last
 * slot.
 */
#include "AppError.h"
#include "DesktopModel.h"
#include "TaskWindows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Any distinct integer gives a distinct handle, so tests can trace which window ended where by
// number alone.
HWND FakeHandle(uintptr_t n) { return reinterpret_cast<HWND>(n); }

// Builds count records with consecutive handles from firstHandle, process id 100 and a caption
// naming the handle. For example, Windows(2, 40) gives handles 40 and 41 captioned "Window 40" and
// "Window 41".
std::vector<RecordedWindow> Windows(int count, int firstHandle = 1) {
    std::vector<RecordedWindow> windows;
    for (int i = 0; i < count; ++i)
        windows.push_back({FakeHandle(firstHandle + i), 100, L"Window " + std::to_wstring(firstHandle + i)});
    return windows;
}

// Returns the AppError number the action raised, or 0 when it returned normally. Any other
// exception type passes through to the test.
long ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppError& e) {
        return e.Number();
    }
    return 0;
}

// A fresh model has both desktop numbers at 0 and no windows at either end of the 0 to 1023 range.
TEST(DesktopModel, StartsEmpty) {
    DesktopModel model;
    EXPECT_EQ(model.currentDesktop, 0);
    EXPECT_EQ(model.previousDesktop, 0);
    EXPECT_EQ(model.windowCount(0), 0);
    EXPECT_EQ(model.windowCount(1023), 0);
    EXPECT_TRUE(model.Recorded(512).empty());
}

// Recording a desktop again replaces its row instead of appending: five windows, then two, leaves
// two. A neighbouring desktop stays empty.
TEST(DesktopModel, LeavingADesktopReplacesWhatItHeld) {
    DesktopModel model;
    model.RecordLeftDesktop(3, Windows(5));
    EXPECT_EQ(model.windowCount(3), 5);
    EXPECT_EQ(model.Recorded(3)[4].hwnd, FakeHandle(5));
    EXPECT_EQ(model.Recorded(3)[0].caption, L"Window 1");

    model.RecordLeftDesktop(3, Windows(2, 40));
    EXPECT_EQ(model.windowCount(3), 2);
    EXPECT_EQ(model.Recorded(3)[0].hwnd, FakeHandle(40));
    EXPECT_EQ(model.Recorded(3)[1].caption, L"Window 41");
    EXPECT_EQ(model.windowCount(2), 0);
}

// Each call steps one past a table edge: desktops run 0 to 1023 and a row holds at most 1024
// windows.
TEST(DesktopModel, NumbersOutsideTheTablesRaiseSubscriptOutOfRange) {
    DesktopModel model;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"desktop -1", [&] { model.windowCount(-1); }},
        {"desktop 1024", [&] { model.windowCount(1024); }},
        {"recorded desktop -1", [&] { model.Recorded(-1); }},
        {"recorded desktop 1024", [&] { model.Recorded(1024); }},
        {"record desktop -1", [&] { model.RecordLeftDesktop(-1, Windows(1)); }},
        {"record desktop 1024", [&] { model.RecordLeftDesktop(1024, Windows(1)); }},
        {"1025 windows", [&] { model.RecordLeftDesktop(0, Windows(1025)); }},
    };
    // The case name is streamed so a failing expectation says which edge it was.
    for (const auto& [name, action] : cases) EXPECT_EQ(ErrorOf(action), 9) << name;
    // The 1025-window record targeted desktop 0, so an empty desktop 0 shows the refusal wrote
    // nothing partial.
    EXPECT_EQ(model.windowCount(0), 0) << "a refused record changes nothing";
}

TEST(DesktopModel, OnlyRecordedWindowsCostMemory) {
    DesktopModel idle;
    EXPECT_LT(idle.MemoryInUse(), 1024u);

    DesktopModel busy;
    // Desktop 1023 is the last valid one, so this records 10 windows on each of 1024 desktops,
    // 10240 in all.
    for (int desktop = 0; desktop < kDesktopLimit; ++desktop) busy.RecordLeftDesktop(desktop, Windows(10));
    EXPECT_EQ(busy.windowCount(1023), 10);
    // 10240 windows with their captions: well under a megabyte, far from a full 1024 x 1024 table.
    EXPECT_LT(busy.MemoryInUse(), 1024u * 1024u);
    // The lower bound proves the recorded windows are counted at all, not just the empty table.
    EXPECT_GT(busy.MemoryInUse(), 10240u * sizeof(RecordedWindow));

    // Forgetting every window must give the memory back, down to the idle size.
    busy.ForgetAllWindows();
    EXPECT_LT(busy.MemoryInUse(), 1024u);
}

// Every window built here belongs to process 7, which the test reads back from the chosen record.
TopLevelWindow Top(uintptr_t handle, LONG_PTR style, const std::wstring& title) {
    return {FakeHandle(handle), style, 7, title};
}

// Only windows 1, 6 and 7 pass: each is visible, titled, bordered or captioned, and not handle 5.
TEST(ChooseWindowsToHide, OnlyTitledVisibleBorderedWindowsOtherThanTheMainForm) {
    const LONG_PTR overlapped = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    const std::vector<TopLevelWindow> windows = {
        Top(1, overlapped, L"Editor"),
        Top(2, overlapped, L""),                                  // untitled
        Top(3, WS_POPUP | WS_VISIBLE, L"Popup"),                  // no border
        Top(4, WS_OVERLAPPEDWINDOW, L"Hidden"),                   // not visible
        Top(5, overlapped, L"Main form"),                         // the program's own window
        Top(6, WS_POPUP | WS_BORDER | WS_VISIBLE, L"Bordered"),   // a border is enough
        Top(7, WS_CAPTION | WS_VISIBLE, L"Caption"),            // a caption has a border
    };
    // Handle 5 is passed as the main form, and the empty list means nothing is pinned.
    std::vector<RecordedWindow> chosen = ChooseWindowsToHide(windows, FakeHandle(5), {});
    std::vector<HWND> handles;
    for (const auto& window : chosen) handles.push_back(window.hwnd);
    // The chosen windows keep the order they were enumerated in.
    EXPECT_EQ(handles, (std::vector<HWND>{FakeHandle(1), FakeHandle(6), FakeHandle(7)}));
    EXPECT_EQ(chosen[0].caption, L"Editor");
    EXPECT_EQ(chosen[0].processId, 7u);
}

// Adding a window to a desktop removes it from any other row and from the pin list. Pinning
// removes it from every row.
TEST(DesktopModel, AWindowIsOnOneDesktopOrPinnedNeverBoth) {
    DesktopModel model;
    model.RecordLeftDesktop(1, {{FakeHandle(1), 10, L"Mail"}, {FakeHandle(2), 10, L"Notes"}});
    model.AddToDesktop(3, {FakeHandle(1), 10, L"Mail"});
    // The messages count desktops from one, so index 1 is desktop 2 and index 3 is desktop 4.
    EXPECT_EQ(model.windowCount(1), 1) << "sent to desktop 4, it left desktop 2";
    ASSERT_EQ(model.windowCount(3), 1);
    model.Pin({FakeHandle(1), 10, L"Mail"});
    EXPECT_EQ(model.windowCount(3), 0) << "pinned, it is no desktop's window";
    EXPECT_TRUE(model.IsPinned(FakeHandle(1), 10));
    // A pin is matched on both handle and process id.
    EXPECT_FALSE(model.IsPinned(FakeHandle(1), 11)) << "the same handle of another process is another window";
    model.AddToDesktop(2, {FakeHandle(1), 10, L"Mail"});
    EXPECT_FALSE(model.IsPinned(FakeHandle(1), 10)) << "sent away, it loses its pin";
    EXPECT_EQ(model.Recorded(2).back().caption, L"Mail");

    std::vector<RecordedWindow> full;
    // Fills desktop 5 to kWindowSlotLimit so no slot is left for another window.
    for (int slot = 0; slot < kWindowSlotLimit; ++slot) full.push_back({FakeHandle(100 + slot), 1, L"w"});
    model.RecordLeftDesktop(5, full);
    // The refused move must not take Notes off desktop 1 either.
    EXPECT_THROW(model.AddToDesktop(5, {FakeHandle(2), 10, L"Notes"}), AppError);
    EXPECT_EQ(model.windowCount(1), 1) << "a full row changes nothing";

    // Clock is pinned and Notes is not, with no main form given, so only Notes is hidden.
    std::vector<TopLevelWindow> windows = {{FakeHandle(2), kTaskWindowStyle, 10, L"Notes"},
                                           {FakeHandle(3), kTaskWindowStyle, 10, L"Clock"}};
    model.Pin({FakeHandle(3), 10, L"Clock"});
    std::vector<RecordedWindow> chosen = ChooseWindowsToHide(windows, nullptr, model.Pinned());
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].hwnd, FakeHandle(2)) << "a switch leaves the pinned window on screen";
}

// With 1030 candidates, the first 1024 in enumeration order are chosen, exactly what one row can
// hold.
TEST(ChooseWindowsToHide, WindowsPastTheLastSlotStayVisible) {
    std::vector<TopLevelWindow> windows;
    for (uintptr_t i = 1; i <= 1030; ++i) windows.push_back(Top(i, WS_OVERLAPPEDWINDOW | WS_VISIBLE, L"W"));
    std::vector<RecordedWindow> chosen = ChooseWindowsToHide(windows, nullptr, {});
    ASSERT_EQ(chosen.size(), 1024u);
    EXPECT_EQ(chosen.front().hwnd, FakeHandle(1));
    EXPECT_EQ(chosen.back().hwnd, FakeHandle(1024));

    DesktopModel model;
    model.RecordLeftDesktop(0, chosen);  // every chosen window fits the table
    EXPECT_EQ(model.windowCount(0), 1024);
}

}  // namespace
