// The file-icon list hosted by class name in the project's container: indexes shared by
// one file type and kept apart per file, folders, drives and open states under keys of
// their own, blank paths, lists of equal length after every call, a Greek file name, no
// icon or GDI object left behind, its face and its About member, which takes no argument.
#include "AboutBoxIds.h"
#include "AboutTexts.h"
#include "CallerError.h"
#include "DialogDriver.h"
#include "GuiObjectCounts.h"
#include "IconRequest.h"
#include "LateBound.h"
#include "MessageBoxRecorder.h"
#include "QuillonTestSupport.h"
#include "ShellIcons.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <ocidl.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    // Every character above ASCII becomes '?', so SCOPED_TRACE gets a plain char string even for a
    // name such as the Greek one below.
    for (wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

// Any other member, FileIconNumGet included, is treated as a per-type look-up.
IconMethod MethodOf(const std::wstring& member) {
    if (member == L"FileIconNumGetEx") return IconMethod::PerFile;
    if (member == L"FileOpenIconNumGet") return IconMethod::OpenState;
    return IconMethod::PerType;
}

// Whether the shell describes what member asks it about path: the look-up's own first
// query, asked here directly.
bool ShellDescribes(const std::wstring& member, const std::wstring& path) {
    // The tests use this to tell whether the shell has an icon on this machine; when it has none,
    // the control gives 0 and adds nothing.
    const std::wstring lowered = LoweredPath(path);
    const IconMethod method = MethodOf(member);
    const IconRequest request = RequestFor(method, KindOfPath(lowered, method), lowered);
    if (ShellAnswer(request.queryName, request.flags.large)) return true;
    // An open-state request counts only if the large size answers, while the other methods accept
    // any of the three sizes.
    return method != IconMethod::OpenState &&
           (ShellAnswer(request.queryName, request.flags.small) || ShellAnswer(request.queryName, request.flags.tile));
}

BITMAPINFO TopDownBitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 comes first in memory; 32 bits with
    // BI_RGB gives one DWORD per pixel.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Top-down pixels of image index of list drawn on the button face, as the control draws.
std::vector<DWORD> PixelsOf(HIMAGELIST list, int index) {
    int width = 0, height = 0;
    ImageList_GetIconSize(list, &width, &height);
    BITMAPINFO info = TopDownBitmap(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    // The bitmap is filled with the button face first, so transparent parts come out the same for
    // any list drawn here.
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    ImageList_DrawEx(list, index, dc, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
    // GdiFlush makes sure the drawing has reached the bits before they are copied.
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + width * height);
    // The top byte is cleared so that only the colour is compared.
    for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
    // The previous object is selected back before the DC and the bitmap are deleted.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
}

class FileIconListTest : public testing::Test {
protected:
    IDispatch* Control() { return form_.Control().Dispatch(); }

    // After every look-up the three lists must still have equal counts.
    LookUpResult Call(const wchar_t* member, const std::wstring& path) {
        LookUpResult result = LookUp(Control(), member, path);
        ExpectListsInStep();
        return result;
    }
    void ExpectListsInStep() {
        const ListCounts counts = CountsOf(Control());
        EXPECT_EQ(counts.large, counts.small);
        EXPECT_EQ(counts.tile, counts.small);
    }
    int Count() { return CountsOf(Control()).small; }
    // KeyIndex is 1-based: a key filed at image index n answers n + 1, and an absent key answers
    // 0.
    long SmallKeyIndex(const std::wstring& key) {
        Variant list = GetProperty(Control(), L"SmallIcons");
        return CallMember(list.Get().pdispVal, L"KeyIndex", {Variant(key)}).AsLong();
    }

    MessageBoxRecorder boxes_;
    QuillonForm form_;
    TempFolder folder_;
};

// The path is lowered in place, and a .txt type is filed as a.txt. The first new type takes index
// 3, a second .txt file finds it there, the count becomes 4 and the key answers 3 + 1.
TEST_F(FileIconListTest, FilesOfOneTypeShareTheFirstNewIndexThree) {
    EXPECT_EQ(Count(), 3);
    const LookUpResult first = Call(L"FileIconNumGet", L"C:\\Temp\\A.TXT");
    EXPECT_EQ(first.pathAfter, L"c:\\temp\\a.txt");
    if (!ShellDescribes(L"FileIconNumGet", L"c:\\temp\\a.txt")) {
        EXPECT_EQ(first.index, 0);
        EXPECT_FALSE(first.added);
        return;
    }
    EXPECT_EQ(first.index, 3);
    EXPECT_TRUE(first.added);
    const LookUpResult second = Call(L"FileIconNumGet", L"c:\\temp\\b.txt");
    EXPECT_EQ(second.index, 3);
    EXPECT_FALSE(second.added);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(SmallKeyIndex(L"a.txt"), 4);
}

TEST_F(FileIconListTest, APathPassedByValueFindsTheSameImageAsOnePassedByReference) {
    const std::wstring file = folder_.WriteFile(L"Listed.txt", 10);
    const LookUpResult byReference = Call(L"FileIconNumGetEx", file);
    // LookUp passes the path by reference, while this call passes it by value; both must give the
    // same index, and an empty path by value gives 1.
    EXPECT_EQ(form_.Control().Call(L"FileIconNumGetEx", {Variant(file)}).AsLong(), byReference.index);
    EXPECT_EQ(form_.Control().Call(L"FileIconNumGet", {Variant(L"")}).AsLong(), 1);
    ExpectListsInStep();
}

TEST_F(FileIconListTest, AnEmptyOrBlankPathGivesOneAndTouchesNoList) {
    for (const wchar_t* path : {L"", L"    "}) {
        const LookUpResult result = Call(L"FileIconNumGet", path);
        EXPECT_EQ(result.index, 1);
        EXPECT_FALSE(result.added);
        // A blank path is returned as given, neither lowered nor trimmed, and for all three
        // members no list grows beyond its three starting images.
        EXPECT_EQ(result.pathAfter, path);
    }
    EXPECT_EQ(Call(L"FileIconNumGetEx", L"").index, 1);
    EXPECT_EQ(Call(L"FileOpenIconNumGet", L"  ").index, 1);
    EXPECT_EQ(Count(), 3);
}

TEST_F(FileIconListTest, ExistingFilesGetImagesOfTheirOwnAndAMissingOneItsTypes) {
    const std::wstring one = folder_.WriteFile(L"One.txt", 10);
    const std::wstring two = folder_.WriteFile(L"Two.txt", 10);
    const LookUpResult first = Call(L"FileIconNumGetEx", one);
    const LookUpResult second = Call(L"FileIconNumGetEx", two);
    EXPECT_EQ(first.pathAfter, LoweredPath(one));
    if (!ShellDescribes(L"FileIconNumGetEx", one)) {
        EXPECT_EQ(first.index, 0);
        EXPECT_EQ(second.index, 0);
        return;
    }
    EXPECT_TRUE(first.added);
    EXPECT_TRUE(second.added);
    EXPECT_NE(first.index, second.index);
    // A per-file image is filed under the file's full lowered path, so two files of one type get
    // two images.
    EXPECT_EQ(SmallKeyIndex(LoweredPath(one)), first.index + 1);
    EXPECT_EQ(SmallKeyIndex(LoweredPath(two)), second.index + 1);
    // Asked again, each file finds its own image.
    EXPECT_EQ(Call(L"FileIconNumGetEx", one).index, first.index);

    const LookUpResult missing = Call(L"FileIconNumGetEx", folder_.Path() + L"Missing.TXT");
    const LookUpResult byType = Call(L"FileIconNumGet", one);
    EXPECT_EQ(missing.index, byType.index);
    // A file that does not exist falls back to its type: it gets the same index as FileIconNumGet
    // under a.txt, not the per-file image.
    EXPECT_EQ(SmallKeyIndex(L"a.txt"), missing.index + 1);
    EXPECT_NE(missing.index, first.index);
}

struct KeyCase {
    const wchar_t* member;
    std::wstring path;
    std::wstring key;
};

TEST_F(FileIconListTest, FoldersDrivesAndOpenStatesAreKeptUnderKeysOfTheirOwn) {
    const std::wstring sub = folder_.Subfolder(L"Sub.Folder");
    const std::wstring lowered = LoweredPath(sub);
    // Folders share the lowered path as key for both members, while open states add the open_
    // prefix. A file's open state uses its type key, and a name without an extension or ending in
    // a dot is filed as a.
    const KeyCase cases[] = {
        {L"FileIconNumGet", sub, lowered},
        {L"FileIconNumGetEx", sub, lowered},
        {L"FileOpenIconNumGet", sub, L"open_" + lowered},
        {L"FileIconNumGet", L"C:\\", L"c:\\"},
        {L"FileOpenIconNumGet", L"C:", L"open_c:"},
        {L"FileOpenIconNumGet", L"c:\\temp\\Notes.TXT", L"open_a.txt"},
        {L"FileOpenIconNumGet", L"c:\\tools\\Run.exe", L"open_a.exe"},
        {L"FileIconNumGet", sub + L"\\README", L"a."},
        {L"FileIconNumGet", L"c:\\name.", L"a."},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(Narrow(c.member) + " " + Narrow(c.path));
        const int before = Count();
        // known is read before the call because an earlier case may already have filed the key.
        // The second case, for example, finds the folder the first one added, so it adds nothing.
        const bool known = SmallKeyIndex(c.key) != 0;
        const LookUpResult result = Call(c.member, c.path);
        // An unknown key the shell cannot describe gives 0 and leaves the count unchanged.
        if (!known && !ShellDescribes(c.member, c.path)) {
            EXPECT_EQ(result.index, 0);
            EXPECT_FALSE(result.added);
            EXPECT_EQ(Count(), before);
            continue;
        }
        EXPECT_EQ(result.added, !known);
        EXPECT_EQ(SmallKeyIndex(c.key), result.index + 1);
        EXPECT_EQ(Count(), known ? before : before + 1);
    }
    // A folder's normal and open images are two.
    EXPECT_NE(SmallKeyIndex(lowered), SmallKeyIndex(L"open_" + lowered));
}

TEST_F(FileIconListTest, AGreekFileNameGetsTheShellsIconOfThatFile) {
    const std::wstring name = L"\x03a9\x03bc\x03ad\x03b3\x03b1.txt";  // Ωμέγα.txt
    const std::wstring path = folder_.WriteFile(name, 10);
    const LookUpResult result = Call(L"FileIconNumGetEx", path);
    EXPECT_EQ(result.pathAfter, LoweredPath(path));
    // The shell is asked directly with the same small-list flags the control uses for the same
    // lowered path.
    const IconRequest request = RequestFor(IconMethod::PerFile, PathKind::ExistingFile, LoweredPath(path));
    SHFILEINFOW shell{};
    const HIMAGELIST system = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(LoweredPath(path).c_str(), FILE_ATTRIBUTE_NORMAL, &shell, sizeof shell, request.flags.small));
    // A zero return means the shell gives nothing for this file, and the control must then give 0.
    if (!system) {
        EXPECT_EQ(result.index, 0);
        return;
    }
    ASSERT_TRUE(result.added);
    EXPECT_EQ(SmallKeyIndex(LoweredPath(path)), result.index + 1);
    // Both images are drawn the same way onto the button face, so equal pixels mean the control
    // stored the shell's own icon.
    const std::vector<DWORD> ours = PixelsOf(ListHandle(Control(), L"hsiml"), result.index);
    const std::vector<DWORD> shells = PixelsOf(system, shell.iIcon);
    EXPECT_EQ(ours, shells);
    const DWORD face = GetSysColor(COLOR_BTNFACE);
    // GetSysColor gives red in the low byte while DIB pixels hold blue there, so red and blue are
    // swapped: 0x00112233 becomes 0x00332211.
    const DWORD faceBgr = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
    bool drawn = false;
    // At least one pixel must differ from the face, otherwise the stored image is blank.
    for (DWORD pixel : ours) drawn = drawn || pixel != faceBgr;
    EXPECT_TRUE(drawn) << "the image is empty";
}

TEST_F(FileIconListTest, LookUpsLeaveNoIconOrGdiObjectBehind) {
    const std::wstring file = folder_.WriteFile(L"Kept.txt", 10);
    const std::wstring sub = folder_.Subfolder(L"Kept");
    auto round = [&](int first, int count) {
        for (int i = first; i < first + count; ++i) {
            // Each i gives a new extension, .qtype0 to .qtype104, so each call pair files a new
            // type.
            const std::wstring type = L"c:\\temp\\file" + std::to_wstring(i) + L".qtype" + std::to_wstring(i);
            Call(L"FileIconNumGet", type);
            Call(L"FileIconNumGet", type);  // found again
            Call(L"FileOpenIconNumGet", type);
        }
        Call(L"FileIconNumGetEx", file);
        Call(L"FileIconNumGet", sub);
        Call(L"FileOpenIconNumGet", sub);
    };
    // The first five types are looked up before counting, so one-time allocations fall outside the
    // measurement.
    round(0, 5);  // the shell and the lists make what they keep for good
    const GuiObjectCounts before = CurrentGuiObjectCounts();
    round(5, 100);
    const GuiObjectCounts after = CurrentGuiObjectCounts();
    EXPECT_EQ(after.gdi, before.gdi);
    EXPECT_EQ(after.user, before.user);
    EXPECT_GT(before.gdi, 0u);
    // Each new type adds a normal and an open_ image, so 100 types give at least 3 + 200.
    EXPECT_GE(Count(), 3 + 2 * 100);
}

TEST_F(FileIconListTest, TheListObjectsAnswerForTheNativeLists) {
    struct ListCase {
        const wchar_t* object;
        const wchar_t* handle;
        long size;
    };
    // One type is added first, so the counts compared below are not just the three starting
    // images.
    Call(L"FileIconNumGet", L"c:\\x.quillonlist");
    for (const ListCase& c : {ListCase{L"Icons", L"himl", 32}, ListCase{L"SmallIcons", L"hsiml", 16},
                              ListCase{L"Tiles", L"htiml", 48}}) {
        SCOPED_TRACE(Narrow(c.object));
        Variant list = GetProperty(Control(), c.object);
        ASSERT_EQ(list.Type(), VT_DISPATCH);
        IDispatch* object = list.Get().pdispVal;
        Variant handle = GetProperty(object, L"hImageList");
        // Each list object must report the same handle as the control's matching property.
        EXPECT_EQ(handle.AsLong(), GetProperty(Control(), c.handle).AsLong());
        EXPECT_EQ(GetProperty(object, L"Count").AsLong(), ImageList_GetImageCount(ListHandle(Control(), c.handle)));
        EXPECT_EQ(GetProperty(object, L"ImageWidth").AsLong(), c.size);
        EXPECT_EQ(GetProperty(object, L"ImageHeight").AsLong(), c.size);
        EXPECT_EQ(CallMember(object, L"KeyExists", {Variant(L"no such key")}).Get().boolVal, VARIANT_FALSE);
    }
    Variant large = GetProperty(Control(), L"Icons");
    // The large list's Default sits at image 0, so its 1-based KeyIndex is 1.
    EXPECT_EQ(CallMember(large.Get().pdispVal, L"KeyIndex", {Variant(L"Default")}).AsLong(), 1);
}

TEST_F(FileIconListTest, ItsFaceIsA495TwipSquareShowingTheGenericIcon) {
    HDC screen = GetDC(nullptr);
    // 1440 twips make an inch, so at 96 dots per inch 495 twips give 495 * 96 / 1440 = 33 pixels.
    const int side = MulDiv(495, GetDeviceCaps(screen, LOGPIXELSX), 1440);
    ReleaseDC(nullptr, screen);
    RECT client{};
    GetClientRect(form_.Control().Window(), &client);
    EXPECT_EQ(client.right, side);
    EXPECT_EQ(client.bottom, side);

    ComPtr<IViewObject> view;
    ASSERT_HRESULT_SUCCEEDED(form_.Control().Object()->QueryInterface(IID_PPV_ARGS(&view)));
    BITMAPINFO info = TopDownBitmap(side, side);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECTL bounds{0, 0, side, side};
    // The control paints its face into the memory DC through IViewObject, not through its window.
    EXPECT_HRESULT_SUCCEEDED(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0));
    GdiFlush();
    const DWORD* pixels = static_cast<const DWORD*>(bits);
    // The middle of the sheet of paper, and the window colour beside it.
    EXPECT_EQ(pixels[16 * side + 16] & 0xFFFFFF, 0xFAF0C8u);
    const DWORD window = GetSysColor(COLOR_WINDOW);
    // The pixel beside the sheet must be the window colour, converted to DIB byte order as above.
    EXPECT_EQ(pixels[16 * side + 1] & 0xFFFFFF,
              ((window & 0xFF) << 16) | (window & 0xFF00) | ((window >> 16) & 0xFF));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST_F(FileIconListTest, AboutboxShowShowsTheModalAboutBoxOfQuillonpicWhichClosesAgain) {
    std::wstring caption, warning;
    bool pictureShown = false;
    HWND owner = nullptr;
    // The box's links are never clicked here: the library opens them with the shell.
    DialogDriver driver([&](HWND dialog) {
        caption = WindowText(dialog);
        warning = WindowText(GetDlgItem(dialog, IDC_ABOUT_WARNING));
        pictureShown = IsWindowVisible(GetDlgItem(dialog, IDC_ABOUT_APPLICATION)) != FALSE;
        owner = GetWindow(dialog, GW_OWNER);
        ClickButton(dialog, IDC_ABOUT_OK);
    });
    form_.Control().Call(L"AboutboxShow");
    ASSERT_TRUE(driver.Ran()) << "AboutboxShow returns only once the box is closed";
    // rfind at position 0 returning 0 means the caption starts with this text.
    EXPECT_EQ(caption.rfind(L"Quillonpic - Control, Version: ", 0), 0u) << std::string(caption.begin(), caption.end());
    EXPECT_EQ(warning, WarningText(2)) << "the English warning";
    EXPECT_TRUE(pictureShown) << "the generic icon";
    // The box must be owned by the top-level window that holds the control.
    EXPECT_EQ(owner, GetAncestor(form_.Control().Window(), GA_ROOT));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(FileIconListTest, AboutboxShowWithAnArgumentIsTheCallersErrorAndShowsNoBox) {
    // The driver would close a box if one appeared, so that a failing test does not hang.
    DialogDriver driver([&](HWND dialog) { ClickButton(dialog, IDC_ABOUT_OK); });
    const AppError error = ErrorOf([&] { CallMember(Control(), L"AboutboxShow", {Variant(1L)}); });
    // Dispatch rejects the extra argument with DISP_E_BADPARAMCOUNT before the member runs.
    EXPECT_EQ(error.Number(), DISP_E_BADPARAMCOUNT);
    EXPECT_FALSE(driver.Ran()) << "no About box for a call the member does not take";
    EXPECT_TRUE(boxes_.Shown().empty());
}

}  // namespace
