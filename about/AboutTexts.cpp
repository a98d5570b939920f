/*
 * Builds the About window's caption line from a product name, a file version and a date text, and
 * supplies the fixed legal warning for a language code.
 */
#include "AboutTexts.h"

#include "FileDate.h"
#include "SystemText.h"

namespace {

std::wstring TwoDigits(int number) {
    std::wstring text = std::to_wstring(number);
    // Only one-character results get a leading zero: 7 becomes "07", while 31 and 123 stay as they
    // are. -5 stays "-5" because its length is already 2.
    return text.size() < 2 ? L"0" + text : text;
}

}  // namespace

std::wstring AboutCaptionLine(const std::wstring& product, const ProgramVersion& version,
                              const std::wstring& dateText) {
    // A dateText shorter than 10 characters is kept whole, because substr clamps the count. An
    // empty date leaves the line ending in "Buildt: ".
    return product + L", Version: " + TwoDigits(version.major) + L"." + TwoDigits(version.minor) + L"." +
           TwoDigits(version.revision) + L"   Buildt: " + dateText.substr(0, 10);
}

std::wstring ExecutableCaptionLine(const std::wstring& product) {
    const std::wstring executable = ModulePath(nullptr);
    return AboutCaptionLine(product, FileVersionOrZero(executable), FileDateText(executable));
}

std::wstring WarningText(long language) {
    switch (language) {
    case 1:
        return std::wstring(L"Warnung: Dieses Programm ist durch Urheberrechtsgesetze und internationale ") +
               L"Vertr\u00e4ge gesch\u00fctzt. Unbefugte Vervielf\u00e4ltigung oder Verbreitung dieses " +
               L"Programms oder eines Teils davon ist strafbar und wird zivil- und strafrechtlich verfolgt.";
    case 2:
        return std::wstring(L"Warning: This program is protected by copyright law and international treaties. ") +
               L"Unauthorized reproduction or distribution of this program, or any portion of it, is " +
               L"punishable and will be prosecuted under civil and criminal law.";
    default:
        return {};
    }
}
