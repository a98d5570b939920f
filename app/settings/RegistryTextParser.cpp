/*
 * Turns the bytes of a REGEDIT4 file into a RegistryPlan without touching the registry. FileLines
 * splits the bytes at LF, drops a CR before it and decodes each line from the ANSI code page.
 * Parser pulls lines from it, checks the header, then reads key lines and value lines, remembering
 * the last key line so each value step gets that key. Every problem throws a RegistryTextError
 * with the current line number, so a plan comes back only for a file read to its end. An
 * ImportScope limits which keys may appear and how large value data may be.
 */
#include "RegistryTextParser.h"

#include "RegistryText.h"
#include "SystemText.h"

namespace {

constexpr size_t kLongestKeyName = 255;
constexpr size_t kLongestValueName = 16383;
constexpr size_t kLongestQuote = 40;  // of file text repeated in an error

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool StartsWithAscii(std::wstring_view text, std::wstring_view lowerCasePrefix) {
    if (text.size() < lowerCasePrefix.size()) return false;
    for (size_t i = 0; i < lowerCasePrefix.size(); ++i) {
        wchar_t c = text[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != lowerCasePrefix[i]) return false;
    }
    return true;
}

// File text quoted in an error, shortened when it is long.
std::wstring Quote(std::wstring_view text) {
    // A 45-character text is cut to its first 40 characters followed by "...".
    if (text.size() <= kLongestQuote) return L"\"" + std::wstring(text) + L"\"";
    return L"\"" + std::wstring(text.substr(0, kLongestQuote)) + L"...\"";
}

// The physical lines of a file, numbered from 1 and decoded from the ANSI code page.
class FileLines {
public:
    explicit FileLines(std::string_view file) : rest_(file) {}

    // The next line without its line end; false after the last line.
    bool Next(std::wstring& line) {
        if (atEnd_) return false;
        size_t end = rest_.find('\n');
        std::string_view bytes = rest_.substr(0, end);
        // For an empty file the first call still returns one empty line numbered 1, so Parse
        // reports the missing header. A final LF ends the lines without an empty line after it.
        if (end == std::string_view::npos) {
            rest_ = {};
        } else {
            rest_.remove_prefix(end + 1);
        }
        atEnd_ = rest_.empty();
        ++number_;
        // Only a CR right before the LF is removed, so both CR LF and LF line ends work.
        if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
        // A NUL byte cannot be part of a text line, so the file is refused before decoding.
        if (bytes.find('\0') != std::string_view::npos)
            throw RegistryTextError(number_, L"the line holds a NUL character; this is no text file");
        std::optional<std::wstring> text = FromAnsiCodePage(bytes);
        if (!text) throw RegistryTextError(number_, L"the line is no text in the system's ANSI code page");
        line = std::move(*text);
        return true;
    }

    size_t Number() const { return number_; }

private:
    std::string_view rest_;
    size_t number_ = 0;
    bool atEnd_ = false;
};

class Parser {
public:
    Parser(std::string_view file, const ImportScope& scope) : lines_(file), scope_(scope) {}

    RegistryPlan Parse() {
        std::wstring line;
        // The trimmed first line must be exactly eight characters matching "regedit4" without
        // regard to case, so "REGEDIT4 x" or "REGEDIT5" fail.
        if (!lines_.Next(line) || !StartsWithAscii(Trimmed(line), L"regedit4") || Trimmed(line).size() != 8)
            throw RegistryTextError(1, L"the file does not begin with \"REGEDIT4\"; it is no REGEDIT4 registry file");
        while (lines_.Next(line)) {
            std::wstring_view text = Trimmed(line);
            // Blank lines and lines beginning with ";" are skipped only here; continuation lines
            // of a byte list are taken directly by ReadHexData.
            if (text.empty() || text.front() == L';') continue;
            if (text.front() == L'[') {
                ReadKeyLine(text);
            } else {
                ReadValueLine(text);
            }
        }
        return std::move(plan_);
    }

private:
    [[noreturn]] void Fail(const std::wstring& fault) const { throw RegistryTextError(lines_.Number(), fault); }

    void ReadKeyLine(std::wstring_view text) {
        if (text.size() < 2 || text.back() != L']') Fail(L"the key line has no closing \"]\"");
        std::wstring_view path = text.substr(1, text.size() - 2);
        // A "-" right after "[" turns the line into a deletion, as in "[-HKCU\Software\X]".
        bool deletes = !path.empty() && path.front() == L'-';
        if (deletes) path.remove_prefix(1);
        std::optional<RegistryKeyPath> key = ParseKeyPath(path);
        if (!key) Fail(Quote(path.substr(0, path.find(L'\\'))) + L" is no root key");
        CheckKeyNames(key->subkey);
        // The scope is checked before the root-deletion rule, so a root outside the scope fails
        // with the scope message.
        if (!scope_.Covers(*key))
            Fail(L"the key \"" + FullKeyPath(*key) + L"\" lies outside " + ScopeText() +
                 L", all this import may change");
        if (deletes && key->subkey.empty()) Fail(L"a whole root key cannot be deleted");

        RegistryStep step;
        step.action = deletes ? RegistryStep::Action::DeleteKey : RegistryStep::Action::CreateKey;
        step.key = *key;
        step.line = lines_.Number();
        plan_.push_back(std::move(step));
        // Later value lines take this key, and keyDeleted_ makes them fail after a deleting key
        // line.
        currentKey_ = std::move(*key);
        haveKey_ = true;
        keyDeleted_ = deletes;
    }

    // The keys of the scope as a text: "HKEY_CURRENT_USER\\A" and "HKEY_CURRENT_USER\\B".
    std::wstring ScopeText() const {
        if (scope_.keys.empty()) return L"no key at all";
        std::wstring text;
        for (size_t i = 0; i < scope_.keys.size(); ++i) {
            // Three keys give "A", "B" and "C"; two give "A" and "B".
            if (i > 0) text += i + 1 == scope_.keys.size() ? L" and " : L", ";
            text += L"\"" + FullKeyPath(scope_.keys[i]) + L"\"";
        }
        return text;
    }

    void CheckKeyNames(std::wstring_view subkey) const {
        if (subkey.empty()) return;
        size_t start = 0;
        for (;;) {
            size_t slash = subkey.find(L'\\', start);
            size_t length = (slash == std::wstring_view::npos ? subkey.size() : slash) - start;
            // Doubled or trailing backslashes, as in "Software\\X" or "Software\", leave an empty
            // name and fail.
            if (length == 0) Fail(L"the key path holds an empty key name");
            if (length > kLongestKeyName) Fail(L"a key name is longer than 255 characters");
            if (slash == std::wstring_view::npos) return;
            start = slash + 1;
        }
    }

    void ReadValueLine(std::wstring_view text) {
        if (!haveKey_) Fail(L"a value line comes before the first key line");
        if (keyDeleted_) Fail(L"a value line follows a key line that deletes its key");

        RegistryStep step;
        step.key = currentKey_;
        step.line = lines_.Number();
        size_t pos = 0;
        // pos ends just behind the name: at 1 after "@", or behind the closing quote after
        // ReadQuotedText.
        if (text.front() == L'@') {
            pos = 1;
        } else if (text.front() == L'"') {
            std::optional<std::wstring> name = ReadQuotedText(text, pos);
            if (!name) Fail(L"the value name has no closing quote");
            if (name->size() > kLongestValueName) Fail(L"the value name is longer than 16383 characters");
            step.valueName = std::move(*name);
        } else {
            Fail(L"a value line must begin with a quoted name or with @");
        }
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        if (pos >= text.size() || text[pos] != L'=') Fail(L"\"=\" must follow the value name");

        // "-" alone deletes the value instead of setting it.
        std::wstring_view data = Trimmed(text.substr(pos + 1));
        if (data == L"-") {
            step.action = RegistryStep::Action::DeleteValue;
        } else {
            step.action = RegistryStep::Action::SetValue;
            ReadData(data, step);
            // The limit applies to the finished data, after a byte list has been read across all
            // its lines.
            if (step.data.size() > scope_.largestValueBytes)
                Fail(L"the value's data is " + std::to_wstring(step.data.size()) + L" bytes long; the settings this "
                     L"import may change hold at most " + std::to_wstring(scope_.largestValueBytes) + L" bytes");
        }
        plan_.push_back(std::move(step));
    }

    void ReadData(std::wstring_view data, RegistryStep& step) {
        if (!data.empty() && data.front() == L'"') {
            size_t end = 0;
            std::optional<std::wstring> text = ReadQuotedText(data, end);
            if (!text) Fail(L"the text has no closing quote");
            if (end != data.size()) Fail(L"more follows the closing quote of the text");
            step.type = REG_SZ;
            step.data = TextData(*text);
        } else if (StartsWithAscii(data, L"dword:")) {
            // "dword:2A" gives 2A 00 00 00, the little-endian layout of REG_DWORD. StartsWithAscii
            // also accepts "DWORD:"; no digits or more than eight fail.
            std::optional<uint32_t> number = ReadHexNumber(data.substr(6));
            if (!number) Fail(L"\"dword:\" must be followed by 1 to 8 hexadecimal digits");
            step.type = REG_DWORD;
            step.data = {static_cast<BYTE>(*number), static_cast<BYTE>(*number >> 8), static_cast<BYTE>(*number >> 16),
                         static_cast<BYTE>(*number >> 24)};
        } else if (StartsWithAscii(data, L"hex")) {
            // "hex" not followed by "(" or ":" fails in ReadHexData, so "hexa" is refused.
            ReadHexData(data.substr(3), step);
        } else {
            Fail(L"the value data " + Quote(data) + L" is neither a quoted text, \"dword:\", \"hex:\", "
                 L"\"hex(type):\" nor \"-\"");
        }
    }

    // After "hex": an optional "(type)", ":" and the byte list, which may go on over
    // the following lines.
    void ReadHexData(std::wstring_view rest, RegistryStep& step) {
        step.type = REG_BINARY;
        size_t pos = 0;
        if (!rest.empty() && rest.front() == L'(') {
            size_t close = rest.find(L')');
            if (close == std::wstring_view::npos) Fail(L"\"hex(\" has no closing \")\"");
            // "hex(7):" gives type 7; "hex():" passes no digits and fails.
            std::optional<uint32_t> type = ReadHexNumber(rest.substr(1, close - 1));
            if (!type) Fail(L"the type of \"hex(type):\" must be 1 to 8 hexadecimal digits");
            step.type = *type;
            pos = close + 1;
        }
        if (pos >= rest.size() || rest[pos] != L':') Fail(L"\":\" must follow \"hex\" or \"hex(type)\"");

        std::wstring_view list = rest.substr(pos + 1);
        std::wstring nextLine;
        for (;;) {
            list = Trimmed(list);
            // A trailing backslash, after trimming, marks a continuation and is removed before the
            // bytes are read.
            bool goesOn = !list.empty() && list.back() == L'\\';
            if (goesOn) list.remove_suffix(1);
            ReadHexBytes(list, step.data);
            if (!goesOn) return;
            // The next physical line is taken as is. A blank line ends the list, a ";" line fails
            // as a byte, and lines_.Number() moves on, so later errors name the continuation line.
            if (!lines_.Next(nextLine)) Fail(L"the byte list goes on past the end of the file");
            list = nextLine;
        }
    }

    // Bytes of one line of a byte list: one or two hexadecimal digits each, separated
    // by commas; a comma may end the line.
    void ReadHexBytes(std::wstring_view list, RegBytes& data) const {
        list = Trimmed(list);
        if (list.empty()) return;
        size_t pos = 0;
        for (;;) {
            size_t comma = list.find(L',', pos);
            std::wstring_view item =
                Trimmed(list.substr(pos, comma == std::wstring_view::npos ? std::wstring_view::npos : comma - pos));
            if (item.empty()) {
                // "01,02," ends cleanly, because the empty item after a closing comma is accepted
                // when no comma follows it and it is not the first item. ",01" and "01,,02" fail.
                if (comma == std::wstring_view::npos && pos != 0) return;  // after a closing comma
                Fail(L"the byte list holds an empty entry");
            }
            // A single digit is the low half alone, so "A" gives 0x0A; two digits give the high
            // and low halves; three or more fail.
            int high = item.size() == 2 ? HexDigitValue(item[0]) : 0;
            int low = HexDigitValue(item.back());
            if (item.size() > 2 || high < 0 || low < 0) Fail(Quote(item) + L" is no hexadecimal byte");
            data.push_back(static_cast<BYTE>(high << 4 | low));
            if (comma == std::wstring_view::npos) return;
            pos = comma + 1;
        }
    }

    FileLines lines_;
    // Kept by reference, so the Parser must not outlive the scope; ParseRegistryFile keeps both
    // alive together.
    const ImportScope& scope_;
    RegistryPlan plan_;
    RegistryKeyPath currentKey_;
    bool haveKey_ = false;
    bool keyDeleted_ = false;
};

}  // namespace

// Every text error carries ERROR_INVALID_DATA and puts "Line n: " before the fault.
RegistryTextError::RegistryTextError(size_t line, const std::wstring& fault)
    : AppError(ERROR_INVALID_DATA, ProgramName() + L".Reg_cls", L"Line " + std::to_wstring(line) + L": " + fault),
      line_(line) {}

bool ImportScope::Covers(const RegistryKeyPath& key) const {
    // An empty key list covers nothing, so every key line then fails the scope check.
    for (const RegistryKeyPath& top : keys) {
        if (IsSameOrBelow(key, top)) return true;
    }
    return false;
}

RegistryPlan ParseRegistryFile(std::string_view file, const ImportScope& scope) { return Parser(file, scope).Parse(); }
