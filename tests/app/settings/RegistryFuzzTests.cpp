// The registry text parser over thousands of generated and mutated files: it never fails
// in any other way than with a line-numbered fault, a file it rejects writes nothing, and
// a file it accepts writes exactly its plan, only below the keys it may change and no value
// larger than it allows. The inputs come from a fixed seed, so every run reads the same
// files.
#include "AsciiText.h"
#include "Registry.h"
#include "RegistryTextParser.h"
#include "RegistryTree.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The number of generated files. Every 1000th is a huge-line file, and three in four are damaged.
constexpr int kInputs = 4000;
constexpr int kRejectedImports = 40;  // rejected files also run through the real import
constexpr int kAcceptedImports = 25;  // accepted files below the test key, too
constexpr int kOutsideImports = 15;   // files refused for a key outside the scope, through the real import
// The scope's size limit. ValueLine makes strings just under, at, and just over this limit.
constexpr size_t kLargestValue = 40;  // bytes of value data the scope allows
// One of the outside keys. The test finally checks that the import never changed this key.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Swaps the case of ASCII letters only, so the parser has to match key roots and key names without
// regard to case.
std::string OtherCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Registry text files, well-formed ones and damaged ones, from a fixed seed. Their keys
// lie mostly below the key the import may change (keyBase), some beside or above it.
class FileMaker {
public:
    FileMaker(const std::string& keyBase, std::vector<std::string> outsideKeys)
        : keyBase_(keyBase),
          shortKeyBase_(std::string("HKCU").append(keyBase.substr(keyBase.find('\\')))),
          outsideKeys_(std::move(outsideKeys)) {}

    std::string WellFormedFile() {
        // The line end is chosen once per file, CRLF half the time. One header in ten is lower
        // case.
        const char* end = Below(2) ? "\r\n" : "\n";
        std::string file = std::string(Below(10) ? "REGEDIT4" : "regedit4") + end + end;
        // Each file has one to five keys with depth zero to two. One in four gets a comment line
        // first, and one in eight is a delete line with no values.
        for (size_t key = 0, keys = 1 + Below(5); key < keys; ++key) {
            if (Below(4) == 0) file += std::string("; ") + Name() + end;
            std::string path = KeyBase();
            for (size_t depth = Below(3); depth > 0; --depth) path.append("\\").append(KeyName());
            if (Below(8) == 0) {
                file += "[-" + path + "]" + end;
                continue;
            }
            file += "[" + path + "]" + end;
            for (size_t value = Below(6); value > 0; --value) file += ValueLine(end);
            file += end;
        }
        return file;
    }

    // A valid file with one line of megabytes in it.
    std::string FileWithAHugeLine() {
        std::string file = "REGEDIT4\r\n[" + keyBase_ + "]\r\n";
        // One or two MiB of text. In the hex case that is size / 3 + 1 bytes of data, far above
        // kLargestValue.
        size_t size = (1 + Below(2)) << 20;
        switch (Below(3)) {
        case 0: file += "\"big\"=\"" + std::string(size, 'x') + "\"\r\n"; break;
        case 1: {
            file += "\"big\"=hex:";
            for (size_t i = 0; i < size / 3; ++i) file += "AB,";
            file += "CD\r\n";
            break;
        }
        default: file += std::string(size, ';') + "\r\n"; break;
        }
        return file;
    }

    std::string Damaged(std::string file) {
        static const char* const kPieces[] = {
            "\"", "\\", "[", "]", "=", ",", "\r\n", "\n", "\r", "" /* a NUL */, "-", "@", ";", "hex(",
            "hex:", "dword:", ",\\\r\n", "[-", "HKEY_LOCAL_MACHINE\\", "HKXX", "\xFF", "\x81", "\xFC", "  ", "zz",
        };
        // One to four edits, each at a random position from 0 to the size. They replace a byte,
        // erase up to 19 bytes, insert a piece, truncate, copy a slice of up to 39 bytes
        // elsewhere, or insert one to five random bytes.
        for (size_t edits = 1 + Below(4); edits > 0; --edits) {
            size_t pos = file.empty() ? 0 : Below(file.size() + 1);
            switch (Below(6)) {
            case 0:
                if (pos < file.size()) file[pos] = static_cast<char>(Below(256));
                break;
            case 1: file.erase(pos, Below(20)); break;
            case 2: {
                std::string piece = kPieces[Below(std::size(kPieces))];
                // A C string cannot hold a NUL, so the empty entry is turned into one NUL byte.
                if (piece.empty()) piece.assign(1, '\0');
                file.insert(pos, piece);
                break;
            }
            case 3: file.resize(pos); break;
            case 4: {
                std::string copy = file.substr(Below(file.size() + 1), Below(40));
                file.insert(file.empty() ? 0 : Below(file.size() + 1), copy);
                break;
            }
            default:
                for (size_t n = 1 + Below(5); n > 0; --n) file.insert(pos, 1, static_cast<char>(Below(256)));
                break;
            }
        }
        return file;
    }

    // Takes the modulo of the Mersenne Twister's output, so n must not be zero. The test draws its
    // own sampling decisions from here too, which keeps them tied to the fixed seed.
    size_t Below(size_t n) { return random_() % n; }

private:
    std::string KeyBase() {
        // One key in 32 is outside the scope and one in 32 is case-swapped. The rest use the long
        // root two times in three and the short root otherwise.
        switch (Below(32)) {
        case 0: return outsideKeys_[Below(outsideKeys_.size())];
        case 1: return OtherCase(keyBase_);
        default: return Below(3) ? keyBase_ : shortKeyBase_;
        }
    }

    std::string Name() {
        static const char kCharacters[] = "abcXYZ019 _.\\\"[];=,@%-\xFC";
        std::string name;
        // One to eight characters from a set that includes every character with a meaning in the
        // format, plus byte 0xFC. The sizeof - 1 leaves out the terminating NUL.
        for (size_t n = 1 + Below(8); n > 0; --n) name += kCharacters[Below(sizeof kCharacters - 1)];
        return name;
    }

    std::string KeyName() {
        std::string name = Name();
        // Each generated name stays one key level deep.
        std::replace(name.begin(), name.end(), '\\', '_');
        return name;
    }

    static std::string Quoted(const std::string& text) {
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '\\' || c == '"') quoted += '\\';
            quoted += c;
        }
        return quoted + "\"";
    }

    std::string HexDigits(size_t count) {
        std::string digits;
        for (; count > 0; --count) digits += "0123456789abcdefABCDEF"[Below(22)];
        return digits;
    }

    std::string ValueLine(const char* end) {
        std::string line = Below(5) == 0 ? "@" : Quoted(Name());
        line += "=";
        switch (Below(7)) {
        case 0: line += Quoted(Below(4) ? Name() : std::string()); break;
        // 18, 19 or 20 characters. Only the 42-byte one is larger than the limit of 40 and gets
        // rejected.
        case 6: line += Quoted(std::string(kLargestValue / 2 - 2 + Below(3), 'w')); break;  // 38, 40 or 42 bytes
        case 1: line += "dword:" + HexDigits(1 + Below(8)); break;
        case 2: line += "-"; break;
        default: {
            static const char* const kTypes[] = {"", "(0)", "(1)", "(2)", "(3)", "(4)", "(5)", "(7)", "(b)", "(1234)"};
            line += std::string("hex") + kTypes[Below(std::size(kTypes))] + ":";
            // Zero to 39 bytes. After every twelfth byte that is not the last, the line continues
            // with a backslash, the line end and two spaces. For example, 30 bytes give three
            // lines.
            size_t bytes = Below(40);
            for (size_t i = 0; i < bytes; ++i) {
                line += HexDigits(2);
                if (i + 1 < bytes) line += ",";
                if (i % 12 == 11 && i + 1 < bytes) line += std::string("\\") + end + "  ";
            }
            break;
        }
        }
        return line + end;
    }

    std::string keyBase_;
    std::string shortKeyBase_;  // the same key below "HKCU"
    std::vector<std::string> outsideKeys_;
    std::mt19937 random_{20240611u};
};

// Counts '\n' plus one, so text without a newline is one line and a trailing newline adds an empty
// last line.
size_t LineCount(const std::string& file) { return static_cast<size_t>(std::count(file.begin(), file.end(), '\n')) + 1; }

// The test key's tree as a plan leaves it, when every step of the plan lies below the
// test key; nothing when one lies elsewhere.
std::optional<RegistryTree> TreeAfter(RegistryTree tree, const RegistryPlan& plan, const std::wstring& top) {
    // Names are compared folded, so steps that reach the test key through a case-swapped or short
    // root still match.
    const std::wstring foldedTop = FoldedName(top);
    auto ensureKey = [&tree](const std::wstring& path) {
        // Adds the root and every ancestor, as the read tree lists them. For example, "A\B" adds
        // "", "A" and "A\B".
        tree.keys[L""];
        for (size_t slash = path.find(L'\\'); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
            tree.keys[path.substr(0, slash)];
        tree.keys[path];
    };
    for (const RegistryStep& step : plan) {
        std::wstring subkey = FoldedName(step.key.subkey);
        std::wstring path;
        if (subkey == foldedTop) {
            path.clear();
        } else if (subkey.rfind(foldedTop + L"\\", 0) == 0) {
            path = subkey.substr(foldedTop.size() + 1);
        } else {
            return std::nullopt;
        }
        switch (step.action) {
        case RegistryStep::Action::CreateKey: ensureKey(path); break;
        case RegistryStep::Action::DeleteKey:
            std::erase_if(tree.keys, [&path](const auto& key) {
                // An empty path clears the whole tree. Otherwise the key goes together with
                // everything whose path starts with it plus a backslash, so deleting "A" leaves
                // "AB".
                return path.empty() || key.first == path || key.first.rfind(path + L"\\", 0) == 0;
            });
            break;
        case RegistryStep::Action::SetValue:
            ensureKey(path);
            tree.keys[path][FoldedName(step.valueName)] = {step.type, step.data};
            break;
        case RegistryStep::Action::DeleteValue:
            // The count check keeps operator[] from creating a key that a value delete alone would
            // not create.
            if (tree.keys.count(path)) tree.keys[path].erase(FoldedName(step.valueName));
            break;
        }
    }
    return tree;
}

class RegistryFuzzTest : public testing::Test {
protected:
    // Leaves one known value, so each import starts from the same tree that was seeded.
    void Reset() {
        RegDeleteTreeW(HKEY_CURRENT_USER, root.Path().c_str());
        ASSERT_EQ(registry.ValueWrite(HKEY_CURRENT_USER, root.Path(), L"Seed", std::wstring(L"as it was"), REG_SZ), 0);
    }
    RegistryTree Tree() const { return ReadRegistryTree(HKEY_CURRENT_USER, root.Path()); }
    std::wstring FileWith(const std::string& bytes) const {
        std::wstring path = folder.Path() + L"fuzz.reg";
        std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    TempRegistryKey root;
    TempFolder folder;
    Registry registry;
};

TEST_F(RegistryFuzzTest, ParserRejectsFaultyFilesByLineAndImportWritesAllOrNothing) {
    Reset();
    const RegistryTree seeded = Tree();
    // A snapshot of the Run key, one of the outside keys, compared at the very end.
    const RegistryTree programsStarted = ReadRegistryTree(HKEY_CURRENT_USER, kRunKey);
    const std::string test = "HKEY_CURRENT_USER\\" + AsciiText(root.Path());
    // Only the "Own" subkey may change, with at most 40 bytes per value. The test key itself, the
    // sibling "OwnToo" that shares the name's start, "Other" and the Run key all lie outside.
    const ImportScope scope{{{HKEY_CURRENT_USER, root.Path() + L"\\Own"}}, kLargestValue};
    FileMaker maker(test + "\\Own", {test, test + "\\OwnToo", test + "\\Other", "HKCU\\" + AsciiText(kRunKey)});
    int accepted = 0;
    int rejected = 0;
    int outside = 0;
    int tooLarge = 0;
    int rejectedImports = 0;
    int acceptedImports = 0;
    int outsideImports = 0;
    for (int input = 0; input < kInputs; ++input) {
        // Every input with remainder 999 is a huge-line file. Only inputs divisible by 4 stay
        // undamaged.
        std::string file = input % 1000 == 999 ? maker.FileWithAHugeLine() : maker.WellFormedFile();
        if (input % 4 != 0) file = maker.Damaged(std::move(file));
        SCOPED_TRACE(testing::Message() << "input " << input);
        try {
            // A rejected file throws RegistryTextError instead of returning a plan.
            RegistryPlan plan = ParseRegistryFile(file, scope);
            ++accepted;
            for (const RegistryStep& step : plan) {
                ASSERT_TRUE(scope.Covers(step.key)) << AsciiText(FullKeyPath(step.key));
                ASSERT_LE(step.data.size(), kLargestValue);
                ASSERT_TRUE(step.line >= 2 && step.line <= LineCount(file)) << step.line;
            }
            // About one accepted file in eight, up to the cap, goes through the real import.
            if (acceptedImports == kAcceptedImports || maker.Below(8) != 0) continue;
            // The expected tree starts from the seeded snapshot, which holds because every import
            // ends with Reset. The scope lies below the test key, so TreeAfter always gets a
            // result.
            std::optional<RegistryTree> expected = TreeAfter(seeded, plan, root.Path());
            ASSERT_TRUE(expected);
            ++acceptedImports;
            RegistryResult result = registry.ImportFromReg(FileWith(file), scope);
            ASSERT_TRUE(result) << AsciiText(result.failure) << "\n" << file.substr(0, 2000);
            RegistryTree after = Tree();
            ASSERT_EQ(after, *expected) << "file:\n" << file.substr(0, 2000) << "\nexpected:\n" << Describe(*expected)
                                        << "found:\n" << Describe(after);
            Reset();
        } catch (const RegistryTextError& fault) {
            ++rejected;
            ASSERT_GE(fault.Line(), 1u);
            ASSERT_LE(fault.Line(), LineCount(file));
            const std::wstring prefix = L"Line " + std::to_wstring(fault.Line()) + L": ";
            ASSERT_EQ(fault.Description().rfind(prefix, 0), 0u) << AsciiText(fault.Description());
            ASSERT_GT(fault.Description().size(), prefix.size());
            const bool isOutside = fault.Description().find(L"lies outside") != std::wstring::npos;
            outside += isOutside;
            tooLarge += fault.Description().find(L"bytes long") != std::wstring::npos;
            // Outside faults are imported first, until their cap is reached. Other rejections are
            // imported about one in twenty, up to their cap.
            if (isOutside && outsideImports < kOutsideImports) {
                ++outsideImports;
            } else if (rejectedImports < kRejectedImports && maker.Below(20) == 0) {
                ++rejectedImports;
            } else {
                continue;
            }
            RegistryResult result = registry.ImportFromReg(FileWith(file), scope);
            ASSERT_FALSE(result);
            // The import must report exactly the parser's own description, line number included.
            ASSERT_EQ(result.failure, fault.Description());
            // No Reset is needed here, because a rejected import writes nothing.
            ASSERT_EQ(Tree(), seeded) << "file:\n" << file.substr(0, 2000);
        }
    }
    // The inputs reach both sides of the parser and the real import often enough to mean something.
    EXPECT_GT(accepted, kInputs / 5) << accepted;
    EXPECT_GT(rejected, kInputs / 5);
    EXPECT_GT(outside, kInputs / 50) << outside;
    EXPECT_GT(tooLarge, kInputs / 50) << tooLarge;
    // The exact counts require the sampling to reach every cap within the fixed inputs.
    EXPECT_EQ(rejectedImports, kRejectedImports);
    EXPECT_EQ(acceptedImports, kAcceptedImports);
    EXPECT_EQ(outsideImports, kOutsideImports);
    EXPECT_EQ(ReadRegistryTree(HKEY_CURRENT_USER, kRunKey), programsStarted);
}

}  // namespace
