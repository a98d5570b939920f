/*
 * Builds and reads back the command lines that pass the program's process handle, process id,
 * normal-end event handle and journal path to the watchdog. FormatWatchdogCommandLine writes the
 * handles in hex and the id in decimal, and ParseWatchdogCommandLine reads them back with the same
 * bases after CommandLineWords has split the text. FormatDetachedStartCommandLine puts "/detach"
 * right after the quoted path, and CommandLineAfterDetach takes it out again, so the starter
 * passes on the same words it was given.
 */
#include "WatchdogCommandLine.h"

#include <algorithm>
#include <cwchar>

namespace {

std::wstring HandleText(HANDLE handle) {
    wchar_t text[32];
    // Written without a prefix, so that ParseNumber reads it back in base 16: a handle of 0x1a4
    // becomes "1a4".
    swprintf(text, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
    return text;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// A path in quotes as CommandLineToArgvW reads it back: backslashes before the closing
// quote are doubled, or they would escape it.
std::wstring Quoted(const std::wstring& path) {
    size_t trailing = path.size() - std::min(path.size(), path.find_last_not_of(L'\\') + 1);
    return L"\"" + path + std::wstring(trailing, L'\\') + L"\"";
}

bool ParseNumber(const wchar_t* text, int base, unsigned long long& value) {
    if (!text || !*text) return false;
    wchar_t* end = nullptr;
    value = std::wcstoull(text, &end, base);
    // Any text left after the digits, as in "1a4x", makes the word no number.
    return *end == L'\0';
}

}  // namespace

std::vector<std::wstring> CommandLineWords(const std::wstring& commandLine) {
    std::vector<std::wstring> words;
    size_t at = 0;
    const size_t size = commandLine.size();
    // The program's path: up to the closing quote, or up to the first blank; no escapes.
    std::wstring program;
    if (at < size && commandLine[at] == L'"') {
        size_t close = commandLine.find(L'"', at + 1);
        if (close == std::wstring::npos) close = size;
        program = commandLine.substr(at + 1, close - at - 1);
        // With no closing quote, at ends one past size; every later check compares with size, so
        // the loop ends there.
        at = close + 1;
    } else {
        while (at < size && !IsBlank(commandLine[at])) program += commandLine[at++];
    }
    words.push_back(program);
    for (;;) {
        while (at < size && IsBlank(commandLine[at])) ++at;
        if (at >= size) break;
        std::wstring word;
        bool quoted = false;
        // A quoted stretch runs across blanks; only an unquoted blank ends the word.
        while (at < size && (quoted || !IsBlank(commandLine[at]))) {
            size_t backslashes = 0;
            while (at < size && commandLine[at] == L'\\') ++backslashes, ++at;
            if (at < size && commandLine[at] == L'"') {
                // 2n backslashes and a quote: n backslashes and the quote opens or closes;
                // 2n + 1: n backslashes and a quote of the word.
                word.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    word += L'"';
                } else if (quoted && at + 1 < size && commandLine[at + 1] == L'"') {
                    word += L'"';  // "" inside quotes: one quote of the word
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
                continue;
            }
            word.append(backslashes, L'\\');  // backslashes before anything else stay as they are
            // The run of backslashes may have stopped at the end or at an unquoted blank, which
            // belong to no word.
            if (at < size && (quoted || !IsBlank(commandLine[at]))) word += commandLine[at++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::wstring FormatWatchdogCommandLine(const std::wstring& watchdogPath, const WatchdogArguments& arguments) {
    return Quoted(watchdogPath) + L" " + HandleText(arguments.programProcess) + L" " +
           std::to_wstring(arguments.programProcessId) + L" " + HandleText(arguments.normalEnd) + L" " +
           Quoted(arguments.journalPath);
}

std::wstring FormatDetachedStartCommandLine(const std::wstring& watchdogPath, const WatchdogArguments& arguments) {
    std::wstring commandLine = FormatWatchdogCommandLine(watchdogPath, arguments);
    // Inserted just after the quoted path, so "C:\w.exe" 1a4 … becomes "C:\w.exe" /detach 1a4 ….
    return commandLine.insert(Quoted(watchdogPath).size(), std::wstring(L" ") + kDetachSwitch);
}

std::wstring CommandLineAfterDetach(const std::wstring& commandLine) {
    const std::vector<std::wstring> words = CommandLineWords(commandLine);
    // "/detach" counts only as the first argument; then its first occurrence in the raw text is
    // cut out, leaving every other character as it was.
    if (words.size() < 2 || words[1] != kDetachSwitch) return {};
    const std::wstring marker = std::wstring(L" ") + kDetachSwitch;
    size_t at = commandLine.find(marker);
    if (at == std::wstring::npos) return {};
    return commandLine.substr(0, at) + commandLine.substr(at + marker.size());
}

std::optional<WatchdogArguments> ParseWatchdogCommandLine(const std::wstring& commandLine) {
    const std::vector<std::wstring> words = CommandLineWords(commandLine);
    // The path and four arguments: two hex handles around a decimal id, then a journal path that
    // must not be empty.
    if (words.size() != 5) return std::nullopt;
    unsigned long long process = 0, processId = 0, normalEnd = 0;
    if (!ParseNumber(words[1].c_str(), 16, process) || !ParseNumber(words[2].c_str(), 10, processId) ||
        !ParseNumber(words[3].c_str(), 16, normalEnd) || words[4].empty())
        return std::nullopt;
    WatchdogArguments arguments;
    arguments.programProcess = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(process));
    arguments.programProcessId = static_cast<DWORD>(processId);
    arguments.normalEnd = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(normalEnd));
    arguments.journalPath = words[4];
    return arguments;
}
