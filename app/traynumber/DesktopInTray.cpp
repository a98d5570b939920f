/*
 * Turns stored settings and desktop data into tray text: a yes/no value where an unreadable one
 * counts as no, names shortened to 64 characters, and the numbered tip.
 */
#include "DesktopInTray.h"

#include "BooleanText.h"

bool ClassicTrayIconChosen(const std::wstring& storedText) { return YesNoOf(storedText).value_or(false); }

std::wstring ReadableName(std::wstring name) {
    constexpr size_t kReadableLength = 64;
    // A 70-character name keeps 61 characters plus "...", 64 in all; one of exactly 64 stays
    // whole.
    if (name.size() > kReadableLength) name = name.substr(0, kReadableLength - 3) + L"...";
    return name;
}

std::wstring DesktopTip(const std::wstring& viewingText, int desktop, const std::wstring& name) {
    std::wstring tip = viewingText + std::to_wstring(desktop + 1);
    if (!name.empty()) tip += L"\n" + ReadableName(name);
    return tip;
}
