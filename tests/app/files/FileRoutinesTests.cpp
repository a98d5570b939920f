#include "FileRoutines.h"
#include "ShellRoutines.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>

namespace {

// Both names are built from escaped wide characters, so the source stays plain ASCII; the listing
// must give them back unchanged.
const std::wstring kGreek = L"\x03b5\x03b9\x03ba\x03cc\x03bd\x03b1.txt";
const std::wstring kJapanese = L"\x65e5\x672c\x8a9e\x30d5\x30a1\x30a4\x30eb.txt";

// Sorts the listed names so a test can compare them with a sorted list, whatever order the listing
// returns them in.
std::vector<std::wstring> NamesIn(const std::wstring& pattern) {
    std::vector<std::wstring> names;
    for (const PlainFile& f : ListPlainFiles(pattern)) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    return names;
}

// desktop.ini gets hidden plus system and system.dat only system, so a single attribute and the
// combination must both drop out. The subfolder is missing from the expected names while the
// zero-byte file stays. A pattern matching nothing and a pattern inside a missing folder both give
// an empty list, not an error.
TEST(FileRoutines, ListingSkipsFoldersAndHiddenOrSystemFilesAndGivesSizes) {
    TempFolder folder;
    folder.WriteFile(L"a.txt", 10);
    folder.WriteFile(L"empty.txt", 0);
    folder.Subfolder(L"sub");
    std::wstring hidden = folder.WriteFile(L"desktop.ini", 5);
    SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    std::wstring system = folder.WriteFile(L"system.dat", 5);
    SetFileAttributesW(system.c_str(), FILE_ATTRIBUTE_SYSTEM);

    EXPECT_EQ(NamesIn(folder.Path() + L"*"), (std::vector<std::wstring>{L"a.txt", L"empty.txt"}));
    std::vector<PlainFile> files = ListPlainFiles(folder.Path() + L"a.*");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].size, 10u);
    EXPECT_TRUE(ListPlainFiles(folder.Path() + L"*.nothing").empty());
    EXPECT_TRUE(ListPlainFiles(folder.Path() + L"missing\\*").empty());
}

TEST(FileRoutines, NamesOutsideTheAnsiCodePageAreListed) {
    TempFolder folder;
    folder.WriteFile(kGreek, 100);
    folder.WriteFile(kJapanese, 200);
    std::vector<std::wstring> expected = {kGreek, kJapanese};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder.Path() + L"*"), expected);
}

TEST(FileRoutines, Win32FileErrorsBecomeRuntimeFileErrors) {
    // Each pair is a Win32 code and the runtime file error number it must become, and several
    // codes share one number: both sharing and lock violations give 70, both disk-full codes give
    // 61. The last case shows that a code without a mapping passes through as its own value.
    const std::pair<DWORD, long> cases[] = {
        {ERROR_SUCCESS, 0},           {ERROR_FILE_NOT_FOUND, 53},    {ERROR_PATH_NOT_FOUND, 76},
        {ERROR_ACCESS_DENIED, 75},    {ERROR_SHARING_VIOLATION, 70}, {ERROR_LOCK_VIOLATION, 70},
        {ERROR_HANDLE_DISK_FULL, 61}, {ERROR_DISK_FULL, 61},         {ERROR_DIR_NOT_EMPTY, 75},
        {ERROR_INVALID_NAME, 52},     {ERROR_FILE_EXISTS, 58},       {ERROR_ALREADY_EXISTS, 58},
        {ERROR_NOT_READY, static_cast<long>(ERROR_NOT_READY)},
    };
    for (const auto& [win32Error, expected] : cases) EXPECT_EQ(RuntimeFileError(win32Error), expected) << win32Error;
}

TEST(FileRoutines, FolderExistsOnlyForFolders) {
    TempFolder folder;
    std::wstring file = folder.WriteFile(L"f.txt", 1);
    EXPECT_TRUE(FolderExists(folder.Path()));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FolderExists(folder.Path() + L"none"));
}

TEST(ShellRoutines, CreateFolderPathMakesEveryMissingParent) {
    TempFolder folder;
    // The first call builds a, b and c in turn and returns 0; the second call finds the whole path
    // already there and returns ERROR_ALREADY_EXISTS.
    EXPECT_EQ(CreateFolderPath(folder.Path() + L"a\\b\\c"), 0);
    EXPECT_TRUE(FolderExists(folder.Path() + L"a\\b\\c"));
    EXPECT_EQ(CreateFolderPath(folder.Path() + L"a\\b\\c"), ERROR_ALREADY_EXISTS);
}

TEST(ShellRoutines, SpecialFoldersExist) {
    for (int csidl : {CSIDL_DESKTOP_FOLDER, CSIDL_USER_APPDATA}) {
        std::wstring path = ShellFolderPath(csidl);
        EXPECT_FALSE(path.empty());
        EXPECT_TRUE(FolderExists(path));
    }
}

// 32 characters is the 128-bit GUID written as hex digits without braces or dashes; two calls
// giving different strings shows each one is newly generated.
TEST(ShellRoutines, NewGuidStringIs32UpperCaseHexDigitsAndUnique) {
    std::wstring a = NewGuidString();
    std::wstring b = NewGuidString();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'); }));
    EXPECT_NE(a, b);
}

// A common control the program creates, and how a test tells that the window really is
// one: an item added through the control's own message is counted by the control.
struct CommonControlCase {
    const wchar_t* windowClass;
    DWORD style;
    void (*addItem)(HWND control, HWND owner);
    UINT countMessage;
};

void AddListViewItem(HWND control, HWND) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"Desktop 1");
    SendMessageW(control, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void AddTab(HWND control, HWND) {
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"Desktop 1");
    SendMessageW(control, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void AddTool(HWND control, HWND owner) {
    TTTOOLINFOW tool = {};
    // TTTOOLINFOW_V1_SIZE is the oldest structure layout, which every common-controls version
    // accepts. TTF_IDISHWND makes uId the owner's handle, so the tool covers the owner window
    // itself and needs no rectangle.
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(owner);
    tool.lpszText = const_cast<wchar_t*>(L"Exit");
    SendMessageW(control, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

TEST(ShellRoutines, AfterInitialisationTheProgramsCommonControlsCanBeCreated) {
    ASSERT_TRUE(InitialiseCommonControls());
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    const CommonControlCase cases[] = {
        {WC_LISTVIEWW, WS_CHILD | LVS_REPORT, AddListViewItem, LVM_GETITEMCOUNT},
        {WC_TABCONTROLW, WS_CHILD, AddTab, TCM_GETITEMCOUNT},
        {TOOLTIPS_CLASSW, WS_POPUP | TTS_ALWAYSTIP, AddTool, TTM_GETTOOLCOUNT},
    };
    for (const CommonControlCase& c : cases) {
        const std::string name(c.windowClass, c.windowClass + wcslen(c.windowClass));
        // The list view and the tab control are children of the owner; the tooltip is a popup and
        // is created without a parent.
        HWND parent = (c.style & WS_CHILD) ? owner : nullptr;
        HWND control = CreateWindowExW(0, c.windowClass, L"", c.style, 0, 0, 100, 50, parent, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control, nullptr) << name;
        wchar_t className[64] = {};
        GetClassNameW(control, className, 64);
        // Compared without case, because the system may report the registered class name in a
        // different case than the constant.
        EXPECT_EQ(_wcsicmp(className, c.windowClass), 0) << name;
        EXPECT_EQ(SendMessageW(control, c.countMessage, 0, 0), 0) << name;
        c.addItem(control, owner);
        EXPECT_EQ(SendMessageW(control, c.countMessage, 0, 0), 1) << name;
        DestroyWindow(control);
    }
    DestroyWindow(owner);
}

TEST(ShellRoutines, TheEndStepTurnsOffTheSystemErrorBoxForFaults) {
    // SetErrorMode sets the new mode and returns the old one. The first call saves the mode and
    // clears it; the second restores it and returns whatever EndCommonControls set. Only the
    // fault-box flag of that value is checked.
    const UINT before = SetErrorMode(0);
    EndCommonControls();
    const UINT after = SetErrorMode(before);
    EXPECT_NE(after & SEM_NOGPFAULTERRORBOX, 0u);
}

}  // namespace

namespace {

// Only a drive letter followed by a backslash, or a leading double backslash, counts. A bare "C:",
// a drive-relative "C:Desktop", a root-relative "\Users" and the empty string do not count.
TEST(FileRoutines, OnlyDriveAndSharePathsAreFullPaths) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"C:\\Users\\Desktop", true}, {L"c:\\", true},  {L"\\\\server\\share\\Desktop", true},
        {L"", false},                  {L"\\", false},   {L"\\Users", false},
        {L"C:", false},                {L"C:Desktop", false}, {L"Desktop", false},
        {L".\\Desktop", false},
    };
    for (const auto& [path, full] : cases) {
        EXPECT_EQ(IsFullPath(path), full) << std::string(path, path + wcslen(path));
    }
}

// Full paths are normalised before the prefix is added. Forward slashes become backslashes and
// "Public\.." collapses, so "C:/Users/Public/../Desktop/a.txt" becomes
// "\\?\C:\Users\Desktop\a.txt". A share path takes the "\\?\UNC\" form without its own two leading
// backslashes. Paths already prefixed, empty paths and relative paths come back as given.
TEST(FileRoutines, TheLongPathFormIsTakenOnlyForFullPaths) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Users\\Desktop\\", L"\\\\?\\C:\\Users\\Desktop\\"},
        {L"C:\\Users\\Desktop\\a.txt", L"\\\\?\\C:\\Users\\Desktop\\a.txt"},
        {L"C:/Users/Public/../Desktop/a.txt", L"\\\\?\\C:\\Users\\Desktop\\a.txt"},
        {L"\\\\server\\share\\a.txt", L"\\\\?\\UNC\\server\\share\\a.txt"},
        {L"\\\\?\\C:\\already", L"\\\\?\\C:\\already"},
        {L"", L""},
        {L"\\", L"\\"},
        {L"relative\\a.txt", L"relative\\a.txt"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(LongPathForm(path), expected) << std::string(path, path + wcslen(path));
    }
}

}  // namespace
