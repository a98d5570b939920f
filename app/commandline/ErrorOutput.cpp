/*
 * Writes error text for a program that may have no console of its own. Line ends are widened to CR
 * LF first, then the inherited standard error handle is tried: as a console through WriteConsoleW,
 * otherwise as a file or pipe written in bytes. Only when that handle is missing or both writes
 * fail does it attach to the parent's console, write there and detach again.
 */
#include "ErrorOutput.h"

#include "ScopedHandle.h"

#include <windows.h>

#include <string>

namespace {

// Each LF gains a CR before it; an existing CR LF becomes CR CR LF, since only LF is looked at.
std::wstring WithLineEnds(const std::wstring& text) {
    std::wstring result;
    for (wchar_t c : text) {
        if (c == L'\n') result += L'\r';
        result += c;
    }
    return result;
}

bool WriteToConsole(HANDLE console, const std::wstring& text) {
    DWORD mode = 0;
    // GetConsoleMode fails on a handle that is not a console, which sends redirected output on to
    // WriteToFile.
    if (!GetConsoleMode(console, &mode)) return false;
    DWORD written = 0;
    return WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE;
}

bool WriteToFile(HANDLE file, const std::wstring& text) {
    // Bytes go in the console's output code page while this process has a console window, else in
    // UTF-8; a conversion giving zero bytes, as for empty text, writes nothing and counts as a
    // failure.
    const UINT codePage = GetConsoleWindow() ? GetConsoleOutputCP() : CP_UTF8;
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    if (size <= 0) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE;
}

}  // namespace

void WriteErrorOutput(const std::wstring& text) {
    const std::wstring lines = WithLineEnds(text);
    const HANDLE given = GetStdHandle(STD_ERROR_HANDLE);
    if (given && given != INVALID_HANDLE_VALUE && GetFileType(given) != FILE_TYPE_UNKNOWN) {
        if (WriteToConsole(given, lines) || WriteToFile(given, lines)) return;
    }
    // The console handle is closed at the end of the inner block, before FreeConsole detaches.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    {
        KernelHandle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
        // The prompt of the console was written before this program's text: start on a line of its own.
        if (console && console.Get() != INVALID_HANDLE_VALUE) WriteToConsole(console.Get(), L"\r\n" + lines);
    }
    FreeConsole();
}
