// The help object on the real viewer (hhctrl.ocx of the system folder) and the real help
// file plexor.chm beside the test programs: contents, index and search open the viewer and
// CloseHelpWindow closes it; a missing file is said in a box; the topics of the options
// dialog's pages open by their context numbers; a topic window the user closed is
// forgotten.
#include "CompiledHtmlHelp.h"
#include "DialogDriver.h"
#include "HelpTopics.h"
#include "MessageBoxRecorder.h"
#include "ScopedHandle.h"
#include "SystemText.h"
#include "TestFolders.h"

#include "PumpUntil.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// The test help file is looked for in ProgramFolder, beside the test programs; SetUp and several
// tests need it to be there.
std::wstring HelpFilePath() { return ProgramFolder() + L"plexor.chm"; }

// Closes a viewer window as the user does with its close box, and waits until it is gone.
bool CloseAsTheUser(HWND viewer) {
    // A viewer that is already gone counts as closed, so TearDown may call this on a window the
    // test has closed itself. SC_CLOSE is posted, so it is handled while PumpUntil pumps messages,
    // as a click on the close box would be.
    if (!IsWindow(viewer)) return true;
    PostMessageW(viewer, WM_SYSCOMMAND, SC_CLOSE, 0);
    return PumpUntil([&] { return !IsWindow(viewer); });
}

// Class names longer than 63 characters come back cut short; that is enough for the names compared
// here.
std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

struct ChildSearch {
    const wchar_t* className;
    std::vector<HWND> found;
};

// EnumChildWindows also visits children of children, so controls nested inside the viewer's panes
// are found; returning TRUE keeps the walk going to the end.
BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto& search = *reinterpret_cast<ChildSearch*>(param);
    if (ClassOf(child) == search.className) search.found.push_back(child);
    return TRUE;
}

std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className) {
    ChildSearch search{className, {}};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The texts of the top level of the viewer's contents tree.
std::vector<std::wstring> TopContents(HWND viewer) {
    std::vector<std::wstring> texts;
    for (HWND tree : ChildrenOfClass(viewer, L"SysTreeView32")) {
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        while (item) {
            wchar_t text[128] = {};
            TVITEMW record = {};
            record.mask = TVIF_TEXT;
            record.hItem = item;
            record.pszText = text;
            record.cchTextMax = 128;
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
            texts.push_back(text);
            item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                            reinterpret_cast<LPARAM>(item)));
        }
    }
    return texts;
}

// The number of entries of the viewer's keyword index (the largest of its lists).
LRESULT IndexEntries(HWND viewer) {
    // Takes the largest count among all list views in the viewer, so an empty list beside the
    // index cannot hide it.
    LRESULT most = 0;
    for (HWND list : ChildrenOfClass(viewer, L"SysListView32"))
        most = std::max(most, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    return most;
}

class HelpTest : public testing::Test {
protected:
    // Each test starts with the help object pointed at the real file; tests that need a missing
    // file set another name themselves.
    void SetUp() override { help.SetHelpFile(HelpFilePath()); }
    void TearDown() override {
        // Every viewer a test opened is closed before the next test.
        if (HWND navigation = help.NavigationWindow()) {
            EXPECT_TRUE(CloseAsTheUser(navigation));
        }
        if (HWND topic = help.TopicWindow()) {
            EXPECT_TRUE(CloseAsTheUser(topic));
        }
    }

    // boxes is declared before help, so it is built first and destroyed last; a box that help
    // shows while it is being destroyed is still recorded.
    MessageBoxRecorder boxes;
    CompiledHtmlHelp help;
};

TEST_F(HelpTest, TheHelpFileBesideTheProgramIsACompiledHelpFile) {
    // A compiled help file begins with the four bytes "ITSF". Reading them shows that the file
    // beside the program really is a built help file.
    KernelHandle file(CreateFileW(HelpFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                  nullptr));
    ASSERT_TRUE(file) << "plexor.chm lies in the program folder";
    char signature[4] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file.Get(), signature, 4, &read, nullptr));
    EXPECT_EQ(std::string(signature, read), "ITSF");
}

TEST_F(HelpTest, TheContentsOpenWithBothLanguagesAndCloseHelpWindowClosesThem) {
    // Without an owner the viewer is a top-level window, and its contents tree must list exactly
    // the two language books at the top level. CloseHelpWindow clears NavigationWindow at once,
    // while the window itself goes away only as messages are pumped.
    help.ShowContents(nullptr);
    const HWND viewer = help.NavigationWindow();
    ASSERT_TRUE(IsWindow(viewer));
    EXPECT_EQ(ClassOf(viewer), L"HH Parent");
    EXPECT_EQ(WindowText(viewer), L"Plexor");
    EXPECT_EQ(GetWindow(viewer, GW_OWNER), nullptr) << "no owner was given";
    EXPECT_EQ(TopContents(viewer), (std::vector<std::wstring>{L"Deutsch", L"English"}));
    EXPECT_GT(IndexEntries(viewer), 0) << "the file has a keyword index";
    EXPECT_TRUE(boxes.Shown().empty());

    help.CloseHelpWindow();
    EXPECT_EQ(help.NavigationWindow(), nullptr) << "forgotten at once";
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(viewer); })) << "the viewer closes";
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(HelpTest, IndexAndSearchOpenTheViewerAsTheNavigationWindow) {
    using Show = void (CompiledHtmlHelp::*)(HWND);
    // Each show method is called through a member pointer, so the same checks run for both index
    // and search.
    for (Show show : {&CompiledHtmlHelp::ShowIndex, &CompiledHtmlHelp::ShowSearch}) {
        (help.*show)(nullptr);
        const HWND viewer = help.NavigationWindow();
        ASSERT_TRUE(IsWindow(viewer));
        EXPECT_EQ(ClassOf(viewer), L"HH Parent");
        help.CloseHelpWindow();
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(viewer); }));
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// After the user closes the first viewer, the second call must record the new window, so that
// CloseHelpWindow closes that one and not the stale handle.
TEST_F(HelpTest, ShowingTheContentsTwiceKeepsTheSecondViewerForTheClose) {
    help.ShowContents(nullptr);
    ASSERT_TRUE(IsWindow(help.NavigationWindow()));
    ASSERT_TRUE(CloseAsTheUser(help.NavigationWindow()));
    help.ShowContents(nullptr);
    const HWND second = help.NavigationWindow();
    ASSERT_TRUE(IsWindow(second));

    help.CloseHelpWindow();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(second); }));
}

TEST_F(HelpTest, AMissingHelpFileIsSaidInABoxAndOpensNothing) {
    TempFolder folder;
    using Show = void (CompiledHtmlHelp::*)(HWND);
    // Covers a path in an existing folder, a name of only spaces and an empty name, each with all
    // three show methods. The box quotes the name exactly as it was set, spaces included.
    for (const std::wstring& name : {folder.Path() + L"absent.chm", std::wstring(L"   "), std::wstring()}) {
        for (Show show : {&CompiledHtmlHelp::ShowContents, &CompiledHtmlHelp::ShowIndex,
                          &CompiledHtmlHelp::ShowSearch}) {
            SCOPED_TRACE(testing::Message() << "file '" << std::string(name.begin(), name.end()) << "'");
            boxes.Clear();
            help.SetHelpFile(name);
            (help.*show)(nullptr);
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, L"Help File '" + name + L"' not found.");
            EXPECT_EQ(boxes.Shown()[0].caption, L"Hexaplane");
            EXPECT_EQ(boxes.Shown()[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
            EXPECT_EQ(help.NavigationWindow(), nullptr);
        }
    }
}

// Unlike the show methods, topic displays of a missing file show no box and leave no topic window.
TEST_F(HelpTest, TopicDisplaysOfAMissingFileEndSilently) {
    TempFolder folder;
    help.SetHelpFile(folder.Path() + L"absent.chm");
    help.SetTopicId(IDH_DE_OPTIONS);
    help.DisplayTopicId(nullptr);
    help.SetTopicUrl(L"de/index.htm");
    help.DisplayTopicUrl(nullptr);
    EXPECT_EQ(help.TopicWindow(), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(HelpTest, EveryTopicOfTheOptionsDialogOpensByItsNumber) {
    for (long id : {IDH_DE_OPTIONS, IDH_DE_OPTIONS_HOTKEYS, IDH_DE_OPTIONS_NAMES, IDH_DE_OPTIONS_WALLPAPER,
                    IDH_DE_OPTIONS_ICONS, IDH_EN_OPTIONS, IDH_EN_OPTIONS_HOTKEYS, IDH_EN_OPTIONS_NAMES,
                    IDH_EN_OPTIONS_WALLPAPER, IDH_EN_OPTIONS_ICONS}) {
        SCOPED_TRACE(id);
        help.SetTopicId(id);
        help.DisplayTopicId(nullptr);
        const HWND topic = help.TopicWindow();
        ASSERT_TRUE(IsWindow(topic)) << "the file maps the number to a page";
        EXPECT_TRUE(CloseAsTheUser(topic));
    }
    // A number the file does not know opens nothing.
    help.SetTopicId(999);
    help.DisplayTopicId(nullptr);
    EXPECT_EQ(help.TopicWindow(), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(HelpTest, TheTopicWindowIsForgottenOnceTheUserClosedIt) {
    struct Case {
        const wchar_t* windowType;
        const wchar_t* url;
    };
    // Runs once with no window type and once with the named type "main". Either way the topic
    // opens in an "HH Parent" window, and TopicWindow stops returning it once the user has closed
    // it.
    for (const Case& c : {Case{L"", L"en/exit.htm"}, Case{L"main", L"de/watchdog.htm"}}) {
        SCOPED_TRACE(testing::Message() << "window type '" << std::string(c.windowType, c.windowType + wcslen(c.windowType))
                                        << "'");
        help.SetWindowType(c.windowType);
        help.SetTopicUrl(c.url);
        help.DisplayTopicUrl(nullptr);
        const HWND topic = help.TopicWindow();
        ASSERT_TRUE(IsWindow(topic));
        EXPECT_EQ(ClassOf(topic), L"HH Parent");

        ASSERT_TRUE(CloseAsTheUser(topic));
        EXPECT_EQ(help.TopicWindow(), nullptr);
    }
}

TEST_F(HelpTest, ShowOnTopMakesTheCallerTheOwnerOfTheTopicWindow) {
    HWND caller = CreateWindowExW(0, L"STATIC", L"Caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(caller, nullptr);
    struct Case {
        bool onTop;
        HWND owner;
    };
    // With show-on-top, the caller passed to DisplayTopicId owns the topic window, which keeps it
    // above the caller; without it the topic window has no owner.
    for (const Case& c : {Case{true, caller}, Case{false, nullptr}}) {
        SCOPED_TRACE(c.onTop);
        help.SetShowOnTop(c.onTop);
        help.SetTopicId(IDH_EN_OPTIONS_NAMES);
        help.DisplayTopicId(caller);
        const HWND topic = help.TopicWindow();
        ASSERT_TRUE(IsWindow(topic));
        EXPECT_EQ(GetWindow(topic, GW_OWNER), c.owner);
        ASSERT_TRUE(CloseAsTheUser(topic));
    }
    DestroyWindow(caller);
}

TEST_F(HelpTest, CloseHelpWindowWithoutAViewerDoesNothing) {
    // Called before any viewer exists, it must neither fail nor show a box.
    help.CloseHelpWindow();
    help.ShowContents(nullptr);
    const HWND viewer = help.NavigationWindow();
    ASSERT_TRUE(CloseAsTheUser(viewer));
    help.CloseHelpWindow();  // the window the user closed is gone already
    EXPECT_EQ(help.NavigationWindow(), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(HelpTest, ReleasingTheHelpObjectClosesItsViewer) {
    HWND viewer = nullptr;
    {
        // The end of this block destroys the object while its viewer is still open; the viewer
        // must then disappear as messages are pumped.
        CompiledHtmlHelp ending;
        ending.SetHelpFile(HelpFilePath());
        ending.ShowContents(nullptr);
        viewer = ending.NavigationWindow();
        ASSERT_TRUE(IsWindow(viewer));
    }
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(viewer); }));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(HelpFileNames, FileExistsOpensTheFileAndHelpFileNamesEndInChm) {
    TempFolder folder;
    const std::wstring notes = folder.WriteFile(L"notes.txt", 10);
    const std::wstring locked = folder.WriteFile(L"locked.chm", 10);
    // Opened with share mode 0, so no other open of the file can succeed while lock lives;
    // FileExists must then say false for a file that is present.
    KernelHandle lock(CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    std::wstring directory = folder.Subfolder(L"help.chm");
    directory.pop_back();  // without its closing backslash
    struct Case {
        std::wstring name;
        bool exists;
        bool helpName;
    };
    // FileExists needs a file it can open for reading, so a folder named help.chm fails.
    // IsHelpFileName looks only at the name: it accepts ".chm" in any case and with trailing
    // spaces, and rejects empty, blank and too-short names.
    const Case cases[] = {
        {HelpFilePath(), true, true},
        {notes, true, false},
        {folder.Path() + L"absent.chm", false, true},
        {folder.Path() + L"ABSENT.CHM  ", false, true},
        {locked, false, true},  // cannot be opened for reading
        {directory, false, true},
        {L"   ", false, false},
        {L"", false, false},
        {L"hm", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(CompiledHtmlHelp::FileExists(c.name), c.exists);
        EXPECT_EQ(CompiledHtmlHelp::IsHelpFileName(c.name), c.helpName);
    }
}

}  // namespace
