/*
 * Tests Registry against the live registry, under a temporary key below HKEY_CURRENT_USER that
 * each test gets from the fixture. Reads take a default and a type hint and return text, while
 * writes return a result code. Some failures of reads, key creation and value deletion raise
 * AppError instead of returning a code. Two helpers go around Registry straight to the Windows
 * API: one reports the stored type, the other plants bytes exactly as another program might.
 */
#include "AppError.h"
#include "Registry.h"
#include "SystemText.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace {

class RegistryTest : public testing::Test {
protected:
    // Type and raw bytes of a value as the registry holds it.
    DWORD StoredType(const std::wstring& key, const std::wstring& name) {
        DWORD type = 0;
        // RRF_NOEXPAND keeps an expandable string reported as REG_EXPAND_SZ rather than as the
        // REG_SZ it expands to. Passing no data buffer asks only for the type.
        EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                               nullptr, nullptr),
                  ERROR_SUCCESS);
        return type;
    }
    void SetRaw(const std::wstring& name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        // Creates the key when it is missing, so raw values can be planted before Registry has
        // touched the key.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, root.Path().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }

    TempRegistryKey root;
    Registry reg;
};

// A read under a key that does not exist creates the key and returns the default. The second read
// returns its new default, which shows the value itself is still absent.
TEST_F(RegistryTest, ReadUnderMissingKeyCreatesTheKeyAndYieldsTheDefault) {
    std::wstring key = root.Path() + L"\\Wallpaper";
    EXPECT_EQ(reg.KeyExists(HKEY_CURRENT_USER, key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, key, L"0", L"(None)", REG_SZ), L"(None)");
    EXPECT_EQ(reg.KeyExists(HKEY_CURRENT_USER, key), 0);
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, key, L"0", L"again", REG_SZ), L"again");
}

TEST_F(RegistryTest, ExistingEmptyTextReadsAsEmptyNotAsTheDefault) {
    EXPECT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"Name", std::wstring(), REG_SZ), 0);
    // A stored empty text is a present value, so its default is not used.
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"Name", L"default", REG_SZ), L"");
    // Data written by another program with just its terminating NUL reads as empty, too.
    wchar_t nul = L'\0';
    // Two bytes, one wide NUL.
    SetRaw(L"Other", REG_SZ, &nul, sizeof nul);
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"Other", L"default", REG_SZ), L"");
}

TEST_F(RegistryTest, AnEmptyTextReadsAsEmptyInAnotherProgramsBufferThatHeldOlderText) {
    // The registry copies exactly the stored bytes. Only because the empty text is stored as one
    // wide NUL does buffer[0] become NUL; stored with zero bytes, the buffer would still read
    // "1280x1024".
    EXPECT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"Wallpaper", std::wstring(), REG_SZ), 0);
    // Another program reads the value the plain way, into a buffer it used before.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, root.Path().c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    wchar_t buffer[32] = L"1280x1024";
    DWORD type = 0;
    DWORD bytes = sizeof buffer;
    const LSTATUS read = RegQueryValueExW(key, L"Wallpaper", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    ASSERT_EQ(read, ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, sizeof(wchar_t)) << "the empty text is stored with its terminating NUL";
    EXPECT_EQ(std::wstring(buffer), L"");
}

TEST_F(RegistryTest, TextRoundTripsIncludingNonAnsiCharacters) {
    // Mixes Greek and Japanese characters with a Latin one; the text comes back unchanged and the
    // type stays REG_SZ.
    const std::wstring text = L"Schreibtisch \x03b1\x03b2\x03b3 \x65e5\x672c \x00fc";
    EXPECT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"Name", text, REG_SZ), 0);
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"Name", L"", REG_SZ), text);
    EXPECT_EQ(StoredType(root.Path(), L"Name"), static_cast<DWORD>(REG_SZ));
}

TEST_F(RegistryTest, EnvironmentReferenceIsStoredExpandableAndReadExpanded) {
    SetEnvironmentVariableW(L"HEXAPLANE_TEST_DIR", L"C:\\pictures");
    ASSERT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"0", std::wstring(L"%HEXAPLANE_TEST_DIR%\\sky.bmp"),
                             REG_EXPAND_SZ),
              0);
    EXPECT_EQ(StoredType(root.Path(), L"0"), static_cast<DWORD>(REG_EXPAND_SZ));
    // The read asks for REG_SZ yet gets the expanded text, so expansion follows the stored type,
    // not the hint.
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"0", L"", REG_SZ), L"C:\\pictures\\sky.bmp");
}

// ValueWrite is handed REG_SZ in every case, so the stored type comes from the text alone. Here
// each text with two percent signs around at least one character is stored expandable. "%%"
// encloses nothing and "50%" has a single sign, so both stay REG_SZ, while "100% of 5%" pairs its
// signs around " of 5".
TEST_F(RegistryTest, ExpandableTypeIsChosenByThePercentSigns) {
    struct Case {
        const wchar_t* text;
        DWORD type;
    } cases[] = {
        {L"%A%", REG_EXPAND_SZ}, {L"x%AB%y", REG_EXPAND_SZ}, {L"%%", REG_SZ}, {L"50%", REG_SZ},
        {L"plain", REG_SZ},      {L"100% of 5%", REG_EXPAND_SZ},
    };
    for (const Case& c : cases) {
        // Puts the expected type number into any failure message.
        SCOPED_TRACE(testing::Message() << c.type);
        ASSERT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"v", std::wstring(c.text), REG_SZ), 0);
        EXPECT_EQ(StoredType(root.Path(), L"v"), c.type);
    }
}

TEST_F(RegistryTest, NumberWrittenAsTextIsStoredAsItsDecimalText) {
    // A number written with a text type is stored as plain REG_SZ decimal text, even when
    // REG_EXPAND_SZ is asked for.
    EXPECT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"Count", int32_t(-42), REG_EXPAND_SZ), 0);
    EXPECT_EQ(StoredType(root.Path(), L"Count"), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"Count", L"1", REG_SZ), L"-42");
}

TEST_F(RegistryTest, NumbersReadAsDecimalTextAndBinaryDataAsTheDefault) {
    // 305419896 is 0x12345678. The text is converted and stored as a four-byte number, and a read
    // turns it back into decimal text.
    EXPECT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"d", std::wstring(L"305419896"), REG_DWORD), 0);
    EXPECT_EQ(StoredType(root.Path(), L"d"), static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"d", L"", REG_SZ), L"305419896");

    const BYTE bigEndian[] = {0x12, 0x34, 0x56, 0x78};
    // The same number in big-endian byte order, so the read must honour the stored order to yield
    // the same decimal text.
    SetRaw(L"be", REG_DWORD_BIG_ENDIAN, bigEndian, 4);
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"be", L"", REG_SZ), L"305419896");

    RegBytes bytes = {0, 1, 2, 0xFF};
    EXPECT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"b", bytes, REG_BINARY), 0);
    EXPECT_EQ(StoredType(root.Path(), L"b"), static_cast<DWORD>(REG_BINARY));
    // Binary data has no text form, so the default comes back.
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"b", L"binary", REG_SZ), L"binary");

    const wchar_t multi[] = L"one\0two\0";
    // sizeof includes the literal's own terminator, so nine wide characters are stored. The read
    // gives back eight: it keeps the inner NULs and the one after "two", and drops the last.
    SetRaw(L"m", REG_MULTI_SZ, multi, sizeof multi);
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"m", L"", REG_SZ), std::wstring(L"one\0two\0", 8));
}

TEST_F(RegistryTest, WriteFailuresBecomeResultCodes) {
    // Writes report failures as return values rather than raising. Text that cannot become bytes,
    // text that cannot become a number, an unsupported type and a root handle that cannot be used
    // each give their own code.
    EXPECT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"b", std::wstring(L"not bytes"), REG_BINARY), 26001);
    EXPECT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"d", std::wstring(L"twelve"), REG_DWORD),
              RuntimeError::TypeMismatch);
    EXPECT_EQ(reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"q", std::wstring(L"x"), 11 /* REG_QWORD */),
              ERROR_INVALID_DATA);
    EXPECT_EQ(reg.ValueWrite(reinterpret_cast<HKEY>(0x12345), L"x", L"y", std::wstring(L"z"), REG_SZ),
              ERROR_INVALID_HANDLE);
}

// Reads raise where writes return. The AppError carries the Windows code, a source text that
// differs between ValueRead and KeyCreate, and the system's message text for that code.
TEST_F(RegistryTest, RaisedErrorCarriesCodeSourceAndSystemText) {
    try {
        reg.ValueRead(reinterpret_cast<HKEY>(0x12345), L"x", L"y", L"", REG_SZ);
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(e.Source(), L"settings_tests.Reg_cls");
        EXPECT_EQ(e.Description(), SystemErrorText(ERROR_INVALID_HANDLE));
        EXPECT_NE(e.Description(), L"No such error");
    }
    try {
        reg.KeyCreate(reinterpret_cast<HKEY>(0x12345), L"x");
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Source(), L"settings_tests.cRegistry");
    }
}

// Desktop and Desktop\Name are both missing at first, so one call must create the parent too.
// Calling again on the existing key still returns 0.
TEST_F(RegistryTest, KeyCreateMakesEveryMissingParentAndAnExistingKeyIsNoError) {
    std::wstring key = root.Path() + L"\\Desktop\\Name";
    EXPECT_EQ(reg.KeyExists(HKEY_CURRENT_USER, root.Path() + L"\\Desktop"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg.KeyCreate(HKEY_CURRENT_USER, key), 0);
    EXPECT_EQ(reg.KeyExists(HKEY_CURRENT_USER, key), 0);
    EXPECT_EQ(reg.KeyCreate(HKEY_CURRENT_USER, key), 0);
    EXPECT_EQ(reg.KeyExists(HKEY_CURRENT_USER, key), 0);
}

TEST_F(RegistryTest, ValueDeleteOfMissingValueOrKeyIsNoError) {
    // The key "none" does not exist, yet deleting a value under it succeeds.
    EXPECT_EQ(reg.ValueDelete(HKEY_CURRENT_USER, root.Path() + L"\\none", L"x"), 0);
    reg.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"x", std::wstring(L"1"), REG_SZ);
    EXPECT_EQ(reg.ValueDelete(HKEY_CURRENT_USER, root.Path(), L"x"), 0);
    // The deleted value now reads as missing and yields the default.
    EXPECT_EQ(reg.ValueRead(HKEY_CURRENT_USER, root.Path(), L"x", L"gone", REG_SZ), L"gone");
    EXPECT_EQ(reg.ValueDelete(HKEY_CURRENT_USER, root.Path(), L"x"), 0);
}

TEST_F(RegistryTest, ValueDeleteUnderAKeyThatCannotBeOpenedRaises) {
    try {
        // A missing key is no error, but a root handle that cannot be used is one, and it raises
        // instead of returning a code.
        reg.ValueDelete(reinterpret_cast<HKEY>(0x12345), L"x", L"y");
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(e.Source(), L"settings_tests.Reg_cls");
    }
}

}  // namespace
