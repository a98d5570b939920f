/*
 * Tests AddDesktop and RemoveDesktop against a host that records each callback as text, with
 * message boxes recorded and answered ahead of time. The fixture resets the shared DesktopModel
 * around each test and keeps its count in step with the stored Desktop/Count value. The tests
 * check the limit messages and the order of host callbacks. They also check which per-desktop
 * settings and passwords a removal deletes. Files of a removed desktop must merge into desktop 1,
 * renaming clashes. Its windows must reach desktop 0, shown at once or recorded in the
 * hidden-windows journal.
 */
#include "DesktopCount.h"
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "HiddenWindowsJournal.h"
#include "MessageBoxRecorder.h"
#include "SwitchWithoutFrontEnd.h"
#include "WindowOwnerProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests compare the recorded strings in order, so the text of each entry matters.
class CountTestHost : public DesktopCountHost {
public:
    void RebuildDesktopEntries(bool releaseOnly) override {
        calls.push_back(releaseOnly ? L"createDesktopMenus(true)" : L"createDesktopMenus(false)");
    }
    // Besides recording, it really switches from the model's current desktop, so window tests see
    // windows move. The index counts from 0: "mnuDesktop_Click 0" is the main desktop.
    void SwitchForCountChange(int16_t desktop) override {
        calls.push_back(L"mnuDesktop_Click " + std::to_wstring(desktop));
        SwitchWithoutFrontEnd(TheDesktopModel().currentDesktop, desktop);
    }
    void ResizeDesktopPictures(int32_t desktopCount) override {
        calls.push_back(L"desktopPictures 0.." + std::to_wstring(desktopCount));
    }
    std::vector<std::wstring> calls;
};

// The size lets a test tell same-named files apart after a merge by FileSizeOf (10, 20 and 30
// bytes). Any existing file is replaced. The ASSERT_NE only leaves this helper.
void WriteBytes(const std::wstring& path, size_t size, char fill) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write the test file";
    std::string bytes(size, fill);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

// These are the settings a Yes answer deletes for the removed desktop; Resolution is not among
// them. After a No, Name, hasHotkey and Hotkey are still absent once the desktop is added again,
// while ShowNames and Wallpaper remain.
const wchar_t* const kDeletedSettings[] = {L"Name", L"hasHotkey", L"Hotkey", L"ShowNames", L"Wallpaper"};

class DesktopCount : public testing::Test {
protected:
    // TheDesktopModel is shared by every test, so windows and the current desktop from an earlier
    // test must not carry over.
    void SetUp() override {
        model.ForgetAllWindows();
        model.currentDesktop = 0;
    }
    // TearDown also puts the count back to 1.
    void TearDown() override {
        model.ForgetAllWindows();
        model.currentDesktop = 0;
        model.desktopCount = 1;
    }
    // Sets both the model's count and the stored Desktop/Count value, since the tests check both
    // after each command.
    void Desktops(int count) {
        model.desktopCount = count;
        places.SetAppValue(L"Desktop", L"Count", std::to_wstring(count));
    }
    // The key counts from 0: GiveSettings(2) gives settings to the desktop the messages call
    // "Desktop 3". Resolution is added to check that it outlives a removal.
    void GiveSettings(int desktop) {
        for (const wchar_t* setting : kDeletedSettings) places.SetAppValue(setting, std::to_wstring(desktop), L"kept");
        places.SetAppValue(L"Resolution", std::to_wstring(desktop), L"800x600");
    }
    // Callers first assert that at least one box was shown.
    const MessageBoxRequest& LastBox() const { return boxes.Shown().back(); }

    EngineTestPlaces places;
    MessageBoxRecorder boxes;
    // A reference, so the fixture and the code under test change the same model.
    DesktopModel& model = TheDesktopModel();
    CountTestHost host;
};

// Adding at 1024 and removing at 1 each show one information box. Neither the count nor any host
// callback changes.
TEST_F(DesktopCount, TheLimitsAreRefusedWithTheirMessage) {
    struct Case {
        int count;
        void (*command)(DesktopCountHost&);
        const wchar_t* message;
    } cases[] = {
        {1024, AddDesktop, L"You cannot have more than 1024 desktops."},
        {1, RemoveDesktop, L"You cannot have less than 1 desktop."},
    };
    for (const Case& c : cases) {
        Desktops(c.count);
        // Cleared per case, so the size check counts only this command's box.
        boxes.Clear();
        c.command(host);
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.message;
        EXPECT_EQ(LastBox().text, c.message);
        EXPECT_EQ(LastBox().caption, L"Information");
        EXPECT_EQ(LastBox().style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(places.AppValue(L"Desktop", L"Count"), std::to_wstring(c.count));
        EXPECT_EQ(model.desktopCount, c.count);
        EXPECT_TRUE(host.calls.empty());
    }
}

// From 3 desktops: the pictures are resized to 0..4 before the menus are rebuilt. The message
// numbers the new desktop 4.
TEST_F(DesktopCount, AddingAppendsTheNextDesktop) {
    Desktops(3);
    AddDesktop(host);
    EXPECT_EQ(places.AppValue(L"Desktop", L"Count"), L"4");
    EXPECT_EQ(model.desktopCount, 4);
    EXPECT_EQ(host.calls, (std::vector<std::wstring>{L"desktopPictures 0..4", L"createDesktopMenus(false)"}));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(LastBox().text, L"Desktop 4 has been created successfully.");
    EXPECT_EQ(LastBox().caption, L"Information");
}

TEST_F(DesktopCount, ADesktopAddedAgainAfterAnsweringNoHasNoNameHotkeyOrPasswordOfTheRemovedOne) {
    Desktops(3);
    GiveSettings(2);
    // The password values live under installationKeyParent plus this key in HKEY_CURRENT_USER. The
    // test removes them itself at the end.
    model.installationKey = L"{TESTINSTALLATION}";
    const std::wstring passwords = places.Locations().installationKeyParent + model.installationKey;
    // HPD and MPD entries are keyed by desktop index. The entry for index 1 shows that only the
    // removed desktop's values go.
    WriteUserValue(passwords + L"\\HPD", L"2", L"1");
    WriteUserValue(passwords + L"\\MPD", L"2", L"third");
    WriteUserValue(passwords + L"\\HPD", L"1", L"1");
    // Index 2 is removed while index 1 is shown, so no switch is expected.
    model.currentDesktop = 1;
    boxes.Answer(IDNO);
    RemoveDesktop(host);

    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, L"Einstellungen f\u00fcr diesen Desktop auch l\u00f6schen?");
    EXPECT_EQ(boxes.Shown()[0].caption, L"Desktop l\u00f6schen!");
    EXPECT_EQ(boxes.Shown()[0].style, 4132u);
    EXPECT_EQ(boxes.Shown()[1].text, L"Desktop 3 has been deleted successfully.");
    EXPECT_EQ(places.AppValue(L"Desktop", L"Count"), L"2");
    EXPECT_EQ(model.desktopCount, 2);
    EXPECT_EQ(host.calls, (std::vector<std::wstring>{L"desktopPictures 0..2", L"createDesktopMenus(false)"}))
        << "removing while another desktop is shown does not switch";

    // Adding again brings back index 2, which must not inherit the removed desktop's name, hotkey
    // or password.
    AddDesktop(host);
    EXPECT_EQ(model.desktopCount, 3);
    for (const wchar_t* setting : {L"Name", L"hasHotkey", L"Hotkey"})
        EXPECT_EQ(places.AppValue(setting, L"2"), L"<absent>") << setting;
    EXPECT_EQ(ReadUserValue(passwords + L"\\HPD", L"2"), L"<absent>");
    EXPECT_EQ(ReadUserValue(passwords + L"\\MPD", L"2"), L"<absent>");
    EXPECT_EQ(ReadUserValue(passwords + L"\\HPD", L"1"), L"1") << "desktop 2 keeps its password";
    for (const wchar_t* setting : {L"ShowNames", L"Wallpaper"})
        EXPECT_EQ(places.AppValue(setting, L"2"), L"kept") << setting << ": kept on No";
    RegDeleteTreeW(HKEY_CURRENT_USER, passwords.c_str());
    model.installationKey.clear();
}

// Desktop 1's files sit in the desktop folder while it is shown and in StoreFolder(0) otherwise.
// The two cases cover both. The clashing plan.txt from index 2 arrives as "plan (2).txt", told
// apart by its size of 20.
TEST_F(DesktopCount, RemovingDesktop3ReturnsItsTwoFilesToDesktop1KeepingBothOfTwoSameNamedFiles) {
    struct Case {
        const char* what;
        int shown;                 // desktop shown while the user removes desktop 3
        bool intoDesktopFolder;    // desktop 1 is shown: its files are in the desktop folder
    } cases[] = {{"desktop 1 shown", 0, true}, {"desktop 2 shown", 1, false}};
    for (const Case& c : cases) {
        Desktops(3);
        model.currentDesktop = static_cast<int16_t>(c.shown);
        const std::wstring home = c.intoDesktopFolder ? places.Desktop().Path() : places.StoreFolder(0);
        // Return values are ignored, so the second case may find these folders already made.
        CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);
        CreateDirectoryW(places.StoreFolder(0).c_str(), nullptr);
        CreateDirectoryW(places.StoreFolder(2).c_str(), nullptr);
        WriteBytes(home + L"plan.txt", 10, 'm');
        WriteBytes(places.StoreFolder(2) + L"plan.txt", 20, 't');
        WriteBytes(places.StoreFolder(2) + L"list.txt", 30, 't');
        // 2.twk is the icon layout of index 2, stored under the store root and deleted with the
        // desktop.
        WriteBytes(places.Locations().storeRoot + L"2.twk", 40, 'i');
        boxes.Clear();
        boxes.Answer(IDNO);
        RemoveDesktop(host);

        EXPECT_EQ(FileSizeOf(home + L"plan.txt"), 10) << c.what << ": desktop 1's own file stays";
        EXPECT_EQ(FileSizeOf(home + L"plan (2).txt"), 20) << c.what;
        EXPECT_EQ(FileSizeOf(home + L"list.txt"), 30) << c.what;
        EXPECT_EQ(GetFileAttributesW(places.StoreFolder(2).c_str()), INVALID_FILE_ATTRIBUTES)
            << c.what << ": the store folder of desktop 3 is gone";
        EXPECT_EQ(FileSizeOf(places.Locations().storeRoot + L"2.twk"), -1) << c.what << ": its icon layout is gone";
        EXPECT_EQ(boxes.Shown().size(), 2u) << c.what << ": the question and the confirmation only";
        model.currentDesktop = 0;
    }
}

// With index 1 shown and Yes answered, all five deleted settings go for index 2 only. Index 1
// keeps them, and index 2's Resolution remains.
TEST_F(DesktopCount, AnsweringYesDeletesNameHotkeyShowNamesAndWallpaperOnly) {
    Desktops(3);
    GiveSettings(2);
    GiveSettings(1);
    model.currentDesktop = 1;
    boxes.Answer(IDYES);
    RemoveDesktop(host);
    for (const wchar_t* setting : kDeletedSettings) {
        EXPECT_EQ(places.AppValue(setting, L"2"), L"<absent>") << setting;
        EXPECT_EQ(places.AppValue(setting, L"1"), L"kept") << setting;
    }
    EXPECT_EQ(places.AppValue(L"Resolution", L"2"), L"800x600");
}

// Removing the shown desktop resizes the pictures, then switches to 0, then rebuilds the menus.
// The removed desktop's windows become visible on 0, and index 2 is left holding none.
TEST_F(DesktopCount, RemovingTheShownLastDesktopSwitchesToZeroFirstAndKeepsItsWindows) {
    SystemBackgroundGuard background;
    Desktops(3);
    WindowOwnerProcess zero({L"titled:Zero"});
    ASSERT_TRUE(zero.Started());
    // Zero's window opens on desktop 0 and is hidden by the switch to 2. Last's windows then open
    // on desktop 2.
    SwitchWithoutFrontEnd(0, 2);
    WindowOwnerProcess last({L"titled:Last A", L"titled:Last B"});
    ASSERT_TRUE(last.Started());

    boxes.Answer(IDNO);
    RemoveDesktop(host);

    EXPECT_EQ(host.calls, (std::vector<std::wstring>{L"desktopPictures 0..2", L"mnuDesktop_Click 0",
                                                     L"createDesktopMenus(false)"}));
    EXPECT_EQ(model.currentDesktop, 0);
    EXPECT_TRUE(IsShown(zero.Window(1)));
    EXPECT_TRUE(IsShown(last.Window(1))) << "the removed desktop's windows come to the main desktop";
    EXPECT_TRUE(IsShown(last.Window(2)));
    EXPECT_EQ(model.windowCount(2), 0);
}

// When the removed desktop is not shown and neither is 0, its windows stay hidden. The journal
// records them under desktop 0 until that desktop is shown.
TEST_F(DesktopCount, WindowsOfARemovedHiddenDesktopAreRecordedForTheMainDesktop) {
    SystemBackgroundGuard background;
    Desktops(3);
    // Set directly, so windows started next count as desktop 2's. The switch to 1 then hides them.
    model.currentDesktop = 2;
    WindowOwnerProcess last({L"titled:Last A", L"titled:Last B"});
    ASSERT_TRUE(last.Started());
    SwitchWithoutFrontEnd(2, 1);
    ASSERT_FALSE(IsShown(last.Window(1)));

    boxes.Answer(IDNO);
    RemoveDesktop(host);
    EXPECT_EQ(model.currentDesktop, 1);
    EXPECT_FALSE(IsShown(last.Window(1))) << "desktop 0 is not shown: they wait there";
    EXPECT_EQ(model.windowCount(2), 0);
    auto journal = ReadHiddenWindowsJournal(places.Locations().storeRoot);
    ASSERT_TRUE(journal.has_value());
    int underZero = 0;
    for (const auto& entry : journal->windows) {
        // Only entries of Last's process are counted; both of its windows must be recorded under
        // 0.
        if (entry.window.processId == last.ProcessId()) {
            EXPECT_EQ(entry.desktop, 0);
            ++underZero;
        }
    }
    EXPECT_EQ(underZero, 2);

    // Showing desktop 0 reveals both windows, so the journal entries were acted on.
    SwitchWithoutFrontEnd(1, 0);
    EXPECT_TRUE(IsShown(last.Window(1)));
    EXPECT_TRUE(IsShown(last.Window(2)));
}

}  // namespace
