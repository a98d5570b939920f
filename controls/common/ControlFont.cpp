/*
 * Converts a control's fonts between three forms: standard OLE font objects, LOGFONTW for GDI
 * drawing, and one stored text value. Sizes stay in CY units (points times 10000) throughout, and
 * the text is parsed and formatted on those integers, so no floating point enters the stored form.
 * WriteFontProperty produces the seven-field text that FontOfText reads back. ReadFontProperty
 * also accepts a font object held in a property bag and clones it. A missing or unreadable value
 * gives a new default font.
 */
#include "ControlFont.h"

#include "AppError.h"

#include <cmath>
#include <cwchar>
#include <optional>
#include <vector>

namespace {

constexpr LONGLONG kCyUnitsPerPoint = 10000;  // CY holds points with four decimals
// Parsed sizes above 2000 points are refused as damaged.
constexpr LONGLONG kLargestPoints = 2000;
// LF_FACESIZE counts the terminating null, so a face name keeps at most 31 characters.
constexpr size_t kLongestFaceName = LF_FACESIZE - 1;
constexpr SHORT kRegularWeight = FW_NORMAL;
constexpr SHORT kBoldWeight = FW_BOLD;

// Null for a null pointer or for an object without IFont; success is judged only by whether the
// pointer was filled.
ComPtr<IFont> FontOf(IDispatch* font) {
    ComPtr<IFont> object;
    if (font) font->QueryInterface(IID_PPV_ARGS(&object));
    return object;
}

ComPtr<IFontDisp> FontFromDescription(const std::wstring& faceName, LONGLONG cyUnits, SHORT weight, BOOL italic,
                                      BOOL underline, BOOL strikethrough, SHORT charset) {
    // face must outlive OleCreateFontIndirect, because lpstrName points into its buffer.
    std::wstring face = faceName.substr(0, kLongestFaceName);
    FONTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.lpstrName = face.data();
    description.cySize.int64 = cyUnits;
    description.sWeight = weight;
    description.sCharset = charset;
    description.fItalic = italic;
    description.fUnderline = underline;
    description.fStrikethrough = strikethrough;
    ComPtr<IFontDisp> font;
    HRESULT hr = OleCreateFontIndirect(&description, IID_IFontDisp, reinterpret_cast<void**>(font.GetAddressOf()));
    // Raises AppError, so callers that read stored data must catch it.
    if (FAILED(hr)) throw AppError(hr, L"OleCreateFontIndirect", L"The font could not be created");
    return font;
}

// Whole points of a CY size, halves rounded to even.
LONG RoundedPoints(LONGLONG cyUnits) {
    // Example: 85000 gives 8 with rest 5000, a tie on even 8, so 8; 95000 ties on odd 9, so 10;
    // 85001 has rest 5001, past the half, so 9.
    LONGLONG whole = cyUnits / kCyUnitsPerPoint;
    LONGLONG rest = cyUnits % kCyUnitsPerPoint;
    if (rest * 2 > kCyUnitsPerPoint || (rest * 2 == kCyUnitsPerPoint && whole % 2 != 0)) ++whole;
    return static_cast<LONG>(whole);
}

// "8.25" of 82500; "8" of 80000.
std::wstring PointsText(LONGLONG cyUnits) {
    // Example: 80500 gives "8", and fraction 500 prints as "0500", trimmed to "05", so "8.05".
    std::wstring text = std::to_wstring(cyUnits / kCyUnitsPerPoint);
    LONGLONG fraction = cyUnits % kCyUnitsPerPoint;
    if (fraction == 0) return text;
    wchar_t digits[8];
    swprintf(digits, 8, L"%04lld", fraction);
    std::wstring decimals(digits);
    while (decimals.back() == L'0') decimals.pop_back();
    return text + L"." + decimals;
}

// A whole number of at most maxDigits digits, nothing else.
std::optional<LONGLONG> ParseDigits(const std::wstring& text, size_t maxDigits) {
    // Signs, spaces and the empty text are refused; four digits keep the value below 10000.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    LONGLONG value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return value;
}

// Points as "8" or "8.25" (at most four decimals) in CY units.
std::optional<LONGLONG> ParsePoints(const std::wstring& text) {
    size_t dot = text.find(L'.');
    // Without a dot, substr takes the whole text; the whole part needs one to four digits, so
    // "0.5" is accepted but ".5" is not.
    std::optional<LONGLONG> whole = ParseDigits(text.substr(0, dot), 4);
    if (!whole) return std::nullopt;
    LONGLONG cyUnits = *whole * kCyUnitsPerPoint;
    if (dot != std::wstring::npos) {
        std::wstring decimals = text.substr(dot + 1);
        std::optional<LONGLONG> fraction = ParseDigits(decimals, 4);
        if (!fraction) return std::nullopt;
        // Shorter decimals are scaled to four places: "8.5" gives fraction 5, times 1000, 5000, so
        // 85000 in all.
        for (size_t i = decimals.size(); i < 4; ++i) *fraction *= 10;
        cyUnits += *fraction;
    }
    // Zero and sizes past 2000 points are refused, for example "0" or "2000.0001" (20000001
    // units).
    if (cyUnits <= 0 || cyUnits > kLargestPoints * kCyUnitsPerPoint) return std::nullopt;
    return cyUnits;
}

// Only the exact texts "0" and "1" count; "01" or "true" are damaged.
std::optional<BOOL> ParseSwitch(const std::wstring& text) {
    if (text == L"0") return FALSE;
    if (text == L"1") return TRUE;
    return std::nullopt;
}

// The font of a stored text; nothing when the text is damaged in any way.
ComPtr<IFontDisp> FontOfText(const std::wstring& text) {
    constexpr size_t kNumberFields = 6;
    std::vector<std::wstring> fields;
    size_t start = 0;
    // Needs at least six semicolons; with fewer, the text is treated as damaged and yields
    // nullptr.
    while (fields.size() < kNumberFields) {
        size_t end = text.find(L';', start);
        if (end == std::wstring::npos) return nullptr;
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::wstring face = text.substr(start);  // the rest, so a face name may hold anything
    std::optional<LONGLONG> size = ParsePoints(fields[0]);
    std::optional<LONGLONG> weight = ParseDigits(fields[1], 4);
    std::optional<BOOL> italic = ParseSwitch(fields[2]);
    std::optional<BOOL> underline = ParseSwitch(fields[3]);
    std::optional<BOOL> strikethrough = ParseSwitch(fields[4]);
    std::optional<LONGLONG> charset = ParseDigits(fields[5], 3);
    // Weight up to FW_HEAVY (900) and charset up to 255 match what WriteFontProperty writes; a
    // face longer than 31 characters is refused, not cut.
    if (!size || !weight || *weight > FW_HEAVY || !italic || !underline || !strikethrough || !charset ||
        *charset > 255 || face.empty() || face.size() > kLongestFaceName)
        return nullptr;
    return FontFromDescription(face, *size, static_cast<SHORT>(*weight), *italic, *underline, *strikethrough,
                               static_cast<SHORT>(*charset));
}

// llround rounds to the nearest CY unit with halves away from zero: 8.25 points gives 82500.
LONGLONG CyUnitsOf(double points) { return std::llround(points * kCyUnitsPerPoint); }

}  // namespace

ComPtr<IFontDisp> NewControlFont(const std::wstring& faceName, double points) {
    return FontFromDescription(faceName, CyUnitsOf(points), kRegularWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET);
}

ComPtr<IFontDisp> CopyOfFont(IDispatch* font) {
    ComPtr<IFont> original = FontOf(font);
    ComPtr<IFont> clone;
    ComPtr<IFontDisp> copy;
    // Any failing step gives nullptr; a clone is returned, never the caller's object.
    if (!original || FAILED(original->Clone(&clone)) || !clone || FAILED(clone.As(&copy))) return nullptr;
    return copy;
}

LOGFONTW LogFontOf(IDispatch* font, HDC dc) {
    LOGFONTW logFont{};
    ComPtr<IFont> object = FontOf(font);
    if (!object) return logFont;
    BSTR name = nullptr;
    // wcsncpy copies at most 31 characters; the last element of lfFaceName stays 0 from the zeroed
    // struct, so the name is always terminated.
    if (SUCCEEDED(object->get_Name(&name)) && name) wcsncpy(logFont.lfFaceName, name, kLongestFaceName);
    SysFreeString(name);
    CY size{};
    object->get_Size(&size);
    // Without a dc, the screen DC is borrowed only to read LOGPIXELSY and is released at once.
    HDC screen = dc ? nullptr : GetDC(nullptr);
    int pixelsPerInch = GetDeviceCaps(dc ? dc : screen, LOGPIXELSY);
    if (screen) ReleaseDC(nullptr, screen);
    // A negative height asks GDI for character height. Example: 10.5 points (105000) ties to even
    // 10, and at 96 dpi MulDiv(10, 96, 72) gives 13, so lfHeight is -13.
    logFont.lfHeight = -MulDiv(RoundedPoints(size.int64), pixelsPerInch, 72);
    BOOL bold = FALSE, italic = FALSE, underline = FALSE, strikethrough = FALSE;
    object->get_Bold(&bold);
    object->get_Italic(&italic);
    object->get_Underline(&underline);
    object->get_Strikethrough(&strikethrough);
    // The weight comes from Bold alone, so it is only ever 400 or 700.
    logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = italic ? TRUE : FALSE;
    logFont.lfUnderline = underline ? TRUE : FALSE;
    logFont.lfStrikeOut = strikethrough ? TRUE : FALSE;
    SHORT charset = DEFAULT_CHARSET;
    object->get_Charset(&charset);
    // The charset is narrowed to the byte that LOGFONTW holds.
    logFont.lfCharSet = static_cast<BYTE>(charset);
    return logFont;
}

void WriteFontProperty(PropertyWriter& writer, const std::wstring& name, IDispatch* font) {
    ComPtr<IFont> object = FontOf(font);
    if (!object) return;
    BSTR face = nullptr;
    object->get_Name(&face);
    std::wstring faceName = face ? face : L"";
    SysFreeString(face);
    CY size{};
    SHORT weight = kRegularWeight, charset = DEFAULT_CHARSET;
    BOOL italic = FALSE, underline = FALSE, strikethrough = FALSE;
    object->get_Size(&size);
    object->get_Weight(&weight);
    object->get_Italic(&italic);
    object->get_Underline(&underline);
    object->get_Strikethrough(&strikethrough);
    object->get_Charset(&charset);
    auto switchText = [](BOOL on) { return std::wstring(on ? L"1" : L"0"); };
    // Example: face "Sans" at 8.25 points, weight 700, italic only, charset 0 gives
    // "8.25;700;1;0;0;0;Sans". The face goes last, so semicolons inside it survive FontOfText.
    std::wstring text = PointsText(size.int64) + L";" + std::to_wstring(weight) + L";" + switchText(italic) + L";" +
                        switchText(underline) + L";" + switchText(strikethrough) + L";" +
                        std::to_wstring(static_cast<BYTE>(charset)) + L";" + faceName.substr(0, kLongestFaceName);
    writer.Write(name, Variant(text));
}

ComPtr<IFontDisp> ReadFontProperty(PropertyReader& reader, const std::wstring& name, const std::wstring& defaultFace,
                                   double defaultPoints) {
    ComPtr<IFontDisp> font;
    try {
        Variant value;
        // VT_EMPTY takes the value in whatever type it was stored; a font object from a bag is
        // cloned, so the control owns its own.
        if (reader.Read(name, VT_EMPTY, value)) {
            if (value.Type() == VT_DISPATCH)
                font = CopyOfFont(value.Get().pdispVal);
            else if (value.Type() == VT_UNKNOWN && value.Get().punkVal) {
                ComPtr<IDispatch> dispatch;
                if (SUCCEEDED(value.Get().punkVal->QueryInterface(IID_PPV_ARGS(&dispatch))))
                    font = CopyOfFont(dispatch.Get());
            } else if (SUCCEEDED(value.ChangeType(VT_BSTR, LOCALE_INVARIANT))) {
                font = FontOfText(value.AsText());
            }
        }
    } catch (const AppError&) {
        font = nullptr;  // an unreadable value is as good as none
    }
    // A null font from any branch falls back to the default; the fallback is made outside the try,
    // so its AppError reaches the caller.
    return font ? font : NewControlFont(defaultFace, defaultPoints);
}
