// Export, import and file association against the real registry and real files.
#include "AsciiText.h"
#include "Registry.h"
#include "RegistryText.h"
#include "RegistryTree.h"
#include "SystemText.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string FileBytes(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream file(path.c_str(), std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::string Ansi(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

RegBytes Utf16Bytes(std::wstring_view text) {
    const BYTE* begin = reinterpret_cast<const BYTE*>(text.data());
    return RegBytes(begin, begin + text.size() * sizeof(wchar_t));
}

class RegistryFileTest : public testing::Test {
protected:
    // Creates the key below the temporary root, with any missing parent keys, and sets one value;
    // an empty subkey means the root itself. An ASSERT failing here only returns from this helper,
    // so the calling test keeps running.
    void Set(const std::wstring& subkey, const std::wstring& name, DWORD type, const RegBytes& data) {
        HKEY key;
        std::wstring path = subkey.empty() ? root.Path() : root.Path() + L"\\" + subkey;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // Bytes behind the data that are no NUL: text data without a closing NUL stays so.
        RegBytes padded(data);
        // The length passed below stays data.size(), so these three bytes never reach the
        // registry; they only make sure the bytes after the data are not NUL.
        padded.insert(padded.end(), 3, 0xFF);
        // Empty data passes a null pointer with length zero, which stores a value that has no
        // bytes at all.
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, data.empty() ? nullptr : padded.data(),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void CreateKey(const std::wstring& subkey) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (root.Path() + L"\\" + subkey).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Keys are indexed by their path relative to the root, with "" for the root itself; the
    // lookups in these tests use upper-case key and value names.
    RegistryTree Tree() const { return ReadRegistryTree(HKEY_CURRENT_USER, root.Path()); }
    std::wstring FullPath() const { return L"HKEY_CURRENT_USER\\" + root.Path(); }
    // The test key with everything below it, and values of any size.
    ImportScope Own() const { return {{{HKEY_CURRENT_USER, root.Path()}}, SIZE_MAX}; }
    // A REGEDIT4 file in the temporary folder.
    std::wstring RegFile(const std::string& bytes) const {
        // Every call writes the same import.reg, so a test that calls this twice keeps only the
        // later contents.
        std::wstring path = folder.Path() + L"import.reg";
        WriteBytes(path, bytes);
        return path;
    }

    TempRegistryKey root;
    TempFolder folder;
    Registry reg;
};

TEST_F(RegistryFileTest, TreeOfEveryValueTypeComesBackEqualAfterExportDeleteAndImport) {
    Set(L"", L"", REG_SZ, TextData(L""));  // an empty default value
    Set(L"", L"Name", REG_SZ, TextData(L"Desktop 1"));
    Set(L"", L"Größe und Maß", REG_SZ, TextData(L"Straße \"zwei\" C:\\Bilder\\"));
    Set(L"", L"Empty", REG_SZ, TextData(L""));
    // A string value with zero bytes, kept apart from "Empty" above so the round trip has to tell
    // the two apart.
    Set(L"", L"No data", REG_SZ, {});
    // Exactly four bytes, 'a' and 'b' as UTF-16, with no terminating NUL.
    Set(L"", L"No closing NUL", REG_SZ, Utf16Bytes(L"ab"));
    // Three bytes, an odd length for a UTF-16 type, so the export cannot treat the data as whole
    // characters.
    Set(L"", L"Odd length", REG_MULTI_SZ, RegBytes{0x61, 0, 0x62});
    Set(L"", L"Percent", REG_SZ, TextData(L"%PATH% stays text"));
    Set(L"", L"Greek", REG_SZ, TextData(L"\x03b1\x03b2\x03b3 \x65e5\x672c"));
    Set(L"", L"Lines", REG_SZ, TextData(L"one\r\ntwo"));
    // A value whose name is literally "@". It must stay apart from the default value, which the
    // file writes as a bare @.
    Set(L"", L"@", REG_SZ, TextData(L"a value named @"));
    Set(L"", L"Expand", REG_EXPAND_SZ, TextData(L"%SystemRoot%\\\x03c9.bmp"));
    Set(L"", L"Multi", REG_MULTI_SZ, Utf16Bytes(std::wstring(L"one\0\x03b4\0\0", 7)));
    Set(L"", L"Binary", REG_BINARY, RegBytes{0, 1, 0x7F, 0x80, 0xFF});
    Set(L"", L"Empty binary", REG_BINARY, {});
    // The bytes are stored little-endian, so they read as 0x92345678, which is the dword the file
    // is expected to hold.
    Set(L"", L"Dword", REG_DWORD, RegBytes{0x78, 0x56, 0x34, 0x92});
    Set(L"", L"Big endian", REG_DWORD_BIG_ENDIAN, RegBytes{0x12, 0x34, 0x56, 0x78});
    Set(L"", L"Qword", REG_QWORD, RegBytes{1, 2, 3, 4, 5, 6, 7, 8});
    Set(L"", L"None", REG_NONE, {});
    RegBytes large(1000);
    // Each byte is i * 31 cut to eight bits; for example i = 9 gives 279, which is stored as 23
    // (0x17).
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<BYTE>(i * 31);
    // The backslash makes this two key levels, and the brackets test key names that contain the
    // characters of a key line.
    Set(L"Überschrift\\Tiefer [1]", L"Large", REG_BINARY, large);
    Set(L"Überschrift", L"", REG_SZ, TextData(L"ü"));
    CreateKey(L"Empty key");
    CreateKey(L"Überschrift\\Leer; mit = Zeichen");

    RegistryTree before = Tree();
    // Five keys: the root, "Überschrift", its two subkeys, and "Empty key". Keys without values
    // count too.
    ASSERT_EQ(before.keys.size(), 5u);
    // Confirms the registry kept the unterminated four bytes, so the later comparison shows that
    // export and import preserve them.
    ASSERT_EQ(before.keys[L""][L"NO CLOSING NUL"].second, Utf16Bytes(L"ab"));
    std::wstring file = folder.Path() + L"tree.reg";
    RegistryResult exported = reg.ExportToReg(FullPath(), file, true);
    ASSERT_TRUE(exported) << AsciiText(exported.failure);

    std::string text = FileBytes(file);
    // rfind at position 0 checks that the text starts with this prefix. The header, a blank line
    // and the key line come first, then the default value as @="".
    EXPECT_EQ(text.rfind("REGEDIT4\r\n\r\n[" + AsciiText(FullPath()) + "]\r\n@=\"\"\r\n", 0), 0u) << text;
    // The file is ANSI text: the German names stand in it in the ANSI code page.
    const std::string germanLine = Ansi(L"\"Größe und Maß\"=\"Straße \\\"zwei\\\" C:\\\\Bilder\\\\\"\r\n");
    EXPECT_NE(text.find(germanLine), std::string::npos) << text;
    EXPECT_NE(text.find("\"Percent\"=\"%PATH% stays text\""), std::string::npos);
    EXPECT_NE(text.find("\"Dword\"=dword:92345678"), std::string::npos);

    // Deletes the root as well, so the import has to recreate every key, including the top one.
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, root.Path().c_str()), ERROR_SUCCESS);
    ASSERT_TRUE(Tree().keys.empty());
    RegistryResult imported = reg.ImportFromReg(file, Own());
    ASSERT_TRUE(imported) << AsciiText(imported.failure);
    const RegistryTree after = Tree();
    EXPECT_EQ(after, before) << "before:\n" << Describe(before) << "after:\n" << Describe(after);
}

// Passing false writes only the named key, without "Sub". The abbreviated HKCU root is accepted,
// but the key line uses the full root name, and the file ends with a blank line.
TEST_F(RegistryFileTest, ExportWithoutSubkeysWritesTheOneKeyAndTakesTheAbbreviatedRoot) {
    Set(L"", L"Top", REG_SZ, TextData(L"1"));
    Set(L"Sub", L"Below", REG_SZ, TextData(L"2"));
    std::wstring file = folder.Path() + L"top.reg";
    ASSERT_TRUE(reg.ExportToReg(L"HKCU\\" + root.Path(), file, false));
    EXPECT_EQ(FileBytes(file), "REGEDIT4\r\n\r\n[" + AsciiText(FullPath()) + "]\r\n\"Top\"=\"1\"\r\n\r\n");
}

// The callback gets each key path as it is written: a parent first, then its whole subtree, then
// the next sibling. So A\A1 comes between A and B.
TEST_F(RegistryFileTest, ExportTellsEveryKeyDepthFirst) {
    CreateKey(L"A\\A1");
    CreateKey(L"B");
    std::vector<std::wstring> told;
    ASSERT_TRUE(reg.ExportToReg(FullPath(), folder.Path() + L"all.reg", true,
                                [&](const std::wstring& keyPath) { told.push_back(keyPath); }));
    std::vector<std::wstring> expected = {FullPath(), FullPath() + L"\\A", FullPath() + L"\\A\\A1", FullPath() + L"\\B"};
    EXPECT_EQ(told, expected);
}

TEST_F(RegistryFileTest, ExportOntoAnExistingFileFailsAndLeavesTheFileAlone) {
    Set(L"", L"Top", REG_SZ, TextData(L"1"));
    std::wstring file = folder.Path() + L"there.reg";
    WriteBytes(file, "keep me");
    RegistryResult result = reg.ExportToReg(FullPath(), file, true);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, ERROR_FILE_EXISTS);
    EXPECT_EQ(FileBytes(file), "keep me");
}

TEST_F(RegistryFileTest, ExportThatCannotBeWrittenCompletelyLeavesNoFile) {
    // When the ANSI code page is UTF-8, every name can be encoded, so none of these cases could
    // fail.
    if (GetACP() == CP_UTF8) GTEST_SKIP() << "every name fits a UTF-8 ANSI code page";
    struct Case {
        const char* what;
        const wchar_t* subkey;
        const wchar_t* name;
        const wchar_t* fault;
    } cases[] = {
        {"value name outside the code page", L"", L"\x03b1\x03b2", L"the value name"},
        {"value name with a line break", L"", L"two\r\nlines", L"the value name"},
        {"key name outside the code page", L"\x65e5\x672c", L"x", L"the key name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's values so that each case has exactly one name that cannot be
        // written.
        RegDeleteTreeW(HKEY_CURRENT_USER, root.Path().c_str());
        Set(L"", L"Fine", REG_SZ, TextData(L"1"));
        Set(c.subkey, c.name, REG_SZ, TextData(L"data"));
        std::wstring file = folder.Path() + L"refused.reg";
        RegistryResult result = reg.ExportToReg(FullPath(), file, true);
        EXPECT_FALSE(result);
        EXPECT_NE(result.failure.find(c.fault), std::wstring::npos) << AsciiText(result.failure);
        EXPECT_NE(result.failure.find(L"ANSI code page"), std::wstring::npos) << AsciiText(result.failure);
        // A result of -1 is what these tests take as "no file", so not even a partly written file
        // may remain.
        EXPECT_EQ(FileSizeOf(file), -1);
    }
}

TEST_F(RegistryFileTest, ExportOfAMissingKeyOrUnknownRootFailsWithoutAFile) {
    std::wstring file = folder.Path() + L"missing.reg";
    RegistryResult missing = reg.ExportToReg(FullPath() + L"\\none", file, true);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, ERROR_FILE_NOT_FOUND);
    EXPECT_NE(missing.failure.find(L"\\none"), std::wstring::npos);
    RegistryResult unknown = reg.ExportToReg(L"HKXX\\Software", file, true);
    EXPECT_FALSE(unknown);
    EXPECT_NE(unknown.failure.find(L"root key"), std::wstring::npos);
    EXPECT_EQ(FileSizeOf(file), -1);
}

TEST_F(RegistryFileTest, RejectedFileWritesNothingAndNamesTheLine) {
    Set(L"", L"Kept", REG_SZ, TextData(L"as it was"));
    const RegistryTree before = Tree();
    std::string key = AsciiText(FullPath());
    std::wstring file = RegFile("REGEDIT4\r\n\r\n[" + key + "]\r\n\"Kept\"=\"changed\"\r\n\"New\"=dword:1\r\n[" + key +
                                "\\Sub]\r\n\"x\"=hex:01,02\r\n[-" + key + "]\r\n[" + key + "\\Late]\r\n\"y\"=\"open\r\n");
    RegistryResult result = reg.ImportFromReg(file, Own());
    EXPECT_FALSE(result);
    EXPECT_EQ(result.failure.rfind(L"Line 10: ", 0), 0u) << AsciiText(result.failure);
    EXPECT_EQ(Tree(), before);
}

TEST_F(RegistryFileTest, AFileNamingAKeyOutsideTheScopeWritesNothingUntilTheScopeNamesIt) {
    // The machine key reuses the last part of the temporary key's path, so each run gets its own
    // key.
    const std::wstring machineKey = L"Software\\HexaplaneTests\\" + root.Path().substr(root.Path().rfind(L'\\') + 1);
    std::wstring file = RegFile("REGEDIT4\r\n\r\n[" + AsciiText(FullPath()) + "]\r\n\"mine\"=\"1\"\r\n" +
                                "[HKEY_LOCAL_MACHINE\\" + AsciiText(machineKey) + "]\r\n\"a\"=\"b\"\r\n");
    RegistryResult refused = reg.ImportFromReg(file, Own());
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.failure.rfind(L"Line 5: the key \"HKEY_LOCAL_MACHINE\\" + machineKey + L"\" lies outside", 0), 0u)
        << AsciiText(refused.failure);
    EXPECT_TRUE(ReadRegistryTree(HKEY_LOCAL_MACHINE, machineKey).keys.empty());
    // Not even the in-scope key from the same file was written, so the test key stays absent.
    EXPECT_TRUE(Tree().keys.empty());

    ImportScope both = Own();
    both.keys.push_back({HKEY_LOCAL_MACHINE, machineKey});
    RegistryResult allowed = reg.ImportFromReg(file, both);
    EXPECT_TRUE(allowed) << AsciiText(allowed.failure);
    // The tree is read and the key deleted before any assertion, so the machine key is removed
    // even when a check fails.
    RegistryTree machine = ReadRegistryTree(HKEY_LOCAL_MACHINE, machineKey);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, machineKey.c_str());
    ASSERT_EQ(machine.keys.size(), 1u);
    EXPECT_EQ(machine.keys[L""][L"A"], std::make_pair(DWORD(REG_SZ), TextData(L"b")));
    EXPECT_EQ(Tree().keys[L""][L"MINE"], std::make_pair(DWORD(REG_SZ), TextData(L"1")));
}

TEST_F(RegistryFileTest, ImportDeletesKeysWithEverythingBelowThemAndValues) {
    Set(L"Old\\Deeper", L"v", REG_SZ, TextData(L"1"));
    Set(L"", L"Gone", REG_SZ, TextData(L"1"));
    Set(L"", L"Stays", REG_SZ, TextData(L"1"));
    std::string key = AsciiText(FullPath());
    // Bare LF line ends and no blank line after the header. Deleting a key or a value that does
    // not exist must not count as a fault.
    std::wstring file = RegFile("REGEDIT4\n[-" + key + "\\Old]\n[-" + key + "\\Never there]\n[" + key +
                                "]\n\"Gone\"=-\n\"Never there\"=-\n");
    RegistryResult result = reg.ImportFromReg(file, Own());
    ASSERT_TRUE(result) << AsciiText(result.failure);
    RegistryTree after = Tree();
    ASSERT_EQ(after.keys.size(), 1u);
    EXPECT_EQ(after.keys[L""].size(), 1u);
    // "Old" went with "Old\Deeper" below it, and "Gone" was deleted, leaving the root with only
    // "Stays".
    EXPECT_EQ(after.keys[L""].count(L"STAYS"), 1u);
}

TEST_F(RegistryFileTest, ImportOfAMissingFileFailsNamingTheFile) {
    std::wstring file = folder.Path() + L"absent.reg";
    RegistryResult result = reg.ImportFromReg(file, Own());
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, ERROR_FILE_NOT_FOUND);
    EXPECT_NE(result.failure.find(file), std::wstring::npos);
}

TEST_F(RegistryFileTest, FileAssociationIsWrittenForTheCurrentUser) {
    std::wstring unique = root.Path().substr(root.Path().rfind(L'\\') + 1);
    unique = unique.substr(1, 8);  // the first hexadecimal digits of the key's GUID
    const std::wstring extension = L"hx" + unique;
    const std::wstring className = L"HexaplaneTest." + unique;
    const std::wstring classes = L"Software\\Classes\\";
    RegistryResult result = reg.EXEAssociationCreate(L"C:\\Program Files\\Hexaplane", className,
                                                     L"Hexaplane desktop", L"." + extension, 3);
    // Both trees are read and deleted before the result is asserted, so the class keys are removed
    // even when creation failed.
    RegistryTree extensionTree = ReadRegistryTree(HKEY_CURRENT_USER, classes + L"." + extension);
    RegistryTree classTree = ReadRegistryTree(HKEY_CURRENT_USER, classes + className);
    RegDeleteTreeW(HKEY_CURRENT_USER, (classes + L"." + extension).c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, (classes + className).c_str());
    ASSERT_TRUE(result) << AsciiText(result.failure);

    // The icon index 3 shows up in the DefaultIcon value as ",3".
    const std::wstring program = L"C:\\Program Files\\Hexaplane\\" + ProgramName() + L".Exe";
    auto text = [](const std::wstring& value) { return std::make_pair(DWORD(REG_SZ), TextData(value)); };
    // The extension key and the class key are both checked for the same DefaultIcon and open
    // command; only their default text differs.
    for (auto [tree, defaultText] : {std::pair{&extensionTree, className}, std::pair{&classTree,
                                                                                      std::wstring(L"Hexaplane desktop")}}) {
        SCOPED_TRACE(AsciiText(defaultText));
        EXPECT_EQ(tree->keys[L""][L""], text(defaultText));
        EXPECT_EQ(tree->keys[L"DEFAULTICON"][L""], text(program + L",3"));
        EXPECT_EQ(tree->keys[L"SHELL\\OPEN\\COMMAND"][L""], text(L"\"" + program + L"\" \"%1\""));
    }
}

TEST_F(RegistryFileTest, FileAssociationWithANameThatIsNoKeyWritesNothing) {
    // A class name containing a backslash would be a nested key, so it is refused before the
    // extension key is written.
    RegistryResult result = reg.EXEAssociationCreate(L"C:\\Hexaplane\\", L"Bad\\Class", L"x", L"hxbad", 0);
    EXPECT_FALSE(result);
    EXPECT_NE(result.failure.find(L"Bad\\Class"), std::wstring::npos);
    EXPECT_EQ(reg.KeyExists(HKEY_CURRENT_USER, L"Software\\Classes\\.hxbad"), ERROR_FILE_NOT_FOUND);
    // An empty extension is refused too.
    EXPECT_FALSE(reg.EXEAssociationCreate(L"C:\\Hexaplane\\", L"Class", L"x", L"", 0));
}

}  // namespace
