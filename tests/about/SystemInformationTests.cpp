// The system information tool's lookup, in a registry root of the test's own (a fresh key
// below HKEY_CURRENT_USER stands for HKEY_LOCAL_MACHINE).
#include "SystemInformation.h"

#include "MessageBoxRecorder.h"
#include "RecordingAboutActions.h"
#include "ScopedHandle.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The value PATH under this key names the program itself; MSINFO under the next key names the
// folder holding it.
constexpr wchar_t kMsinfoKey[] = L"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr wchar_t kLocationKey[] = L"SOFTWARE\\Microsoft\\Shared Tools Location";

class SystemInformationTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh key under HKEY_CURRENT_USER as root, so tests do not see each
        // other's values.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_.Path().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  root_.Receive(), nullptr),
                  ERROR_SUCCESS);
    }
    HKEY Root() const { return root_.Get(); }
    // The byte count includes the NUL; type lets a test store the same text as REG_EXPAND_SZ.
    void SetText(const wchar_t* subkey, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
        RegKey key;
        ASSERT_EQ(RegCreateKeyExW(root_.Get(), subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key.Get(), name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    void SetNumber(const wchar_t* subkey, const wchar_t* name, DWORD number) {
        RegKey key;
        ASSERT_EQ(RegCreateKeyExW(root_.Get(), subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr),
                  ERROR_SUCCESS);
        // A REG_DWORD value, 4 bytes, stored in the machine's byte order.
        ASSERT_EQ(RegSetValueExW(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
                  ERROR_SUCCESS);
    }

    TempRegistryKey key_;
    RegKey root_;
    TempFolder folder_;
    MessageBoxRecorder boxes_;
};

TEST_F(SystemInformationTest, AValueReadsAsTextUpToItsNulANumberAsHexAndAnythingElseAsNotFound) {
    // 15 characters: "C:\one.exe" (10), an embedded NUL, then "rest"; reading stops at the NUL.
    SetText(kMsinfoKey, L"PATH", std::wstring(L"C:\\one.exe\0rest", 15));
    SetNumber(kMsinfoKey, L"Number", 0x1F2E);
    SetText(kMsinfoKey, L"Expandable", L"%WINDIR%\\x.exe", REG_EXPAND_SZ);
    EXPECT_EQ(RegistryValueText(Root(), kMsinfoKey, L"PATH"), L"C:\\one.exe");
    // A number reads as "&h" followed by its hex digits in capitals.
    EXPECT_EQ(RegistryValueText(Root(), kMsinfoKey, L"Number"), L"&h1F2E");
    // Expandable strings read as not found, the same as a missing value or key.
    EXPECT_EQ(RegistryValueText(Root(), kMsinfoKey, L"Expandable"), L"");
    EXPECT_EQ(RegistryValueText(Root(), kMsinfoKey, L"Missing"), L"");
    EXPECT_EQ(RegistryValueText(Root(), L"SOFTWARE\\Missing", L"PATH"), L"");
}

TEST_F(SystemInformationTest, ThePathValueComesFirstThenMsinfo32InTheRegisteredFolderWhenItExists) {
    const std::wstring tools = folder_.Subfolder(L"msinfo");
    const std::wstring msinfo32 = folder_.WriteFile(L"msinfo\\MSINFO32.EXE", 8);
    // Subfolder's result ends in a backslash, which the cut on 626 relies on.
    const std::wstring empty = folder_.Subfolder(L"empty");

    EXPECT_EQ(SystemInformationTool(Root()), L"") << "nothing registered";
    SetText(kLocationKey, L"MSINFO", empty);
    EXPECT_EQ(SystemInformationTool(Root()), L"") << "the folder holds no MSINFO32.EXE";
    SetText(kLocationKey, L"MSINFO", tools);
    EXPECT_EQ(SystemInformationTool(Root()), msinfo32) << "a folder ending in a backslash";
    SetText(kLocationKey, L"MSINFO", tools.substr(0, tools.size() - 1));
    // Without the backslash, the lookup supplies the separator itself.
    EXPECT_EQ(SystemInformationTool(Root()), msinfo32) << "a folder without the backslash";
    SetText(kMsinfoKey, L"PATH", L"C:\\Elsewhere\\msinfo32.exe");
    // The PATH file is never created, yet it is returned ahead of the folder's existing
    // MSINFO32.EXE.
    EXPECT_EQ(SystemInformationTool(Root()), L"C:\\Elsewhere\\msinfo32.exe") << "PATH wins, existing or not";
}

TEST_F(SystemInformationTest, StartingSaysSoWhenThereIsNoToolOrItCannotBeStarted) {
    RecordingAboutActions actions;
    // Nothing is registered yet, so nothing starts and the message is shown once.
    StartSystemInformation(nullptr, Root(), actions);
    EXPECT_TRUE(actions.started.empty());
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, L"No Systeminformation available at the Moment!");
    EXPECT_EQ(boxes_.Shown()[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

    boxes_.Clear();
    SetText(kMsinfoKey, L"PATH", L"C:\\Tools\\msinfo32.exe");
    StartSystemInformation(nullptr, Root(), actions);
    EXPECT_EQ(actions.started, (std::vector<std::wstring>{L"C:\\Tools\\msinfo32.exe"}));
    EXPECT_TRUE(boxes_.Shown().empty());

    // A failed start gives the same message; boxes_ was empty after 644, so the one box counted is
    // this one.
    actions.startSucceeds = false;
    StartSystemInformation(nullptr, Root(), actions);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, L"No Systeminformation available at the Moment!");
}

}  // namespace
