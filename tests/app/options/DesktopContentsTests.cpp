// What the options dialog shows of the chosen desktop: the preview (kept screenshot,
// stored wallpaper or the desktop colour), the task windows it hid and its stored desktop
// files with their icons.
#include "Background.h"
#include "DesktopContents.h"
#include "HighAddressHeap.h"
#include "MonitorScale.h"
#include "OptionsTestSupport.h"
#include "ScopedHandle.h"
#include "TestFolders.h"

#include <commctrl.h>
#include <olectl.h>

#include <algorithm>

namespace {

// Builds a solid bitmap of one colour and wraps it as an OLE picture, the same kind of object the
// host keeps as a desktop's screenshot. The screen DC is released as soon as the bitmap and memory
// DC exist. The bitmap is not held by a wrapper, because passing TRUE to OleCreatePictureIndirect
// gives it to the picture, which frees it when released.
ComPtr<IDispatch> PictureOfColour(COLORREF colour, int width, int height) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    MemoryDc dc(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc.Get(), bitmap);
    RECT all{0, 0, width, height};
    GdiObject brush(CreateSolidBrush(colour));
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(brush.Get()));
    // Puts the old bitmap back so the new bitmap is no longer selected into the memory DC when
    // that DC is deleted and the picture takes the bitmap.
    SelectObject(dc.Get(), old);
    PICTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = bitmap;
    ComPtr<IDispatch> picture;
    OleCreatePictureIndirect(&description, IID_IDispatch, TRUE, reinterpret_cast<void**>(picture.GetAddressOf()));
    return picture;
}

// The colour in the middle of a control as it draws itself (into a picture of its own,
// so no other window on the screen can cover it).
COLORREF ColourInTheMiddleOf(HWND control) {
    RECT area{};
    GetClientRect(control, &area);
    HDC screen = GetDC(nullptr);
    MemoryDc dc(CreateCompatibleDC(screen));
    GdiObject bitmap(CreateCompatibleBitmap(screen, area.right, area.bottom));
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc.Get(), bitmap.Get());
    // WM_PRINTCLIENT with PRF_CLIENT asks the control to paint its client area into the memory DC,
    // so the result does not depend on what lies over the control on the screen.
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    // The middle of the client area, for example pixel (32, 24) for a 64 by 48 control, so borders
    // and edges are not sampled.
    const COLORREF colour = GetPixel(dc.Get(), area.right / 2, area.bottom / 2);
    // Deselects the bitmap before the wrappers go out of scope, since a GDI object still selected
    // into a DC cannot be deleted.
    SelectObject(dc.Get(), old);
    return colour;
}

// Reads one column of every row in a list view, in row order: column 0 holds the caption or name
// and column 1 the mark or type. Texts longer than 259 characters come back cut to fit the buffer.
std::vector<std::wstring> ItemTexts(HWND list, int column = 0) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        wchar_t text[260] = {};
        ListView_GetItemText(list, i, column, text, 260);
        texts.push_back(text);
    }
    return texts;
}

// Creates the file, or empties it if it already exists, and writes exactly size bytes of 'x' so
// the dialog sees a known file size. The handle is closed when the wrapper leaves scope.
void WriteFileOfSize(const std::wstring& path, size_t size) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string content(size, 'x');
    DWORD written = 0;
    WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
}

class DesktopContentsTest : public OptionsFormTest {
protected:
    // Selects a tab through the tab strip's SelectTab call, then pumps messages so the page is
    // laid out and shown before the test reads its controls.
    void ShowPage(long tab) {
        form_.TabStrip()->Call(L"SelectTab", {Variant(tab)});
        Pump();
    }
};

TEST_F(DesktopContentsTest, AVisitedDesktopShowsItsKeptScreenshot) {
    const COLORREF kept = RGB(200, 30, 40);
    // A kept picture for desktop 2. Because it is one solid colour, the middle of the preview
    // stays that colour however the preview scales it.
    host_.pictures[2] = PictureOfColour(kept, 64, 48);
    ChooseDesktop(2);
    ShowPage(3);
    HWND preview = PageItem(2, IDC_PREVIEW);
    EXPECT_TRUE(IsWindowVisible(preview));
    EXPECT_FALSE(IsWindowVisible(PageItem(2, IDC_PREVIEW_COLOUR)));
    EXPECT_EQ(ColourInTheMiddleOf(preview), kept);
    // No message box may appear while a kept screenshot is shown.
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(DesktopContentsTest, ADesktopNeverLeftWithoutWallpaperShowsTheDesktopColour) {
    // Desktop 3 has no kept picture in this fixture, so the preview falls back to the colour
    // control.
    ChooseDesktop(3);
    ShowPage(3);
    HWND colour = PageItem(2, IDC_PREVIEW_COLOUR);
    EXPECT_TRUE(IsWindowVisible(colour));
    EXPECT_EQ(ColourInTheMiddleOf(colour), static_cast<COLORREF>(CurrentDesktopColour()));
}

TEST_F(DesktopContentsTest, ADesktopAnOlderRunKeptWithWallpaperNoneShowsTheDesktopColourAndNoError) {
    // Stores the text "None" as desktop 3's wallpaper. It must be read as having no wallpaper, not
    // as the name of a picture file to open.
    places_.SetAppValue(L"Wallpaper", L"3", L"None");
    ChooseDesktop(3);
    ShowPage(3);
    HWND colour = PageItem(2, IDC_PREVIEW_COLOUR);
    EXPECT_TRUE(IsWindowVisible(colour));
    EXPECT_EQ(ColourInTheMiddleOf(colour), static_cast<COLORREF>(CurrentDesktopColour()));
    EXPECT_TRUE(boxes_.Shown().empty()) << "no box about a picture file named \"None\"";
}

TEST_F(DesktopContentsTest, TheCurrentDesktopIsTakenAfreshAndKept) {
    // Checks with count before indexing, because operator[] would insert an empty entry and the
    // second check would then test that entry.
    ASSERT_EQ(host_.pictures.count(0), 1u) << "opening did not take the current desktop";
    EXPECT_NE(host_.pictures[0], nullptr);
}

TEST_F(DesktopContentsTest, TheTaskListShowsTheWindowsDesktopTwoHidWithTheirIcons) {
    HWND first = CreateWindowExW(0, L"STATIC", L"Mail", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND second = CreateWindowExW(0, L"STATIC", L"Notes", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // Each record is a window, its process id and its caption. The first caption has spaces around
    // it, the second is empty.
    TheDesktopModel().RecordLeftDesktop(2, {{first, GetCurrentProcessId(), L"  Mail  "},
                                            {second, GetCurrentProcessId(), L""}});
    ChooseDesktop(2);
    HWND tasks = PageItem(2, IDC_TASKS);
    // The list trims the spaces from "  Mail  " and keeps the empty caption as a row of its own.
    EXPECT_EQ(ItemTexts(tasks), (std::vector<std::wstring>{L"Mail", L""}));
    HIMAGELIST icons = ListView_GetImageList(tasks, LVSIL_SMALL);
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(icons), 2);
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 1;
    ListView_GetItem(tasks, &item);
    // The second row uses image 1, so each window gets its own icon, added in row order.
    EXPECT_EQ(item.iImage, 1);
    wchar_t header[64] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = header;
    column.cchTextMax = 64;
    ListView_GetColumn(tasks, 0, &column);
    EXPECT_EQ(std::wstring(header), LanguageText(70));
    DestroyWindow(first);
    DestroyWindow(second);
    // Clears the model's records so no window from this test appears in a later test's lists.
    TheDesktopModel().ForgetAllWindows();
}

TEST_F(DesktopContentsTest, PinnedWindowsAreMarkedOnTheCurrentDesktopAndListedOnEveryOther) {
    HWND pinned = CreateWindowExW(0, L"STATIC", L"Clock", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 80, 60, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND plain = CreateWindowExW(0, L"STATIC", L"Letter", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 80, 60, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND hidden = CreateWindowExW(0, L"STATIC", L"Mail", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    DesktopModel& model = TheDesktopModel();
    model.RecordLeftDesktop(2, {{hidden, GetCurrentProcessId(), L"Mail"}});
    // Pinning records the window separately from any desktop's hidden windows, so it is listed for
    // every desktop.
    model.Pin({pinned, GetCurrentProcessId(), L"Clock"});

    struct Case {
        int desktop;
        // The expected rows for one desktop, each given as a caption and the text expected in the
        // second column.
        std::vector<std::pair<std::wstring, std::wstring>> rows;  // caption, mark
    } cases[] = {
        {2, {{L"Mail", L""}, {L"Clock", kPinnedMark}}},
        {0, {{L"Clock", kPinnedMark}, {L"Letter", L""}}},
    };
    for (const Case& c : cases) {
        ChooseDesktop(c.desktop);
        HWND tasks = PageItem(2, IDC_TASKS);
        // Other windows on the screen can also appear in the current desktop's list, so each
        // expected caption is looked up by name instead of by row.
        const std::vector<std::wstring> captions = ItemTexts(tasks, 0), marks = ItemTexts(tasks, 1);
        for (const auto& [caption, mark] : c.rows) {
            auto at = std::find(captions.begin(), captions.end(), caption);
            // Stops the case before marks is indexed with the end position when a caption is
            // missing.
            ASSERT_NE(at, captions.end()) << c.desktop << " lists " << std::string(caption.begin(), caption.end());
            // The mark is read from the row where the caption was found. If two rows shared a
            // caption, only the first would be checked.
            EXPECT_EQ(marks[static_cast<size_t>(at - captions.begin())], mark) << c.desktop;
        }
        wchar_t header[64] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = header;
        column.cchTextMax = 64;
        ListView_GetColumn(tasks, 1, &column);
        EXPECT_EQ(std::wstring(header), LanguageText(75));
    }
    for (HWND window : {pinned, plain, hidden}) DestroyWindow(window);
    model.ForgetAllWindows();
}

TEST_F(DesktopContentsTest, TheIconListShowsDesktopTwosStoredFilesWithIconsAndMarksTheLargeOnes) {
    const std::wstring store = places_.StoreFolder(2);
    // CreateDirectoryW makes only the last part of a path, so the store root must exist before the
    // desktop's own folder is made.
    CreateDirectoryW(places_.Locations().storeRoot.c_str(), nullptr);
    CreateDirectoryW(store.c_str(), nullptr);
    WriteFileOfSize(store + L"Notes.lnk", 10);
    ASSERT_NE(GetFileAttributesW((store + L"Notes.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    WriteFileOfSize(store + L"readme", 10);
    // Exactly 100000 bytes must not be marked, while the 100001-byte file below must be. This pins
    // the cut-off at "larger than 100000".
    WriteFileOfSize(store + L"exact.txt", 100000);
    WriteFileOfSize(store + L"large.txt", 100001);
    ChooseDesktop(2);
    HWND list = PageItem(3, IDC_ICONS);
    std::vector<std::wstring> names = ItemTexts(list);
    // The list's row order is not part of the expectation, so the names are sorted first.
    // Uppercase "Notes" sorts before the lowercase names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Notes", L"exact.txt", L"large.txt", L"readme"}));
    EXPECT_NE(ListView_GetImageList(list, LVSIL_SMALL), nullptr);
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        wchar_t name[64] = {};
        ListView_GetItemText(list, i, 0, name, 64);
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        ListView_GetItem(list, &item);
        EXPECT_GE(item.iImage, 0) << std::string(name, name + wcslen(name));
        // Large files are drawn as cut (LVIS_CUT). Every other file, including the one of exactly
        // 100000 bytes, is drawn plainly.
        const bool cut = (ListView_GetItemState(list, i, LVIS_CUT) & LVIS_CUT) != 0;
        EXPECT_EQ(cut, std::wstring(name) == L"large.txt") << std::string(name, name + wcslen(name));
        wchar_t type[64] = {};
        ListView_GetItemText(list, i, 1, type, 64);
        // Each row's second column, the file type, must have some text.
        EXPECT_NE(type[0], L'\0');
    }
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(list)), 5);
}

// On 64-bit Windows the file-icon control's lists lie above 2^32; the icon list still
// shows its icons (the heap is moved above 2^32 before the dialog opens, as Windows has it).
class DesktopContentsWithHighHandlesTest : public DesktopContentsTest {
protected:
    void SetUp() override {
        // Moves the heap before the base SetUp opens the dialog, so the dialog's lists are made at
        // the moved addresses. The move is expected to report success exactly when pointers are 8
        // bytes wide.
        ASSERT_EQ(MoveNewHeapBlocksAboveFourGigabytes(), sizeof(void*) == 8);
        DesktopContentsTest::SetUp();
    }
};

TEST_F(DesktopContentsWithHighHandlesTest, TheIconListShowsTheFileIconsWhenTheirListLiesAboveFourGigabytes) {
    const std::wstring store = places_.StoreFolder(2);
    CreateDirectoryW(places_.Locations().storeRoot.c_str(), nullptr);
    CreateDirectoryW(store.c_str(), nullptr);
    // A single ordinary file, so the list holds exactly one row.
    WriteFileOfSize(store + L"notes.txt", 10);
    ChooseDesktop(2);

    HWND list = PageItem(3, IDC_ICONS);
    const HIMAGELIST icons = ListView_GetImageList(list, LVSIL_SMALL);
    ASSERT_NE(icons, nullptr);
    // On 64-bit builds the image list handle itself must lie above 2^32. This shows the test
    // really exercises that case.
    EXPECT_EQ(IsAboveFourGigabytes(icons), sizeof(void*) == 8);
    int width = 0, height = 0;
    EXPECT_TRUE(ImageList_GetIconSize(icons, &width, &height));
    EXPECT_EQ(width, 16);
    ASSERT_EQ(ListView_GetItemCount(list), 1);
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    // iItem is left at zero by the initialiser, so this reads the only row.
    ListView_GetItem(list, &item);
    EXPECT_GE(item.iImage, 0);
    // The row's image index must fall inside the list, so the icon it names can actually be drawn.
    EXPECT_LT(item.iImage, ImageList_GetImageCount(icons));
}

TEST_F(DesktopContentsTest, ADesktopWithoutAStoreFolderShowsAnEmptyIconList) {
    // Desktop 3 has no store folder in this fixture. The missing folder must give an empty list
    // and no message box.
    ChooseDesktop(3);
    EXPECT_EQ(ListView_GetItemCount(PageItem(3, IDC_ICONS)), 0);
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A file name on disk paired with the name the icon list is expected to show for it.
struct ShownNameCase {
    const wchar_t* file;
    const wchar_t* shown;
};

TEST(ShownFileName, ALinkLosesItsExtensionAnyOtherNameStays) {
    const ShownNameCase cases[] = {{L"Notes.lnk", L"Notes"},
                                   {L"Report.LNK", L"Report"},
                                   {L"archive.tar.lnk", L"archive.tar"},
                                   {L"readme", L"readme"},
                                   {L"lnk", L"lnk"},
                                   {L"photo.jpg", L"photo.jpg"}};
    // Only a final ".lnk" is removed, in any letter case. A name that is just "lnk", with no dot,
    // stays as it is.
    for (const ShownNameCase& c : cases) EXPECT_EQ(ShownFileName(c.file), c.shown);
}

// A window the system cloaks (on another of its own virtual desktops, a suspended app's
// frame) is not seen by the user, so the current desktop's list leaves it out.
TEST_F(DesktopContentsTest, ACloakedWindowIsNotListedForTheCurrentDesktop) {
    HWND letter = CreateWindowExW(0, L"STATIC", L"Letter", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 80, 60, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND cloaked = CreateWindowExW(0, L"STATIC", L"Suspended app", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 80, 60,
                                   nullptr, nullptr, nullptr, nullptr);
    // Entering the window in the host's cloaked set makes the host report it as cloaked. Both
    // windows are otherwise alike: visible, overlapped and with captions.
    host_.cloaking.cloaked.insert(cloaked);
    ChooseDesktop(0);
    const std::vector<std::wstring> captions = ItemTexts(PageItem(2, IDC_TASKS), 0);
    EXPECT_NE(std::find(captions.begin(), captions.end(), L"Letter"), captions.end());
    EXPECT_EQ(std::find(captions.begin(), captions.end(), L"Suspended app"), captions.end());
    DestroyWindow(letter);
    DestroyWindow(cloaked);
}

}  // namespace

namespace {

// The size of the icons a list shows.
int ListIconSize(HWND list) {
    int width = 0, height = 0;
    // Reads only the width of the list's small-icon image list and uses it as the icon size.
    ImageList_GetIconSize(ListView_GetImageList(list, LVSIL_SMALL), &width, &height);
    return width;
}

}  // namespace

TEST_F(DesktopContentsTest, MovingTheOptionsDialogToA150PercentMonitorAndBackScalesThePreviewAndListsWithTheirTextsAndIcons) {
    HWND mail = CreateWindowExW(0, L"STATIC", L"Mail", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    TheDesktopModel().RecordLeftDesktop(2, {{mail, GetCurrentProcessId(), L"Mail"}});
    ChooseDesktop(2);
    ShowPage(3);
    const HWND tasks = PageItem(2, IDC_TASKS);
    const HWND icons = PageItem(3, IDC_ICONS);
    // These baselines are taken at the starting scale. Each step of the journey compares against
    // them, not against the step before.
    const int taskFont = ControlFontHeight(tasks);
    const int iconFont = ControlFontHeight(icons);
    const int taskIcon = ListIconSize(tasks);
    const RECT tabStrip = RectInParent(form_.TabStrip()->Window());
    ASSERT_GT(taskFont, 0);
    ASSERT_GT(taskIcon, 0);

    UINT from = kStartDpi;
    for (UINT dpi : kJourneyDpis) {
        SCOPED_TRACE(dpi);
        // Moves the dialog as if it had been dragged from a monitor at the from scale to one at
        // dpi, and returns the rectangle suggested for it there.
        const RECT suggested = MoveToMonitorOfScale(Dialog(), from, dpi);
        // Updates from so the next step starts at the scale the dialog is now at.
        from = dpi;
        Pump();
        ExpectRect(WindowRectOf(Dialog()), suggested, "the dialog takes the suggested rectangle");
        EXPECT_EQ(ControlFontHeight(tasks), AtDpi(taskFont, dpi)) << "the task list's text";
        EXPECT_EQ(ControlFontHeight(icons), AtDpi(iconFont, dpi)) << "the icon list's text";
        EXPECT_EQ(ListIconSize(tasks), AtDpi(taskIcon, dpi)) << "the task windows' icons";
        EXPECT_EQ(ItemTexts(tasks), std::vector<std::wstring>{L"Mail"});
        // A count of one shows the icon image list was rebuilt for the new scale, not added to.
        EXPECT_EQ(ImageList_GetImageCount(ListView_GetImageList(tasks, LVSIL_SMALL)), 1) << "its icon drawn anew";
        // The tab strip and its pages lie below the options, which grew with the scale.
        const RECT tabStripNow = RectInParent(form_.TabStrip()->Window());
        // One pixel of slack covers rounding in the scaled layout.
        EXPECT_NEAR(tabStripNow.top, AtDpi(tabStrip.top, dpi), 1) << "the tab strip's place";
        EXPECT_NEAR(tabStripNow.left, AtDpi(tabStrip.left, dpi), 1) << "the tab strip's place";
        EXPECT_GE(RectInParent(form_.Page(2)).top, tabStripNow.top) << "the wallpaper page on the tab strip";
        // The preview keeps its shape (1.3 times as wide as high) at the page's top right, as
        // high as the page unless that would take more than half its width; the task list
        // and its button keep the rest in sight.
        RECT client{};
        GetClientRect(form_.Page(2), &client);
        const RECT preview = RectInParent(PageItem(2, IDC_PREVIEW));
        // For example, a client area of 400 by 200 gives min(200*13/10 = 260, 400/2 = 200) = 200
        // wide and 200*10/13 = 153 high, using integer division.
        const int pictureWidth = std::min<int>(client.bottom * 13 / 10, client.right / 2);
        EXPECT_EQ(preview.right, client.right);
        EXPECT_EQ(preview.top, 0);
        EXPECT_EQ(preview.right - preview.left, pictureWidth);
        EXPECT_EQ(preview.bottom - preview.top, pictureWidth * 10 / 13);
        const RECT list = RectInParent(tasks), button = RectInParent(PageItem(2, IDC_ALWAYS_HERE));
        EXPECT_EQ(list.left, 0);
        EXPECT_GT(list.right - list.left, client.right / 3) << "the task list in sight beside the preview";
        EXPECT_LT(list.right, preview.left);
        // The task list must take more than half the page's height, so most of the page below the
        // preview goes to it.
        EXPECT_GT(list.bottom - list.top, client.bottom / 2);
        EXPECT_EQ(button.bottom, client.bottom) << "the button below the list";
        EXPECT_GE(button.top, list.bottom);
        EXPECT_LE(button.right, list.right);
    }
    DestroyWindow(mail);
    TheDesktopModel().ForgetAllWindows();
    // The whole move across monitors must pass without any message box.
    EXPECT_TRUE(boxes_.Shown().empty());
}
