/*
 * Drives desktop switching end to end against real windows of a helper process, real files in test
 * folders and the system's wallpaper and display settings. Every test uses the SwitchDesktopTest
 * fixture, so it gets its EngineTestPlaces and holds a SystemBackgroundGuard for its whole run. A
 * test calls SwitchWithoutFrontEnd, SwitchDesktopAtStart or SwitchDesktop, then checks the shared
 * model from TheDesktopModel, the hidden-windows journal and left-behind list under the store
 * root, recorded message boxes, and file sizes in the desktop and store folders. Desktop numbers
 * given to the engine start at 0, while box texts and test names count from 1, so engine desktop 1
 * is "Desktop 2".
 */
#include "Background.h"
#include "DesktopModel.h"
#include "DisplayMode.h"
#include "EngineTestPlaces.h"
#include "FileRoutines.h"
#include "HiddenWindowsJournal.h"
#include "LeftBehindFiles.h"
#include "MessageBoxRecorder.h"
#include "ScopedHandle.h"
#include "SwitchWithoutFrontEnd.h"
#include "WindowOwnerProcess.h"
#include "WindowStandIns.h"

#include "PumpUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// True when the model's record for that desktop holds this handle; process id and caption are not
// compared.
bool IsRecorded(int desktop, HWND hwnd) {
    const auto& windows = TheDesktopModel().Recorded(desktop);
    return std::any_of(windows.begin(), windows.end(), [hwnd](const RecordedWindow& w) { return w.hwnd == hwnd; });
}

// Reads one mode of the primary display, here ENUM_CURRENT_SETTINGS or ENUM_REGISTRY_SETTINGS.
// dmSize must be set before the call. The result of EnumDisplaySettingsW is not checked, so a
// failed read returns the zeroed mode and prints as 0x0x0.
DEVMODEW DisplayMode(DWORD which) {
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsW(nullptr, which, &mode);
    return mode;
}

// Width, height and bits per pixel as one text, such as 1920x1080x32, so two modes compare in one
// EXPECT and print readably when they differ.
std::wstring ModeText(const DEVMODEW& mode) {
    return std::to_wstring(mode.dmPelsWidth) + L"x" + std::to_wstring(mode.dmPelsHeight) + L"x" +
           std::to_wstring(mode.dmBitsPerPel);
}

// Carries the process to match into the EnumWindows callback and collects its matching windows
// there.
struct WindowsOfProcess {
    DWORD processId;
    std::vector<HWND> windows;
};

// param is the WindowsOfProcess passed by FrontToBackOf. Hidden windows are skipped, so a window
// hidden by a switch is absent from the list. Returning TRUE keeps the enumeration going over
// every top-level window.
BOOL CALLBACK CollectShownWindowOf(HWND hwnd, LPARAM param) {
    auto& collected = *reinterpret_cast<WindowsOfProcess*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == collected.processId && IsWindowVisible(hwnd)) collected.windows.push_back(hwnd);
    return TRUE;
}

// Waits until the owner's thread has handled what the system has for its windows (as
// its windows came up, it was told which of them is active).
void UntilOwnerIdle(const WindowOwnerProcess& owner) {
    // SendMessageTimeoutW returns only once the thread of window 1 has processed the WM_NULL or
    // 10000 ms have passed. Neither the return value nor the result is checked, so a hung owner
    // makes this wait at most 20 seconds and then go on silently.
    for (int pass = 0; pass < 2; ++pass) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(owner.Window(1), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
    }
}

// The shown windows of a process front to back, as the user sees them stacked (EnumWindows
// lists them in that order, in one go).
std::vector<HWND> FrontToBackOf(DWORD processId) {
    // Only visible windows are collected, so an empty result means every shown window of the
    // process has been hidden.
    WindowsOfProcess collected{processId, {}};
    EnumWindows(CollectShownWindowOf, reinterpret_cast<LPARAM>(&collected));
    return collected.windows;
}

class SwitchDesktopTest : public testing::Test {
protected:
    EngineTestPlaces places;
    SystemBackgroundGuard background;

    // The name is appended to Path() as it stands, with no separator added.
    std::wstring DesktopFile(const std::wstring& name) const { return places.Desktop().Path() + name; }
};

TEST_F(SwitchDesktopTest, HidesAndRecordsOnlyTitledBorderedWindows) {
    // Window 2 has no title and window 3 no border; only windows 1 and 4 must be hidden and
    // recorded for desktop 1.
    WindowOwnerProcess owner({L"titled:Letter", L"untitled", L"borderless:Clock", L"titled:Sheet"});
    ASSERT_TRUE(owner.Started());
    HWND letter = owner.Window(1), untitled = owner.Window(2), clock = owner.Window(3), sheet = owner.Window(4);

    // Leaves engine desktop 1 for desktop 2; 0 is the result these tests take as success.
    EXPECT_EQ(SwitchWithoutFrontEnd(1, 2), 0);

    EXPECT_FALSE(IsShown(letter));
    EXPECT_FALSE(IsShown(sheet));
    EXPECT_TRUE(IsShown(untitled)) << "a window without a title stays on every desktop";
    EXPECT_TRUE(IsShown(clock)) << "a window without a border stays on every desktop";

    const DesktopModel& model = TheDesktopModel();
    EXPECT_EQ(model.currentDesktop, 2);
    EXPECT_EQ(model.previousDesktop, 1);
    std::vector<HWND> recorded;
    // The model may hold windows of other processes running on the machine, so only the helper's
    // windows are counted.
    for (const auto& window : model.Recorded(1)) {
        if (window.processId == owner.ProcessId()) recorded.push_back(window.hwnd);
    }
    EXPECT_EQ(recorded.size(), 2u);
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), letter), recorded.end());
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), sheet), recorded.end());

    // The journal names every hidden window with its process and title.
    auto journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->shownDesktop, -1) << "written once, before the windows hid: desktop 2's windows were hidden then";
    EXPECT_EQ(journal->desktopInPlace, 2);
    bool letterJournalled = false;
    for (const auto& entry : journal->windows) {
        if (entry.window.hwnd == letter) {
            // A match needs all three: recorded under desktop 1, the helper's process id and the
            // exact caption.
            letterJournalled = entry.desktop == 1 && entry.window.processId == owner.ProcessId() &&
                               entry.window.caption == L"Letter";
        }
    }
    EXPECT_TRUE(letterJournalled);
    EXPECT_EQ(journal->desktopInPlace, 2) << "desktop 2's files are in place";
}

TEST_F(SwitchDesktopTest, EveryHiddenWindowIsJournalledWithItsWholeTitleHoweverLong) {
    // Titles around the length read in one go (255 characters), and far beyond it.
    std::vector<std::wstring> titles;
    // Each title starts with "W", its length and a space, padded with 'x' by resize; for length 1
    // resize cuts it to "W", and for 256 it is "W256 " followed by 251 x's.
    for (size_t length : {1u, 254u, 255u, 256u, 257u, 1000u}) {
        std::wstring title = L"W" + std::to_wstring(length) + L" ";
        title.resize(length, L'x');
        titles.push_back(title.substr(0, length));
    }
    std::vector<std::wstring> arguments;
    for (const std::wstring& title : titles) arguments.push_back(L"titled:" + title);
    WindowOwnerProcess owner(arguments);
    ASSERT_TRUE(owner.Started());

    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);

    auto journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    ASSERT_TRUE(journal.has_value());
    for (size_t i = 0; i < titles.size(); ++i) {
        // Names the title length in any failure message from this iteration.
        SCOPED_TRACE(titles[i].size());
        // Helper windows are numbered from 1 in argument order, so title i belongs to window i +
        // 1.
        EXPECT_FALSE(IsShown(owner.Window(static_cast<int>(i) + 1)));
        bool journalled = false;
        for (const auto& entry : journal->windows) {
            if (entry.window.hwnd == owner.Window(static_cast<int>(i) + 1))
                journalled = entry.desktop == 1 && entry.window.caption == titles[i];
        }
        EXPECT_TRUE(journalled) << "journalled on desktop 1 with its whole title";
    }
}

TEST_F(SwitchDesktopTest, WithoutAJournalOnTheDiskNoWindowIsHiddenAndTheFailureIsReported) {
    MessageBoxRecorder boxes;
    WindowOwnerProcess owner({L"titled:Letter", L"titled:Sheet"});
    ASSERT_TRUE(owner.Started());
    DesktopModel& model = TheDesktopModel();
    // Switching from 0 to 0 must leave a journal file on disk, or the attribute change below fails
    // the test.
    EXPECT_EQ(SwitchWithoutFrontEnd(0, 0), 0);
    const std::wstring journal = HiddenWindowsJournalPath(places.Locations().storeRoot);
    // A read-only journal cannot be rewritten, so the next switch has to fail before it hides any
    // window.
    ASSERT_TRUE(SetFileAttributesW(journal.c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_NE(SwitchWithoutFrontEnd(0, 1), 0) << "the switch says it failed";
    for (HWND window : owner.Windows()) EXPECT_TRUE(IsShown(window)) << "no window hidden without its journal";
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_NE(boxes.Shown()[0].text.find(L"in procedure switchDesktop of Modul modWindowFunctions"), std::wstring::npos)
        << "the failure is reported";
    // The failed switch still sets the current desktop to 1, as the next check expects, but
    // records nothing for desktop 0.
    EXPECT_EQ(model.windowCount(0), 0) << "desktop 0 keeps no record of windows it did not hide";
    EXPECT_EQ(model.currentDesktop, 1);
    // Clears the read-only flag again; an ASSERT failing above returns before this line and leaves
    // it set.
    SetFileAttributesW(journal.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SwitchDesktopTest, GoingAwayAndBackShowsEachDesktopsOwnWindows) {
    WindowOwnerProcess first({L"titled:One A", L"titled:One B"});
    ASSERT_TRUE(first.Started());

    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    EXPECT_FALSE(IsShown(first.Window(1)));
    EXPECT_FALSE(IsShown(first.Window(2)));

    // Windows that come up while desktop 2 is shown belong to desktop 2 and must hide when it is
    // left.
    WindowOwnerProcess second({L"titled:Two A"});  // opened while desktop 2 is shown
    ASSERT_TRUE(second.Started());
    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
    EXPECT_TRUE(IsShown(first.Window(1)));
    EXPECT_TRUE(IsShown(first.Window(2)));
    EXPECT_FALSE(IsShown(second.Window(1)));
    // Leaving desktop 2 recorded exactly the one window opened there.
    EXPECT_EQ(TheDesktopModel().windowCount(2), 1);

    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    EXPECT_TRUE(IsShown(second.Window(1)));
    EXPECT_FALSE(IsShown(first.Window(1)));

    auto journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    ASSERT_TRUE(journal.has_value());
    size_t onDesktop1 = 0;
    // Both of desktop 1's windows are journalled under desktop 1 when it is left the second time.
    for (const auto& entry : journal->windows) onDesktop1 += entry.desktop == 1 ? 1 : 0;
    EXPECT_EQ(onDesktop1, 2u);
    // Ends on desktop 1 so the helper's windows are shown again.
    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
}

TEST_F(SwitchDesktopTest, AWindowItsProgramShowsWhileItsDesktopIsAwayStaysWithTheDesktopItCameUpOn) {
    WindowOwnerProcess owner({L"titled:Messenger", L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    HWND messenger = owner.Window(1), letter = owner.Window(2);
    // Leaving desktop 0 hides both windows and records them for desktop 0.
    ASSERT_EQ(SwitchWithoutFrontEnd(0, 1), 0);
    // On desktop 2 the messenger's program shows its window again (a new message came),
    // and the user goes on from there to desktop 3 and back to the main desktop.
    ShowWindow(messenger, SW_SHOWNA);
    // ShowWindow on another process's window may take effect later, so the test pumps until it is
    // visible.
    ASSERT_TRUE(PumpUntil([&] { return IsShown(messenger); }));
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    ASSERT_FALSE(IsShown(messenger));
    ASSERT_EQ(SwitchWithoutFrontEnd(2, 0), 0);

    EXPECT_TRUE(IsShown(letter));
    EXPECT_FALSE(IsShown(messenger)) << "the messenger was last on desktop 2 and stays there";
    ASSERT_EQ(SwitchWithoutFrontEnd(0, 1), 0);
    EXPECT_TRUE(IsShown(messenger)) << "desktop 2 shows it";
    EXPECT_FALSE(IsShown(letter));
    // The messenger is shown on desktop 1, so neither desktop 0 nor desktop 2 may still hold a
    // record of it; the message prints the user's desktop number.
    for (int desktop : {0, 2}) {
        for (const RecordedWindow& window : TheDesktopModel().Recorded(desktop))
            EXPECT_NE(window.hwnd, messenger) << "recorded for desktop " << desktop + 1;
    }
}

TEST_F(SwitchDesktopTest, ComingBackToADesktopShowsItsWindowsStackedAsTheyWereLeft) {
    WindowOwnerProcess owner({L"titled:Back", L"titled:Middle", L"titled:Front"});
    ASSERT_TRUE(owner.Started());
    // Lets the owner settle activation first, so the order read below is the one the user sees.
    UntilOwnerIdle(owner);
    const std::vector<HWND> left = FrontToBackOf(owner.ProcessId());
    ASSERT_EQ(left.size(), 3u);

    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    // Every window of the helper is hidden, so no shown window is listed.
    ASSERT_TRUE(FrontToBackOf(owner.ProcessId()).empty());
    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
    // Waits again after the windows come back so the order is read once activation has settled.
    UntilOwnerIdle(owner);

    EXPECT_EQ(FrontToBackOf(owner.ProcessId()), left) << "the window in front is in front again, the others behind it as before";
}

TEST_F(SwitchDesktopTest, AReusedHandleOfAnotherProcessIsNotShown) {
    WindowOwnerProcess owner({L"titled:Hidden by its program", L"titled:Hidden on desktop 2"});
    ASSERT_TRUE(owner.Started());
    HWND foreign = owner.Window(1), own = owner.Window(2);
    // Both windows are hidden first, so only the switch below can show either of them.
    ShowWindow(foreign, SW_HIDE);
    ShowWindow(own, SW_HIDE);
    // As if the window recorded under this handle had closed and another program's
    // hidden window had got the handle since.
    TheDesktopModel().RecordLeftDesktop(2, {{foreign, owner.ProcessId() + 1, L"Closed long ago"},
                                            {own, owner.ProcessId(), L"Hidden on desktop 2"}});

    // Entering desktop 2 shows only the window whose process matches its record.
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    EXPECT_FALSE(IsShown(foreign));
    EXPECT_TRUE(IsShown(own));
}

TEST_F(SwitchDesktopTest, SmallFilesFollowTheirDesktopAndLargerOnesStay) {
    // 100000 bytes still moves to the store and 100001 stays, so the limit lies between them; the
    // subfolder and its file stay in the desktop folder.
    places.Desktop().WriteFile(L"exact.bin", 100000);
    places.Desktop().WriteFile(L"over.bin", 100001);
    std::wstring folder = places.Desktop().Subfolder(L"folder");
    places.Desktop().WriteFile(L"folder\\inside.txt", 10);

    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    // FileSizeOf returns -1 for a file that is not there, as every size check here relies on.
    EXPECT_EQ(FileSizeOf(DesktopFile(L"exact.bin")), -1);
    EXPECT_EQ(FileSizeOf(places.StoreFolder(1) + L"exact.bin"), 100000);
    EXPECT_EQ(FileSizeOf(DesktopFile(L"over.bin")), 100001);
    EXPECT_EQ(FileSizeOf(folder + L"inside.txt"), 10);

    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
    EXPECT_EQ(FileSizeOf(DesktopFile(L"exact.bin")), 100000);
    EXPECT_EQ(FileSizeOf(places.StoreFolder(1) + L"exact.bin"), -1) << "the store folder of the shown desktop is empty";
    EXPECT_EQ(FileSizeOf(DesktopFile(L"over.bin")), 100001);
}

TEST_F(SwitchDesktopTest, SameNamedFilesOfTwoDesktopsEachStayWithTheirDesktop) {
    // The fill characters and the sizes 11 and 22 tell the two desktops' notes.txt apart.
    places.Desktop().WriteFile(L"notes.txt", 11, '1');
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    EXPECT_EQ(FileSizeOf(DesktopFile(L"notes.txt")), -1);
    places.Desktop().WriteFile(L"notes.txt", 22, '2');

    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
    EXPECT_EQ(FileSizeOf(DesktopFile(L"notes.txt")), 11);
    EXPECT_EQ(FileSizeOf(places.StoreFolder(2) + L"notes.txt"), 22);
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    EXPECT_EQ(FileSizeOf(DesktopFile(L"notes.txt")), 22);
    EXPECT_EQ(FileSizeOf(places.StoreFolder(1) + L"notes.txt"), 11);
}

// The name a file has in a folder, in its own case; empty when there is none of that name.
std::wstring NameOnDisk(const std::wstring& folder, const std::wstring& name) {
    // FindFirstFileW matches the name without regard to case and cFileName holds the name as
    // stored, so callers can tell which spelling is on disk.
    WIN32_FIND_DATAW found = {};
    FindHandle search(FindFirstFileW((folder + name).c_str(), &found));
    // Either a null or an INVALID_HANDLE_VALUE handle counts as no match.
    if (!search || search.Get() == INVALID_HANDLE_VALUE) return {};
    return found.cFileName;
}

// Desktop 2's "DATEI 23.TXT" could not leave the desktop folder (open elsewhere), so it
// was listed as left behind; the program was killed before its switch to desktop 1 went
// on, and the file was let go meanwhile. At the next start desktop 2's file goes to its
// store, and desktop 1's "Datei 23.txt" (the same name in another case) comes to the
// desktop folder and stays there: a listed name never stands for another desktop's file.
TEST_F(SwitchDesktopTest, AfterAKillAFileListedAsLeftBehindNeverTakesAnotherDesktopsFileOfTheSameNameInAnotherCase) {
    // The file in the desktop folder is engine desktop 1's, written in upper case.
    const std::wstring second = places.Desktop().WriteFile(L"DATEI 23.TXT", 22, '2');
    CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);
    CreateDirectoryW(places.StoreFolder(0).c_str(), nullptr);
    {
        // Desktop 0's same-named file in another case lies in store 0; the handle closes at the
        // end of this block, before the switch.
        KernelHandle first(CreateFileW((places.StoreFolder(0) + L"Datei 23.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(first && WriteFile(first.Get(), "11111111111", 11, &written, nullptr));
    }
    // Lists the desktop folder's upper-case file as left behind by engine desktop 1.
    WriteLeftBehindFiles(places.Locations().storeRoot, {{1, second}});

    DwmWindowCloaking cloaking;
    SystemWindowHiding hiding;
    NoIconLayouts layouts;
    MessageBoxRecorder boxes;
    EXPECT_EQ(SwitchDesktopAtStart(1, nullptr, layouts, {cloaking, hiding}, kEnglishStuckFilesWording), 0);

    // NameOnDisk checks the case, since a size check would find the file under either spelling.
    EXPECT_EQ(NameOnDisk(places.Desktop().Path(), L"Datei 23.txt"), L"Datei 23.txt");
    EXPECT_EQ(FileSizeOf(DesktopFile(L"Datei 23.txt")), 11) << "desktop 1's file is on desktop 1";
    EXPECT_EQ(NameOnDisk(places.StoreFolder(1), L"DATEI 23.TXT"), L"DATEI 23.TXT");
    EXPECT_EQ(FileSizeOf(places.StoreFolder(1) + L"DATEI 23.TXT"), 22) << "desktop 2's file is in its store";
    // No renamed copy was made to avoid a clash in desktop 1's store.
    EXPECT_EQ(NameOnDisk(places.StoreFolder(1), L"DATEI 23 (2).TXT"), L"") << "nothing renamed into desktop 2's store";
    EXPECT_EQ(FileSizeOf(places.StoreFolder(0) + L"Datei 23.txt"), -1) << "desktop 1's store is empty while it is shown";
    EXPECT_TRUE(ReadLeftBehindFiles(places.Locations().storeRoot).empty()) << "nothing is left behind";
    EXPECT_TRUE(boxes.Shown().empty());
}

// A program reads the list of files left behind just as the user leaves desktop 2 with a
// file another program holds: the switch waits for the reader and carries on.
TEST_F(SwitchDesktopTest, AProgramReadingTheListOfFilesLeftBehindAtThatMomentDoesNotStopTheSwitch) {
    const std::wstring earlier = places.Desktop().WriteFile(L"earlier.txt", 3);
    const std::wstring lockedPath = places.Desktop().WriteFile(L"locked.txt", 7);
    CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);
    WriteLeftBehindFiles(places.Locations().storeRoot, {{1, earlier}});
    // Share mode 0 keeps the file from being moved or opened by the switch while this handle
    // lives.
    KernelHandle lock(CreateFileW(lockedPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    MessageBoxRecorder boxes;
    {
        // Holds the left-behind list open while the switch runs; the hold ends with the block.
        FileReadForAMoment reading(places.Locations().storeRoot + L"LeftBehindFiles.txt", 200);
        ASSERT_TRUE(reading.Opened());
        EXPECT_EQ(SwitchWithoutFrontEnd(1, 2), 0) << "the switch is carried through";
    }
    // earlier.txt moves without a report; only locked.txt is named.
    ASSERT_EQ(boxes.Shown().size(), 1u) << "only the box that names the file held open";
    EXPECT_NE(boxes.Shown()[0].text.find(lockedPath + L" (Desktop 2)"), std::wstring::npos);
    EXPECT_EQ(FileSizeOf(places.StoreFolder(1) + L"earlier.txt"), 3) << "the listed file went home";
    const std::vector<LeftBehindFile> left = ReadLeftBehindFiles(places.Locations().storeRoot);
    ASSERT_EQ(left.size(), 1u);
    // earlier.txt left the list once it went home, so only the held file remains, listed under
    // desktop 1.
    EXPECT_EQ(left[0].path, lockedPath);
    EXPECT_EQ(left[0].desktop, 1);
    // No temporary list file is left next to the list.
    EXPECT_EQ(FileSizeOf(places.Locations().storeRoot + L"LeftBehindFiles.tmp"), -1);
}

// Desktop 2 (number 1) is left with a file open in another program, and desktop 3
// (number 2) holds a stored file that is open too.
TEST_F(SwitchDesktopTest, FilesOpenElsewhereAreNamedInOneBoxOnEverySwitchTheyBlockAndThenFollowTheirOwnDesktop) {
    places.Desktop().WriteFile(L"free.txt", 5);
    const std::wstring lockedPath = places.Desktop().WriteFile(L"locked.txt", 7);
    CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);
    CreateDirectoryW(places.StoreFolder(2).c_str(), nullptr);
    const std::wstring storedLocked = places.StoreFolder(2) + L"held.txt";
    // Creates the empty held.txt and closes it, so it can be reopened below with share mode 0.
    HANDLE create = CreateFileW(storedLocked.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(create);
    KernelHandle deskLock(CreateFileW(lockedPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    KernelHandle storeLock(CreateFileW(storedLocked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(deskLock);
    ASSERT_TRUE(storeLock);
    MessageBoxRecorder boxes;
    // An ASSERT inside the lambda returns only from the lambda, so the test goes on after a failed
    // count.
    auto namesBoth = [&](const char* when) {
        ASSERT_EQ(boxes.Shown().size(), 1u) << when << ": one box";
        const MessageBoxRequest& box = boxes.Shown()[0];
        EXPECT_NE(box.text.find(lockedPath + L" (Desktop 2)"), std::wstring::npos) << when;
        EXPECT_NE(box.text.find(storedLocked + L" (Desktop 3)"), std::wstring::npos) << when;
        EXPECT_EQ(box.caption, L"Hexaplane") << when;
        // The box must be a plain OK box with the exclamation icon.
        EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION)) << when;
    };

    EXPECT_EQ(SwitchWithoutFrontEnd(1, 2), 0) << "the switch is carried through";
    namesBoth("leaving desktop 2");
    EXPECT_EQ(FileSizeOf(places.StoreFolder(1) + L"free.txt"), 5);
    EXPECT_EQ(TheDesktopModel().currentDesktop, 2);

    boxes.Clear();
    // Going to desktop 0 is blocked by both files again: locked.txt cannot leave and held.txt
    // stays in store 2.
    EXPECT_EQ(SwitchWithoutFrontEnd(2, 0), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u) << "named again on the next switch it blocks";
    EXPECT_NE(boxes.Shown()[0].text.find(lockedPath), std::wstring::npos);
    EXPECT_EQ(FileSizeOf(lockedPath), 7) << "it stays where it is, for desktop 2";
    EXPECT_EQ(FileSizeOf(storedLocked), 0) << "desktop 3's file waits in desktop 3's store";

    // Releasing both handles lets the next switch move the files.
    deskLock.Reset();
    storeLock.Reset();
    boxes.Clear();
    // Leaving desktop 0 for 2 sends desktop 1's file to store 1, its own desktop's store, and
    // brings desktop 2's file in.
    EXPECT_EQ(SwitchWithoutFrontEnd(0, 2), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(FileSizeOf(places.StoreFolder(1) + L"locked.txt"), 7) << "desktop 2's file went to desktop 2's store";
    EXPECT_EQ(FileSizeOf(places.StoreFolder(0) + L"locked.txt"), -1) << "not to the store of the desktop left";
    EXPECT_EQ(FileSizeOf(lockedPath), -1);
    EXPECT_EQ(FileSizeOf(DesktopFile(L"held.txt")), 0) << "desktop 3's file came in with desktop 3";

    boxes.Clear();
    // Back on desktop 1 both of its files are in the desktop folder and held.txt is back in store
    // 2.
    EXPECT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
    EXPECT_EQ(FileSizeOf(DesktopFile(L"locked.txt")), 7);
    EXPECT_EQ(FileSizeOf(DesktopFile(L"free.txt")), 5);
    EXPECT_EQ(FileSizeOf(places.StoreFolder(2) + L"held.txt"), 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SwitchDesktopTest, SavesTheDesktopLeftAndAppliesTheStoredWallpaper) {
    struct Case {
        const wchar_t* stored;
        const wchar_t* applied;
    };
    // No wallpaper is the empty path for the system; "None" is what older runs stored for it.
    const Case cases[] = {
        {L"", L""}, {L"   ", L""}, {L"None", L""}, {L"C:\\walls\\two.bmp", L"C:\\walls\\two.bmp"}};
    for (const Case& c : cases) {
        // Narrow copy of the stored text for failure messages; each wide character is cut to a
        // char, enough for these ASCII cases.
        std::string stored(c.stored, c.stored + wcslen(c.stored));
        // Puts one.bmp in force on desktop 1, so leaving it must save that wallpaper as desktop
        // 1's.
        ApplyWallpaper(1, L"C:\\walls\\one.bmp");
        WriteUserValue(kSystemColorsKey, L"background", L"58 110 165");
        places.SetAppValue(L"Wallpaper", L"2", c.stored);

        ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0) << stored;
        EXPECT_EQ(ReadUserValue(kSystemDesktopKey, L"wallpaper"), c.applied) << stored;
        EXPECT_EQ(places.AppValue(L"Wallpaper", L"1"), L"C:\\walls\\one.bmp");
        // 10841658 is 58 + 110 * 256 + 165 * 65536, the color written just above as one number.
        EXPECT_EQ(places.AppValue(L"Backcolor", L"1"), L"10841658");
        const std::wstring resolution = places.AppValue(L"Resolution", L"1");
        // The saved resolution must hold an x between its parts, whatever the display's mode is.
        EXPECT_NE(resolution.find(L'x'), std::wstring::npos) << std::string(resolution.begin(), resolution.end());
        EXPECT_NE(places.AppValue(L"ColorDepth", L"1"), L"<absent>");
    }
}

// Counts the announcements of a new wallpaper that reach a top-level window of this thread.
class WallpaperAnnouncements {
public:
    WallpaperAnnouncements() {
        WNDCLASSW windowClass = {};
        // A top-level popup window is used because WM_SETTINGCHANGE is broadcast to top-level
        // windows.
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"HexaplaneTestWallpaperListener";
        // A second instance finds the class already registered; the call then fails but the class
        // stays usable for CreateWindowExW.
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
        // Messages that came while the window was created are left out of the count.
        count_ = 0;
    }
    ~WallpaperAnnouncements() { DestroyWindow(window_); }
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Only announcements whose wParam is SPI_SETDESKWALLPAPER are counted.
        if (message == WM_SETTINGCHANGE && wParam == SPI_SETDESKWALLPAPER) ++count_;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Static because Procedure is static and has no link to an instance, so all listeners share
    // one count and each constructor resets it.
    static inline int count_ = 0;
    HWND window_ = nullptr;
};

// Counts the requests to show or hide a titled window of this thread.
class ShowCountingWindow {
public:
    ShowCountingWindow() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"HexaplaneTestShowCounter";
        RegisterClassW(&windowClass);
        // Titled and bordered, so a switch takes this window like any other; it belongs to the
        // test's own thread.
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"Counted letter", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                  0, 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        // Creating the window visible can send WM_SHOWWINDOW; resetting after creation keeps those
        // out of the count.
        count_ = 0;
    }
    ~ShowCountingWindow() { DestroyWindow(window_); }
    HWND Window() const { return window_; }
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Every show or hide request the window gets is counted, whatever wParam says.
        if (message == WM_SHOWWINDOW) ++count_;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    static inline int count_ = 0;
    HWND window_ = nullptr;
};

// A start on the main desktop with nothing to bring back finds every window where it
// belongs: none is hidden and shown again, and the journal still names the main desktop.
TEST_F(SwitchDesktopTest, TheStartOnTheMainDesktopLeavesEveryWindowUntouched) {
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    ShowCountingWindow counted;
    ASSERT_TRUE(IsShown(counted.Window()));
    NoIconLayouts layouts;
    DwmWindowCloaking cloaking;
    SystemWindowHiding hiding;

    // Starting on desktop 0 with an empty list must send no show or hide request to the counted
    // window.
    ASSERT_EQ(SwitchDesktopAtStart(0, nullptr, layouts, {cloaking, hiding}, kEnglishStuckFilesWording), 0);
    EXPECT_EQ(counted.Count(), 0) << "neither hidden nor shown";
    EXPECT_TRUE(IsShown(counted.Window()));
    EXPECT_TRUE(IsShown(owner.Window(1)));
    EXPECT_EQ(TheDesktopModel().currentDesktop, 0);
    std::optional<HiddenWindowsJournal> journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->desktopInPlace, 0);
    EXPECT_TRUE(journal->windows.empty());

    // The next switch still takes the windows along.
    ASSERT_EQ(SwitchWithoutFrontEnd(0, 1), 0);
    EXPECT_FALSE(IsShown(counted.Window()));
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 0), 0);
    EXPECT_TRUE(IsShown(counted.Window()));
}

// Going to a desktop with the wallpaper already in force changes nothing the user sees:
// the wallpaper is not applied again, and no window is told of a new one.
TEST_F(SwitchDesktopTest, AWallpaperAlreadyInForceIsNotAppliedAgain) {
    struct Case {
        const wchar_t* inForce;
        const wchar_t* stored;
        int announced;
    };
    // Paths differing only in case count as equal and blank counts as empty; only a real change,
    // including to no wallpaper, is announced once.
    const Case cases[] = {{L"C:\\walls\\one.bmp", L"C:\\walls\\one.bmp", 0},
                          {L"C:\\walls\\one.bmp", L"c:\\WALLS\\one.bmp", 0},
                          {L"", L"", 0},
                          {L"", L"   ", 0},
                          {L"C:\\walls\\one.bmp", L"C:\\walls\\two.bmp", 1},
                          {L"C:\\walls\\one.bmp", L"", 1}};
    for (const Case& c : cases) {
        std::string what(c.stored, c.stored + wcslen(c.stored));
        ApplyWallpaper(1, c.inForce);
        places.SetAppValue(L"Wallpaper", L"2", c.stored);
        // Created after the wallpaper is applied, so announcements from the setup are not counted.
        WallpaperAnnouncements announcements;
        ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0) << what;
        EXPECT_EQ(announcements.Count(), c.announced) << what;
        // Back to desktop 1 so each case starts from the same desktop.
        ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0) << what;
    }
}

// A damaged display mode of the desktop entered is named once at start (with every other
// damaged setting); the switch keeps the mode in force and reports nothing.
TEST_F(SwitchDesktopTest, ABadStoredResolutionKeepsTheDisplayModeInForceWithoutAReport) {
    DEVMODEW before{};
    before.dmSize = sizeof before;
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &before));
    // "800" has no second part and "deep" is no number, so neither can name a display mode.
    places.SetAppValue(L"Resolution", L"2", L"800");
    places.SetAppValue(L"ColorDepth", L"2", L"deep");
    MessageBoxRecorder boxes;
    EXPECT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(TheDesktopModel().currentDesktop, 2);
    DEVMODEW after{};
    after.dmSize = sizeof after;
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &after));
    EXPECT_EQ(after.dmPelsWidth, before.dmPelsWidth);
    EXPECT_EQ(after.dmPelsHeight, before.dmPelsHeight);
    EXPECT_EQ(after.dmBitsPerPel, before.dmBitsPerPel);
}

TEST_F(SwitchDesktopTest, TheMainFormsWindowIsNeverHidden) {
    WindowOwnerProcess owner({L"titled:Main form stand-in", L"titled:Other"});
    ASSERT_TRUE(owner.Started());
    // Records each desktop whose icon layout is saved; only the desktop left, 0, may be saved.
    struct RecordingLayouts final : IconLayoutSaver {
        std::vector<int16_t> saved;
        void SaveIconLayout(int16_t desktop) override { saved.push_back(desktop); }
    } layouts;

    DwmWindowCloaking cloaking;
    SystemWindowHiding hiding;
    // The third argument is window 1, which must stay shown while window 2 hides.
    EXPECT_EQ(SwitchDesktop(0, 3, owner.Window(1), layouts, {cloaking, hiding}, kEnglishStuckFilesWording), 0);
    EXPECT_TRUE(IsShown(owner.Window(1)));
    EXPECT_FALSE(IsShown(owner.Window(2)));
    EXPECT_EQ(layouts.saved, std::vector<int16_t>{0});
}

// Windows 10 and 11 cloak windows the user does not see (on the system's own virtual
// desktops, suspended apps' frames): a switch neither records nor hides them, so no
// journal or recovery ever shows them either.
TEST_F(SwitchDesktopTest, ACloakedWindowIsNeitherRecordedNorHidden) {
    WindowOwnerProcess owner({L"titled:Letter", L"titled:Suspended app"});
    ASSERT_TRUE(owner.Started());
    HWND letter = owner.Window(1), cloaked = owner.Window(2);
    // The cloaking object reports as cloaked only the handles in its cloaked set.
    CloakedWindowsStandIn cloaking;
    cloaking.cloaked.insert(cloaked);
    SystemWindowHiding hiding;

    // This overload takes the cloaking and hiding objects the engine is to use.
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2, {cloaking, hiding}), 0);
    EXPECT_FALSE(IsShown(letter));
    EXPECT_TRUE(IsShown(cloaked)) << "left as the system keeps it";
    EXPECT_TRUE(IsRecorded(1, letter));
    EXPECT_FALSE(IsRecorded(1, cloaked));
    std::optional<HiddenWindowsJournal> journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    ASSERT_TRUE(journal);
    for (const JournalWindow& entry : journal->windows) EXPECT_NE(entry.window.hwnd, cloaked);

    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1, {cloaking, hiding}), 0);
    EXPECT_TRUE(IsShown(letter));
    EXPECT_TRUE(IsShown(cloaked));
}

// A program that does not answer holds no switch up: its window is recorded, hides when
// the program answers again, and is shown again when its desktop is entered.
TEST_F(SwitchDesktopTest, AWindowWhoseProgramHangsIsRecordedAndFollowsWhenItAnswers) {
    WindowOwnerProcess owner({L"titled:Letter", L"hangable:Frozen"});
    ASSERT_TRUE(owner.Started());
    HWND letter = owner.Window(1), frozen = owner.Window(2);
    ASSERT_TRUE(IsShown(frozen));

    // Window 2's thread stops answering, so requests to that window wait until it wakes.
    ASSERT_TRUE(owner.HangWindowThread(frozen));
    EXPECT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    EXPECT_EQ(TheDesktopModel().currentDesktop, 2) << "the switch returned";
    EXPECT_TRUE(IsRecorded(1, frozen));
    // The answering window hides while the switch has already returned.
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(letter); }));
    owner.WakeWindowThread();
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(frozen); })) << "hidden once its program answers";

    // Hung again before the switch back, so the show request also has to wait.
    ASSERT_TRUE(owner.HangWindowThread(frozen));
    EXPECT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
    EXPECT_EQ(TheDesktopModel().currentDesktop, 1);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(letter); }));
    owner.WakeWindowThread();
    EXPECT_TRUE(PumpUntil([&] { return IsShown(frozen); })) << "shown again on its desktop";
}

// Switches while the program still hangs: the window stays with its desktop, recorded
// once, and ends as that desktop's turn leaves it.
TEST_F(SwitchDesktopTest, AWindowHangingThroughSeveralSwitchesStaysWithItsDesktop) {
    WindowOwnerProcess owner({L"hangable:Frozen"});
    ASSERT_TRUE(owner.Started());
    HWND frozen = owner.Window(1);
    ASSERT_TRUE(owner.HangWindowThread(frozen));

    // Each pair of switches leaves requests for the hung window waiting.
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);  // asked to hide
    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0);  // asked to show again
    EXPECT_FALSE(IsRecorded(2, frozen)) << "a window about to hide does not belong to desktop 2";
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);  // asked to hide once more
    EXPECT_TRUE(IsRecorded(1, frozen)) << "a window about to be shown still belongs to desktop 1";
    owner.WakeWindowThread();
    // After waking the window ends hidden, matching the last switch, which left desktop 1.
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(frozen); }));

    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
    EXPECT_TRUE(PumpUntil([&] { return IsShown(frozen); }));
}

// A program that answered late follows the switch and later hides its window itself (as
// a program going to the tray does): the next switch neither records the hidden window
// nor shows it again when it comes back.
TEST_F(SwitchDesktopTest, AWindowItsProgramHidItselfAfterAnsweringLateStaysHidden) {
    WindowOwnerProcess owner({L"hangable:Frozen"});
    ASSERT_TRUE(owner.Started());
    HWND frozen = owner.Window(1);
    ASSERT_TRUE(owner.HangWindowThread(frozen));
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    owner.WakeWindowThread();
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(frozen); }));
    ASSERT_TRUE(owner.HangWindowThread(frozen));
    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
    owner.WakeWindowThread();
    ASSERT_TRUE(PumpUntil([&] { return IsShown(frozen); })) << "back on its desktop once its program answers";

    // Hidden by its own program while desktop 1 is shown.
    ShowWindow(frozen, SW_HIDE);  // the program hides its window
    ASSERT_EQ(SwitchWithoutFrontEnd(1, 2), 0);
    EXPECT_FALSE(IsRecorded(1, frozen)) << "a hidden window is no window of the desktop left";
    ASSERT_EQ(SwitchWithoutFrontEnd(2, 1), 0);
    EXPECT_FALSE(IsShown(frozen)) << "the switch back does not show it";
}

TEST_F(SwitchDesktopTest, AStoredDisplayModeTheDisplayDoesNotOfferIsNotApplied) {
    const DEVMODEW current = DisplayMode(ENUM_CURRENT_SETTINGS);
    const DEVMODEW stored = DisplayMode(ENUM_REGISTRY_SETTINGS);
    struct Case {
        std::wstring resolution, colorDepth;
    };
    // An unlisted resolution, a depth of 7 bits, negative and zero values: none can be a mode of
    // the display.
    const Case cases[] = {
        {L"12345x6789", std::to_wstring(current.dmBitsPerPel)},
        {std::to_wstring(current.dmPelsWidth) + L"x" + std::to_wstring(current.dmPelsHeight), L"7"},
        {L"-1x-1", L"-1"},
        {L"0x0", L"0"},
    };
    for (const Case& c : cases) {
        const std::string what(c.resolution.begin(), c.resolution.end());
        places.SetAppValue(L"Resolution", L"2", c.resolution);
        places.SetAppValue(L"ColorDepth", L"2", c.colorDepth);
        MessageBoxRecorder boxes;
        EXPECT_EQ(SwitchWithoutFrontEnd(1, 2), 0) << what;
        EXPECT_TRUE(boxes.Shown().empty()) << what;
        EXPECT_EQ(ModeText(DisplayMode(ENUM_CURRENT_SETTINGS)), ModeText(current)) << what;
        // The stored registry mode is unchanged too, so nothing was written to the display's saved
        // settings.
        EXPECT_EQ(ModeText(DisplayMode(ENUM_REGISTRY_SETTINGS)), ModeText(stored)) << what;
    }
}

TEST_F(SwitchDesktopTest, OnlyListedModesThatPassATestChangeAreOffered) {
    const DEVMODEW current = DisplayMode(ENUM_CURRENT_SETTINGS);
    EXPECT_TRUE(DisplayOffersMode(current)) << ModeText(current).c_str();
    struct Case {
        DWORD width, height, bitsPerPixel;
    };
    // Each case changes the current mode in one way that no display offers; 0xFFFFFFFF is the
    // largest DWORD.
    const Case impossible[] = {
        {12345, 6789, current.dmBitsPerPel},
        {current.dmPelsWidth, current.dmPelsHeight, 7},
        {0, 0, 0},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : impossible) {
        DEVMODEW mode = current;
        // dmFields marks the three values as set, so each one is tested.
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmPelsWidth = c.width;
        mode.dmPelsHeight = c.height;
        mode.dmBitsPerPel = c.bitsPerPixel;
        EXPECT_FALSE(DisplayOffersMode(mode)) << c.width << "x" << c.height << "x" << c.bitsPerPixel;
    }
}

// An unknown desktop folder never makes the drive's root the desktop: no file moves.
TEST_F(SwitchDesktopTest, AnEmptyDesktopFolderPathMovesNoFile) {
    TempFolder current;
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // Working in a temp folder picks the drive checked below; driveRoot is the first three
    // characters, such as C:\.
    ASSERT_TRUE(SetCurrentDirectoryW(current.Path().c_str()));
    const std::wstring driveRoot = current.Path().substr(0, 3);
    // The process id keeps the name apart from any file already at the drive root.
    const std::wstring waiting = L"hexaplane-waiting-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);
    CreateDirectoryW(places.StoreFolder(2).c_str(), nullptr);
    HANDLE create = CreateFileW((places.StoreFolder(2) + waiting).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                0, nullptr);
    CloseHandle(create);
    EngineLocations unknownDesktop = places.Locations();
    // The desktop folder path is cleared to empty and the engine switched to these locations.
    unknownDesktop.desktopFolder.clear();
    UseEngineLocations(unknownDesktop);

    // The result is not checked; only where the stored file ends up counts.
    SwitchWithoutFrontEnd(1, 2);
    // Restored before the checks, so a failing EXPECT leaves the working directory as it was.
    SetCurrentDirectoryW(previous);
    const bool leakedToRoot = FileSizeOf(driveRoot + waiting) != -1;
    // A leaked file is deleted before the failure is reported, so it does not stay at the drive
    // root.
    if (leakedToRoot) DeleteFileW((driveRoot + waiting).c_str());
    EXPECT_FALSE(leakedToRoot) << "a stored file went to the root of the drive";
    EXPECT_EQ(FileSizeOf(places.StoreFolder(2) + waiting), 0) << "the stored file waits where it was";
    EXPECT_FALSE(FolderExists(places.StoreFolder(1))) << "nothing was taken from the root for desktop 1";
    EXPECT_EQ(TheDesktopModel().currentDesktop, 2);
}

}  // namespace
