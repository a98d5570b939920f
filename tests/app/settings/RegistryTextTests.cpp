// The REGEDIT4 format without the registry: root names, value lines, and what the parser
// makes of good and of faulty files.
#include "RegistryPath.h"
#include "RegistryText.h"
#include "RegistryTextParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Drops each wide character to its low byte, which is enough to label failures with ASCII texts.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// One more than the count of '\n', so a file that ends in a line break also counts the empty line
// after it: "a\r\nb\r\n" gives 3.
size_t LineCountOf(const std::string& file) {
    size_t lines = 1;
    for (char c : file) lines += c == '\n';
    return lines;
}

// Every key of the user, and values as large as a file line can hold.
const ImportScope kWholeUser{{{HKEY_CURRENT_USER, L""}}, SIZE_MAX};

// The raw UTF-16 bytes of exactly the given characters, with no NUL appended. TextData differs
// here: its results in the cases below end in 00,00.
RegBytes Utf16Bytes(std::wstring_view text) {
    const BYTE* begin = reinterpret_cast<const BYTE*>(text.data());
    return RegBytes(begin, begin + text.size() * sizeof(wchar_t));
}

// The root name must be followed by a backslash or end the text. Matching ignores case for both
// the long names and the short forms.
TEST(RegistryKeyPathTest, RootNamesAndAbbreviationsWithoutRegardToCase) {
    struct Case {
        const wchar_t* text;
        HKEY root;
        const wchar_t* subkey;
    } cases[] = {
        {L"HKEY_CURRENT_USER\\Software\\Brannock", HKEY_CURRENT_USER, L"Software\\Brannock"},
        {L"hkey_current_user\\Software", HKEY_CURRENT_USER, L"Software"},
        {L"HKCU\\Software\\Brannock", HKEY_CURRENT_USER, L"Software\\Brannock"},
        {L"hkcu", HKEY_CURRENT_USER, L""},
        {L"HKEY_CLASSES_ROOT\\.txt", HKEY_CLASSES_ROOT, L".txt"},
        {L"HKCR\\.txt", HKEY_CLASSES_ROOT, L".txt"},
        {L"HKEY_LOCAL_MACHINE\\Software", HKEY_LOCAL_MACHINE, L"Software"},
        {L"HKlm\\Software", HKEY_LOCAL_MACHINE, L"Software"},
        {L"HKEY_USERS\\.DEFAULT", HKEY_USERS, L".DEFAULT"},
        {L"HKUS\\.DEFAULT", HKEY_USERS, L".DEFAULT"},
        {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA, L""},
        {L"HKPD", HKEY_PERFORMANCE_DATA, L""},
        {L"HKEY_CURRENT_CONFIG\\System", HKEY_CURRENT_CONFIG, L"System"},
        {L"HKCC\\System", HKEY_CURRENT_CONFIG, L"System"},
        {L"HKEY_DYN_DATA", HKEY_DYN_DATA, L""},
        {L"HKDD\\x", HKEY_DYN_DATA, L"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        std::optional<RegistryKeyPath> key = ParseKeyPath(c.text);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->root, c.root);
        EXPECT_EQ(key->subkey, c.subkey);
    }
    // These all fail: an empty text, an unknown abbreviation, a long name with an extra letter, a
    // root run into more letters and a path with no root.
    for (const wchar_t* unknown : {L"", L"HKXX\\Software", L"HKEY_CURRENT_USERS\\x", L"HKCUx", L"Software\\x"}) {
        SCOPED_TRACE(Narrow(unknown));
        EXPECT_FALSE(ParseKeyPath(unknown).has_value());
    }
}

TEST(RegistryKeyPathTest, FullPathUsesTheLongRootName) {
    // With an empty subkey the long root name stands alone, without a trailing backslash.
    EXPECT_EQ(FullKeyPath({HKEY_CURRENT_USER, L"Software\\x"}), L"HKEY_CURRENT_USER\\Software\\x");
    EXPECT_EQ(FullKeyPath({HKEY_LOCAL_MACHINE, L""}), L"HKEY_LOCAL_MACHINE");
    EXPECT_EQ(RootKeyName(HKEY_DYN_DATA), L"HKEY_DYN_DATA");
    // A handle that is no predefined root has no name.
    EXPECT_EQ(RootKeyName(reinterpret_cast<HKEY>(0x1234)), L"");
}

// Names and quoted text escape quotes and backslashes. The unnamed value is written as @, while a
// value named "@" is quoted. A DWORD shows its four little-endian bytes high byte first, so
// {2A,00,00,80} gives 8000002A. REG_BINARY uses plain "hex:", and any other type uses hex(N) with
// N in hexadecimal, so type 11 gives hex(B). Text is quoted only when it is NUL-terminated UTF-16
// with no other NUL and no line break. Otherwise, as with empty data, an odd byte count or CR and
// LF, it falls back to hex(1), and a two-byte DWORD falls back to hex(4).
TEST(RegistryTextTest, ValueLineOfEveryType) {
    struct Case {
        const wchar_t* name;
        DWORD type;
        RegBytes data;
        const wchar_t* line;
    } cases[] = {
        {L"Name", REG_SZ, TextData(L"Desktop 1"), L"\"Name\"=\"Desktop 1\""},
        {L"", REG_SZ, TextData(L"C:\\a \"b\""), L"@=\"C:\\\\a \\\"b\\\"\""},
        {L"say \"hi\"\\", REG_SZ, TextData(L""), L"\"say \\\"hi\\\"\\\\\"=\"\""},
        {L"@", REG_SZ, TextData(L"x"), L"\"@\"=\"x\""},
        {L"Count", REG_DWORD, {0x2A, 0, 0, 0x80}, L"\"Count\"=dword:8000002A"},
        {L"bin", REG_BINARY, {0, 1, 0xAB}, L"\"bin\"=hex:00,01,AB"},
        {L"nothing", REG_BINARY, {}, L"\"nothing\"=hex:"},
        {L"x", REG_EXPAND_SZ, TextData(L"%A%"), L"\"x\"=hex(2):25,00,41,00,25,00,00,00"},
        {L"be", REG_DWORD_BIG_ENDIAN, {1, 2, 3, 4}, L"\"be\"=hex(5):01,02,03,04"},
        {L"m", REG_MULTI_SZ, Utf16Bytes(std::wstring(L"a\0\0", 3)), L"\"m\"=hex(7):61,00,00,00,00,00"},
        {L"q", 11, {1, 2, 3, 4, 5, 6, 7, 8}, L"\"q\"=hex(B):01,02,03,04,05,06,07,08"},
        {L"none", REG_NONE, {7}, L"\"none\"=hex(0):07"},
        // Text data that cannot stand between quotes keeps its exact bytes.
        {L"z", REG_SZ, {}, L"\"z\"=hex(1):"},
        {L"crlf", REG_SZ, TextData(L"a\r\nb"), L"\"crlf\"=hex(1):61,00,0D,00,0A,00,62,00,00,00"},
        {L"inner nul", REG_SZ, Utf16Bytes(std::wstring(L"a\0b\0", 4)), L"\"inner nul\"=hex(1):61,00,00,00,62,00,00,00"},
        {L"no nul", REG_SZ, Utf16Bytes(L"ab"), L"\"no nul\"=hex(1):61,00,62,00"},
        {L"odd", REG_SZ, {0x61, 0, 0}, L"\"odd\"=hex(1):61,00,00"},
        {L"short", REG_DWORD, {1, 2}, L"\"short\"=hex(4):01,02"},
    };
    // Every expected line ends with CRLF, which the cases leave out.
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        EXPECT_EQ(ValueLine(c.name, c.type, c.data), std::wstring(c.line) + L"\r\n");
    }
}

TEST(RegistryTextTest, TextOutsideTheAnsiCodePageKeepsItsUtf16Bytes) {
    // With UTF-8 as the ANSI code page every character fits, so there is nothing to check.
    if (GetACP() == CP_UTF8) GTEST_SKIP() << "every character fits a UTF-8 ANSI code page";
    const std::wstring greek = L"\x03b1\x03b2";
    EXPECT_FALSE(FitsAnsiCodePage(greek));
    EXPECT_FALSE(CanWriteName(greek));
    // Alpha and beta are U+03B1 and U+03B2. Little-endian, with the terminating NUL, they become
    // B1,03,B2,03,00,00. A name holding them cannot be written at all, while such data falls back
    // to hex(1).
    EXPECT_EQ(ValueLine(L"g", REG_SZ, TextData(greek)), L"\"g\"=hex(1):B1,03,B2,03,00,00\r\n");
}

TEST(RegistryTextTest, NamesWithLineBreaksOrNulCannotBeWritten) {
    // An empty name can be written, since it is the default value, written as @.
    EXPECT_TRUE(CanWriteName(L"Wallpaper 12"));
    EXPECT_TRUE(CanWriteName(L""));
    EXPECT_FALSE(CanWriteName(L"two\nlines"));
    EXPECT_FALSE(CanWriteName(L"two\rlines"));
    EXPECT_FALSE(CanWriteName(std::wstring(L"a\0b", 3)));
}

TEST(RegistryTextTest, QuotedTextReadsBackItsEscapesAndKeepsOtherBackslashes) {
    struct Case {
        const wchar_t* line;
        const wchar_t* text;  // nullptr: no closing quote
        size_t end;
    } cases[] = {
        {L"\"plain\"=1", L"plain", 7},
        {L"\"a\\\"b\\\\c\" rest", L"a\"b\\c", 9},
        {L"\"C:\\Windows\\sky.bmp\"", L"C:\\Windows\\sky.bmp", 20},
        {L"\"\"", L"", 2},
        {L"\"open", nullptr, 0},
        {L"\"ends in \\\"", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        size_t pos = 0;
        std::optional<std::wstring> text = ReadQuotedText(c.line, pos);
        ASSERT_EQ(text.has_value(), c.text != nullptr);
        if (!text) continue;
        EXPECT_EQ(*text, c.text);
        EXPECT_EQ(pos, c.end);
        size_t again = 0;
        // QuotedText must produce text that ReadQuotedText turns back into the same string.
        EXPECT_EQ(ReadQuotedText(QuotedText(*text), again), *text);
    }
}

TEST(RegistryTextTest, LongByteListsBreakIntoShortLinesThatReadBack) {
    // 300 bytes, each i*7 cut to a byte by the cast, so the list holds many different digits.
    RegBytes data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 7);
    std::wstring line = ValueLine(L"big", REG_BINARY, data);
    size_t start = 0;
    int lines = 0;
    while (start < line.size()) {
        size_t end = line.find(L"\r\n", start);
        ASSERT_NE(end, std::wstring::npos);
        // Each physical line, without its CRLF, is at most 80 characters.
        EXPECT_LE(end - start, 80u);
        // Every line but the last ends in a backslash that continues the list.
        if (end + 2 < line.size()) {
            EXPECT_EQ(line[end - 1], L'\\');
        }
        start = end + 2;
        ++lines;
    }
    // At three characters per "XX," entry, 300 bytes need about 900 characters, more than ten
    // 80-character lines can hold.
    EXPECT_GT(lines, 10);

    std::string file = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\x]\r\n" + Narrow(line);
    // The key header yields a CreateKey step first, so the value is the second step, its bytes
    // joined from all continuation lines.
    RegistryPlan plan = ParseRegistryFile(file, kWholeUser);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[1].type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(plan[1].data, data);
}

// The header matches without regard to case, lines may end in LF or CRLF, comments and blank lines
// are skipped, and spaces may stand around names, "=" and data. A text that escapes nothing keeps
// its single backslashes, DWORD and hex digits take any case, and hex entries may be one digit.
// "-" deletes a value and "[-...]" deletes a key.
TEST(RegistryTextParserTest, GoodFileBecomesItsStepsInOrder) {
    const std::string file =
        "regedit4\n"
        "; a comment\n"
        "\n"
        "[HKCU\\Software\\T]\n"
        "@=\"default\"\r\n"
        "  \"Name\" = \"C:\\\\a \\\"b\\\"\"  \r\n"
        "\"Unescaped\"=\"C:\\Windows\\sky.bmp\"\r\n"
        "\"Count\"=DWORD:2a\r\n"
        "\"Bin\"=hex:1,2, ff\r\n"
        "\"Multi\"=hex(7):61,00,00,\\\r\n"
        "  00,00,00\r\n"
        "\"Gone\"=-\r\n"
        "[-HKEY_CURRENT_USER\\Software\\T\\Old]\r\n"
        "[HKEY_CURRENT_USER\\Software\\T\\Sub key]\r\n";
    RegistryPlan plan = ParseRegistryFile(file, kWholeUser);
    using A = RegistryStep::Action;
    struct Expected {
        A action;
        const wchar_t* subkey;
        const wchar_t* name;
        DWORD type;
        RegBytes data;
        size_t line;
    } expected[] = {
        {A::CreateKey, L"Software\\T", L"", REG_NONE, {}, 4},
        {A::SetValue, L"Software\\T", L"", REG_SZ, TextData(L"default"), 5},
        {A::SetValue, L"Software\\T", L"Name", REG_SZ, TextData(L"C:\\a \"b\""), 6},
        {A::SetValue, L"Software\\T", L"Unescaped", REG_SZ, TextData(L"C:\\Windows\\sky.bmp"), 7},
        {A::SetValue, L"Software\\T", L"Count", REG_DWORD, {0x2A, 0, 0, 0}, 8},
        {A::SetValue, L"Software\\T", L"Bin", REG_BINARY, {1, 2, 0xFF}, 9},
        {A::SetValue, L"Software\\T", L"Multi", REG_MULTI_SZ, {0x61, 0, 0, 0, 0, 0}, 10},
        {A::DeleteValue, L"Software\\T", L"Gone", REG_NONE, {}, 12},
        {A::DeleteKey, L"Software\\T\\Old", L"", REG_NONE, {}, 13},
        {A::CreateKey, L"Software\\T\\Sub key", L"", REG_NONE, {}, 14},
    };
    // Steps come in file order, with each header's CreateKey step before its values.
    ASSERT_EQ(plan.size(), std::size(expected));
    for (size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan[i].action, expected[i].action);
        EXPECT_EQ(plan[i].key.root, HKEY_CURRENT_USER);
        EXPECT_EQ(plan[i].key.subkey, expected[i].subkey);
        EXPECT_EQ(plan[i].valueName, expected[i].name);
        EXPECT_EQ(plan[i].type, expected[i].type);
        EXPECT_EQ(plan[i].data, expected[i].data);
        EXPECT_EQ(plan[i].line, expected[i].line);
    }
}

TEST(RegistryTextParserTest, EveryFaultNamesItsLine) {
    const std::string head = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\T]\r\n";
    struct Case {
        const char* what;
        std::string file;
        size_t line;
        const wchar_t* fault;
    } cases[] = {
        {"empty file", "", 1, L"REGEDIT4"},
        {"other header", "Windows Registry Editor Version 5.00\r\n", 1, L"REGEDIT4"},
        {"header with more", "REGEDIT42\r\n", 1, L"REGEDIT4"},
        {"UTF-16 file", std::string("\xFF\xFER\0E\0G\0", 8), 1, L"NUL"},
        {"binary junk", std::string("REGEDIT4\r\n\x01\x02\0\x03", 14), 2, L"NUL"},
        {"unknown root", "REGEDIT4\r\n\r\n[HKEY_NOWHERE\\x]\r\n", 3, L"\"HKEY_NOWHERE\" is no root key"},
        {"no closing bracket", "REGEDIT4\r\n[HKCU\\x\r\n", 2, L"closing \"]\""},
        {"empty key name", "REGEDIT4\r\n[HKCU\\a\\\\b]\r\n", 2, L"empty key name"},
        {"trailing backslash", "REGEDIT4\r\n[HKCU\\a\\]\r\n", 2, L"empty key name"},
        {"key name too long", "REGEDIT4\r\n[HKCU\\" + std::string(256, 'k') + "]\r\n", 2, L"longer than 255"},
        {"outside the user", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\T]\r\n", 2,
         L"the key \"HKEY_LOCAL_MACHINE\\Software\\T\" lies outside \"HKEY_CURRENT_USER\""},
        {"classes root", "REGEDIT4\r\n[-HKCR\\.txt]\r\n", 2, L"\"HKEY_CLASSES_ROOT\\.txt\" lies outside"},
        {"deleting the root", "REGEDIT4\r\n[-HKEY_CURRENT_USER]\r\n", 2, L"whole root key"},
        {"value before key", "REGEDIT4\r\n\"a\"=\"b\"\r\n", 2, L"before the first key"},
        {"value under deleted key", "REGEDIT4\r\n[-HKCU\\x]\r\n\"a\"=\"b\"\r\n", 3, L"deletes its key"},
        {"unquoted name", head + "a=\"b\"\r\n", 3, L"quoted name or with @"},
        {"open name", head + "\"abc\r\n", 3, L"value name has no closing quote"},
        {"no equals", head + "\"a\" \"b\"\r\n", 3, L"\"=\" must follow"},
        {"open text", head + "\"a\"=\"abc\r\n", 3, L"text has no closing quote"},
        {"text ends in backslash", head + "\"a\"=\"C:\\dir\\\"\r\n", 3, L"text has no closing quote"},
        {"more after text", head + "\"a\"=\"abc\" x\r\n", 3, L"follows the closing quote"},
        {"bad hex digit", head + "\"a\"=hex:01,zz\r\n", 3, L"\"zz\" is no hexadecimal byte"},
        {"three digits", head + "\"a\"=hex:012\r\n", 3, L"no hexadecimal byte"},
        {"empty entry", head + "\"a\"=hex:01,,02\r\n", 3, L"empty entry"},
        {"leading comma", head + "\"a\"=hex:,01\r\n", 3, L"empty entry"},
        {"bad type", head + "\"a\"=hex(xyz):01\r\n", 3, L"hex(type)"},
        {"type too long", head + "\"a\"=hex(123456789):01\r\n", 3, L"hex(type)"},
        {"open type", head + "\"a\"=hex(1:01\r\n", 3, L"no closing \")\""},
        {"no colon", head + "\"a\"=hex 01\r\n", 3, L"\":\" must follow"},
        {"dword too long", head + "\"a\"=dword:123456789\r\n", 3, L"1 to 8 hexadecimal digits"},
        {"dword empty", head + "\"a\"=dword:\r\n", 3, L"1 to 8 hexadecimal digits"},
        {"dword not hex", head + "\"a\"=dword:xyz\r\n", 3, L"1 to 8 hexadecimal digits"},
        {"unknown data", head + "\"a\"=42\r\n", 3, L"neither a quoted text"},
        {"bad continuation", head + "\"a\"=hex:01,\\\r\n  02,q\r\n", 4, L"\"q\" is no hexadecimal byte"},
        {"truncated list", head + "\"a\"=hex:01,02,\\", 3, L"past the end of the file"},
        {"truncated list with line end", head + "\"a\"=hex:01,02,\\\r\n", 3, L"past the end of the file"},
        {"truncated text", head + "\"a\"=\"abc", 3, L"text has no closing quote"},
        {"line of megabytes", head + "\"a\"=\"" + std::string(3 << 20, 'x') + "\r\n", 3, L"no closing quote"},
        {"fault after good lines", head + "\"a\"=\"b\"\r\n[HKCU\\Software\\U]\r\n\"c\"=dword:1\r\n\"d\"=hex:0g\r\n", 6,
         L"\"0g\""},
    };
    // A list whose last line still ends in a continuing backslash is reported at the line where
    // the value starts. A bad entry on a continuation line names that line, and a text of 3 << 20
    // characters without a closing quote still reports its own line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseRegistryFile(c.file, kWholeUser);
            ADD_FAILURE() << "the file was accepted";
        } catch (const RegistryTextError& e) {
            EXPECT_EQ(e.Line(), c.line);
            // rfind at position 0 tests only whether the description starts with the prefix.
            EXPECT_EQ(e.Description().rfind(L"Line " + std::to_wstring(c.line) + L": ", 0), 0u) << Narrow(e.Description());
            EXPECT_NE(e.Description().find(c.fault), std::wstring::npos) << Narrow(e.Description());
            EXPECT_EQ(e.Number(), ERROR_INVALID_DATA);
        }
    }
}

// The scope names two keys under different roots and allows 8 bytes of data. A key lies inside
// when it is a scope key or below one, compared without regard to case. Sharing a prefix is not
// enough, so PlexorToo lies outside, and the same path under another root lies outside too. The
// fault names every scope key. The limit counts stored bytes: "abc" with its NUL is 4 UTF-16
// characters, 8 bytes, while "abcd" makes 10.
TEST(RegistryTextParserTest, OnlyTheKeysOfTheScopeAndValuesNoLargerThanItAllows) {
    const ImportScope scope{{{HKEY_CURRENT_USER, L"Software\\Brannock\\Plexor"},
                             {HKEY_LOCAL_MACHINE, L"Software\\Hexaplane\\Own"}},
                            8};
    // The first value line shows the scope accepts an ordinary value before the case itself is
    // read.
    const std::string head = "REGEDIT4\r\n[HKCU\\Software\\Brannock\\Plexor]\r\n\"a\"=\"b\"\r\n";
    struct Case {
        const char* what;
        std::string line;  // the third line, after a good one of the scope
        const wchar_t* fault;  // nullptr: accepted
    } cases[] = {
        {"the key itself", "[HKEY_CURRENT_USER\\Software\\Brannock\\Plexor]", nullptr},
        {"a key below it", "[HKCU\\Software\\Brannock\\Plexor\\Name]", nullptr},
        {"in another case", "[hkcu\\SOFTWARE\\brannock\\PLEXOR\\Name]", nullptr},
        {"deleting a key below it", "[-HKCU\\Software\\Brannock\\Plexor\\Name]", nullptr},
        {"the second key of the scope", "[HKLM\\Software\\Hexaplane\\Own\\x]", nullptr},
        {"the programs started with Windows", "[HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]",
         L"\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\" lies outside "
         L"\"HKEY_CURRENT_USER\\Software\\Brannock\\Plexor\" and \"HKEY_LOCAL_MACHINE\\Software\\Hexaplane\\Own\""},
        {"a key that only begins with the same name", "[HKCU\\Software\\Brannock\\PlexorToo]", L"lies outside"},
        {"the key above", "[HKCU\\Software\\Brannock]", L"lies outside"},
        {"deleting the key above", "[-HKCU\\Software\\Brannock]", L"lies outside"},
        {"the same path below another root", "[HKLM\\Software\\Brannock\\Plexor]", L"lies outside"},
        {"a text of the largest size", "\"t\"=\"abc\"", nullptr},  // 4 characters with the NUL: 8 bytes
        {"a text one character larger", "\"t\"=\"abcd\"",
         L"10 bytes long; the settings this import may change hold at most 8"},
        {"bytes of the largest size", "\"h\"=hex:1,2,3,4,5,6,7,8", nullptr},
        {"one byte more, over two lines", "\"h\"=hex:1,2,3,4,\\\r\n  5,6,7,8,9", L"9 bytes long"},
        {"a number", "\"n\"=dword:ffffffff", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case line is the file's last, followed by one final line break.
        const std::string file = head + c.line + "\r\n";
        if (!c.fault) {
            EXPECT_NO_THROW(ParseRegistryFile(file, scope));
            continue;
        }
        try {
            ParseRegistryFile(file, scope);
            ADD_FAILURE() << "the file was accepted";
        } catch (const RegistryTextError& e) {
            const size_t line = LineCountOf(file) - 1;
            EXPECT_EQ(e.Line(), line);
            EXPECT_EQ(e.Description().rfind(L"Line " + std::to_wstring(line) + L": ", 0), 0u)
                << Narrow(e.Description());
            EXPECT_NE(e.Description().find(c.fault), std::wstring::npos) << Narrow(e.Description());
        }
    }
}

}  // namespace
