/*
 * Writes and reads the journal of hidden windows as UTF-8 text with CRLF lines and tab-separated
 * fields. A fixed header line is followed by the shown desktop, the desktop in place, one "window"
 * line per recorded slot of every other desktop, and one "pinned" line per pinned window.
 * Unhideable windows are not written. Writing goes through WriteFileDurably. Reading requires the
 * header but skips any line it cannot parse, so a damaged line loses only that entry.
 */
#include "HiddenWindowsJournal.h"

#include "AppError.h"
#include "DurableFileWrite.h"
#include "FileRoutines.h"
#include "ScopedHandle.h"
#include "TextFields.h"

#include <cstdlib>
#include <string>

namespace {

// The first line must equal this exactly, or parsing gives no journal at all.
constexpr char kHeader[] = "Hexaplane hidden windows 1";

// How often a journal held open by a reader is tried again.

std::string ToUtf8(const std::wstring& text) {
    // Empty text returns early; the first conversion call measures the result and the second fills
    // it.
    if (text.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// Backslash, tab, CR and LF are escaped so a caption cannot split a field or a line. Other bytes,
// including UTF-8 sequences, pass through unchanged.
std::string Escape(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        case '\n': escaped += "\\n"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// Reverses Escape. Any other escaped character stands for itself, so "\x" gives "x", and a lone
// backslash at the end is kept as it is.
std::string Unescape(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        char next = text[++i];
        plain += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return plain;
}

// Rejects empty text first, because strtoull stops at once on "", which would otherwise pass the
// end check. Any character left unparsed also fails.
bool ParseInteger(const std::string& text, int base, unsigned long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, base);
    return end == text.c_str() + text.size();
}

// The number in hexadecimal, lower case, without a prefix. The journal is written and read
// without streams: the watchdog reads it, and streams' locale set-up alone would about
// double what the watchdog holds while it waits.
std::string Hex(uintptr_t value) {
    // Digits are prepended each step, so 0x1a2b gives "1a2b". The do-while makes 0 give "0".
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return digits;
}

}  // namespace

std::wstring HiddenWindowsJournalPath(const std::wstring& storeRoot) { return storeRoot + L"HiddenWindows.txt"; }

std::string FormatHiddenWindowsJournal(const DesktopModel& model, int shownDesktop, int desktopInPlace) {
    // The header, "shown" and "desktop" lines always come first, in this order.
    std::string out = std::string(kHeader) + "\r\nshown\t" + std::to_string(shownDesktop) + "\r\ndesktop\t" +
                      std::to_string(desktopInPlace) + "\r\n";
    for (int desktop = 0; desktop < kDesktopLimit; ++desktop) {
        // Windows of the shown desktop are on screen, not hidden, so they are left out.
        if (desktop == shownDesktop) continue;
        const auto& row = model.Recorded(desktop);
        for (size_t slot = 0; slot < row.size(); ++slot) {
            // Example: desktop 2, slot 0, handle 0x1a2b, process 400 and caption "Notes" give
            // "window\t2\t0\t1a2b\t400\tNotes".
            out += "window\t" + std::to_string(desktop) + '\t' + std::to_string(slot) + '\t' +
                   Hex(reinterpret_cast<uintptr_t>(row[slot].hwnd)) + '\t' + std::to_string(row[slot].processId) +
                   '\t' + Escape(ToUtf8(row[slot].caption)) + "\r\n";
        }
    }
    for (const RecordedWindow& pinned : model.Pinned()) {
        out += "pinned\t" + Hex(reinterpret_cast<uintptr_t>(pinned.hwnd)) + '\t' + std::to_string(pinned.processId) +
               '\t' + Escape(ToUtf8(pinned.caption)) + "\r\n";
    }
    return out;
}

std::optional<HiddenWindowsJournal> ParseHiddenWindowsJournal(const std::string& text) {
    size_t next = 0;
    std::string line;
    // Splits on LF and strips a trailing CR, so files with bare LF lines also read. A last line
    // without a newline still counts.
    auto nextLine = [&]() -> bool {
        if (next >= text.size()) return false;
        size_t end = text.find('\n', next);
        if (end == std::string::npos) end = text.size();
        line.assign(text, next, end - next);
        next = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    if (!nextLine() || line != kHeader) return std::nullopt;

    HiddenWindowsJournal journal;
    while (nextLine()) {
        std::vector<std::string> fields = SplitFields(line, '\t');
        if (fields.size() == 2 && fields[0] == "shown") {
            // Taken as atoi gives it, without further checks.
            journal.shownDesktop = std::atoi(fields[1].c_str());
            continue;
        }
        unsigned long long inPlace = 0;
        if (fields.size() == 2 && fields[0] == "desktop") {
            // The value is kept only when it is a whole number within 0 … 1023; otherwise the
            // default stays.
            if (ParseInteger(fields[1], 10, inPlace) && inPlace < static_cast<unsigned long long>(kDesktopLimit))
                journal.desktopInPlace = static_cast<int>(inPlace);
            continue;
        }
        if (fields.size() == 4 && fields[0] == "pinned") {
            unsigned long long handle = 0, process = 0;
            // A pinned line with an unreadable handle or process is skipped.
            if (!ParseInteger(fields[1], 16, handle) || !ParseInteger(fields[2], 10, process)) continue;
            journal.pinned.push_back({reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)),
                                      static_cast<DWORD>(process), FromUtf8(Unescape(fields[3]))});
            continue;
        }
        // Lines of any other kind or field count are skipped.
        if (fields.size() != 6 || fields[0] != "window") continue;
        unsigned long long desktop = 0, slot = 0, handle = 0, process = 0;
        if (!ParseInteger(fields[1], 10, desktop) || !ParseInteger(fields[2], 10, slot) ||
            !ParseInteger(fields[3], 16, handle) || !ParseInteger(fields[4], 10, process))
            continue;
        JournalWindow entry;
        entry.desktop = static_cast<int>(desktop);
        entry.slot = static_cast<int>(slot);
        entry.window.hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
        entry.window.processId = static_cast<DWORD>(process);
        entry.window.caption = FromUtf8(Unescape(fields[5]));
        journal.windows.push_back(std::move(entry));
    }
    // A file with only the header still gives a journal, with no windows.
    return journal;
}

void WriteHiddenWindowsJournal(const std::wstring& storeRoot, const DesktopModel& model, int shownDesktop,
                               int desktopInPlace) {
    const std::string text = FormatHiddenWindowsJournal(model, shownDesktop, desktopInPlace);
    const std::wstring path = HiddenWindowsJournalPath(storeRoot);
    // The pending copy is written next to the journal, in the same folder.
    WriteFileDurably(path, storeRoot + L"HiddenWindows.tmp", text.data(), static_cast<DWORD>(text.size()));
}

void RemoveHiddenWindowsJournal(const std::wstring& storeRoot) {
    // The result is ignored; a journal that is already gone is no failure.
    DeleteFileW(HiddenWindowsJournalPath(storeRoot).c_str());
}

std::optional<HiddenWindowsJournal> ReadHiddenWindowsJournal(const std::wstring& storeRoot) {
    // A missing journal, or one that cannot be opened, reads as no journal; FILE_SHARE_READ lets
    // other readers in meanwhile.
    KernelHandle file(CreateFileW(HiddenWindowsJournalPath(storeRoot).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return ParseHiddenWindowsJournal(text);
}
