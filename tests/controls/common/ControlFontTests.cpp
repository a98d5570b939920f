// Fonts of a control: the LOGFONTW it draws with, its own copy of a host's font, and the
// font stored through a property bag and through the stream record.
#include "ControlFont.h"
#include "MemoryPropertyBag.h"
#include "PropertyStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The face and size the reads fall back to when the store holds no font.
constexpr wchar_t kDefaultFace[] = L"MS Sans Serif";
constexpr double kDefaultPoints = 8;
// A font object reports the face and size of the font the system realises for it (a
// face that is not installed gives its substitute, sizes snap to whole pixels), so the
// tests compare with what a font object of the same description reports.
constexpr wchar_t kSerifFace[] = L"DejaVu Serif";

// Null when font is null or does not expose IFont.
ComPtr<IFont> FontObject(IDispatch* font) {
    ComPtr<IFont> object;
    if (font) font->QueryInterface(IID_PPV_ARGS(&object));
    return object;
}

// Copies the name, then frees the BSTR; a null name gives an empty string.
std::wstring NameOf(IDispatch* font) {
    BSTR name = nullptr;
    FontObject(font)->get_Name(&name);
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
}

// The size is a CY, which holds points times 10000, so 8 points reads as 80000.
LONGLONG CyOf(IDispatch* font) {
    CY size{};
    FontObject(font)->get_Size(&size);
    return size.int64;
}

// A negative height asks for a character height rather than a cell height. At 96 dpi, 8 points
// gives -MulDiv(8, 96, 72) = -11, since 10.67 rounds to 11.
LONG HeightOfPoints(int points) {
    HDC screen = GetDC(nullptr);
    LONG height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return height;
}

struct LogFontCase {
    const char* name;
    double points;
    bool bold;
    // For example, 9.5 points is drawn as 10 and 8.25 as 8.
    int drawnPoints;  // the whole points lfHeight stands for
    LONG weight;
};

void PrintTo(const LogFontCase& c, std::ostream* out) { *out << c.name; }

class LogFontOfFont : public testing::TestWithParam<LogFontCase> {};

// Italic is always set and underline never, so the test checks that both flags map through. The
// face is compared with what the font object reports, because the system may give a substitute.
TEST_P(LogFontOfFont, HasTheRoundedHeightAndTheWeight) {
    const LogFontCase& c = GetParam();
    ComPtr<IFontDisp> font = NewControlFont(kSerifFace, c.points);
    ASSERT_TRUE(font);
    FontObject(font.Get())->put_Bold(c.bold);
    FontObject(font.Get())->put_Italic(TRUE);

    HDC screen = GetDC(nullptr);
    LOGFONTW logFont = LogFontOf(font.Get(), screen);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(logFont.lfHeight, HeightOfPoints(c.drawnPoints));
    EXPECT_EQ(logFont.lfWeight, c.weight);
    EXPECT_EQ(logFont.lfItalic, TRUE);
    EXPECT_EQ(logFont.lfUnderline, FALSE);
    EXPECT_EQ(logFont.lfWidth, 0);
    EXPECT_EQ(std::wstring(logFont.lfFaceName), NameOf(font.Get()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, LogFontOfFont,
                         testing::Values(LogFontCase{"EightAndAQuarterPoints", 8.25, false, 8, FW_NORMAL},
                                         LogFontCase{"EightAndAHalfPointsBold", 8.5, true, 8, FW_BOLD},
                                         LogFontCase{"NineAndAHalfPoints", 9.5, false, 10, FW_NORMAL},
                                         LogFontCase{"ElevenAndThreeQuartersPointsBold", 11.75, true, 12, FW_BOLD}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both the name and the size of the original change, with 240000 being 24 points; the copy has to
// be an object of its own to keep both.
TEST(CopyOfFont, StaysAsItWasWhenTheOriginalChanges) {
    ComPtr<IFontDisp> original = NewControlFont(kDefaultFace, 8);
    const std::wstring originalName = NameOf(original.Get());
    const LONGLONG originalSize = CyOf(original.Get());
    ComPtr<IFontDisp> copy = CopyOfFont(original.Get());
    ASSERT_TRUE(copy);

    BSTR other = SysAllocString(kSerifFace);
    FontObject(original.Get())->put_Name(other);
    SysFreeString(other);
    FontObject(original.Get())->put_Size(CY{.int64 = 240000});
    // Without this guard, a rename that silently failed would let the test pass without checking
    // anything.
    ASSERT_NE(NameOf(original.Get()), originalName);  // the change took

    EXPECT_EQ(NameOf(copy.Get()), originalName);
    EXPECT_EQ(CyOf(copy.Get()), originalSize);
}

TEST(CopyOfFont, OfNoFontIsNothing) { EXPECT_FALSE(CopyOfFont(nullptr)); }

// A store the font goes through: a property bag, or the stream record saved to a real
// stream and loaded again into a new record.
struct FontStore {
    const char* name;
    std::function<ComPtr<IFontDisp>(IDispatch* font)> roundTrip;
};

void PrintTo(const FontStore& c, std::ostream* out) { *out << c.name; }

ComPtr<IFontDisp> ThroughBag(IDispatch* font) {
    ComPtr<MemoryPropertyBag> bag = MemoryPropertyBag::Create();
    BagPropertyWriter writer(bag.Get());
    WriteFontProperty(writer, L"Font", font);
    BagPropertyReader reader(bag.Get(), nullptr);
    return ReadFontProperty(reader, L"Font", kDefaultFace, kDefaultPoints);
}

// ASSERT macros only work in functions returning void, so failures here are EXPECTs. The Seek is
// needed because saving leaves the stream position at its end, where loading would find nothing.
ComPtr<IFontDisp> ThroughStream(IDispatch* font) {
    StreamProperties saved;
    WriteFontProperty(saved, L"Font", font);
    ComPtr<IStream> stream;
    EXPECT_HRESULT_SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    EXPECT_HRESULT_SUCCEEDED(saved.SaveTo(stream.Get()));
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    StreamProperties loaded;
    EXPECT_HRESULT_SUCCEEDED(loaded.LoadFrom(stream.Get()));
    return ReadFontProperty(loaded, L"Font", kDefaultFace, kDefaultPoints);
}

class StoredFont : public testing::TestWithParam<FontStore> {};

// A serif face at 10.5 points with every switch on. Weight FW_BOLD must follow from Bold alone,
// since the weight is never set directly.
TEST_P(StoredFont, ComesBackWithEveryAttribute) {
    ComPtr<IFontDisp> font = NewControlFont(kSerifFace, 10.5);
    ComPtr<IFont> object = FontObject(font.Get());
    object->put_Bold(TRUE);
    object->put_Italic(TRUE);
    object->put_Underline(TRUE);
    object->put_Strikethrough(TRUE);
    object->put_Charset(ANSI_CHARSET);

    ComPtr<IFontDisp> read = GetParam().roundTrip(font.Get());
    ASSERT_TRUE(read);
    ComPtr<IFont> back = FontObject(read.Get());
    BOOL bold = FALSE, italic = FALSE, underline = FALSE, strikethrough = FALSE;
    SHORT weight = 0, charset = -1;
    back->get_Bold(&bold);
    back->get_Italic(&italic);
    back->get_Underline(&underline);
    back->get_Strikethrough(&strikethrough);
    back->get_Weight(&weight);
    back->get_Charset(&charset);
    // The reads' fallback differs from this font, so a match below cannot come from the fallback.
    ASSERT_NE(NameOf(font.Get()), NameOf(NewControlFont(kDefaultFace, kDefaultPoints).Get()));  // not the default
    EXPECT_EQ(NameOf(read.Get()), NameOf(font.Get()));
    EXPECT_EQ(CyOf(read.Get()), CyOf(font.Get()));
    EXPECT_TRUE(bold);
    EXPECT_EQ(weight, FW_BOLD);
    EXPECT_TRUE(italic);
    EXPECT_TRUE(underline);
    EXPECT_TRUE(strikethrough);
    EXPECT_EQ(charset, ANSI_CHARSET);
    // Reading makes a new font object rather than handing back the one written.
    EXPECT_NE(read.Get(), font.Get());
}

INSTANTIATE_TEST_SUITE_P(Stores, StoredFont,
                         testing::Values(FontStore{"PropertyBag", &ThroughBag}, FontStore{"Stream", &ThroughStream}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    const wchar_t* stored;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedFont : public testing::TestWithParam<DamagedCase> {};

// The damaged record is stored as text under "Font". Each case must be rejected whole and give the
// fallback passed to ReadFontProperty, never a partly parsed font.
TEST_P(DamagedFont, GivesTheDefaultFont) {
    ComPtr<MemoryPropertyBag> bag = MemoryPropertyBag::Create();
    Variant stored(GetParam().stored);
    ASSERT_HRESULT_SUCCEEDED(bag->Write(L"Font", &stored.Get()));
    BagPropertyReader reader(bag.Get(), nullptr);

    ComPtr<IFontDisp> font = ReadFontProperty(reader, L"Font", kSerifFace, 20);
    ASSERT_TRUE(font);
    ComPtr<IFontDisp> defaultFont = NewControlFont(kSerifFace, 20);
    EXPECT_EQ(NameOf(font.Get()), NameOf(defaultFont.Get()));
    EXPECT_EQ(CyOf(font.Get()), CyOf(defaultFont.Get()));
}

// Each case breaks one part of an otherwise well-formed record, as its name says. FaceNameTooLong
// has 34 letters, more than the 31 a LOGFONTW face name holds before its terminator.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedFont,
    testing::Values(DamagedCase{"Empty", L""}, DamagedCase{"NoFields", L"Arial"},
                    DamagedCase{"TooFewFields", L"9;400;0;0;Arial"},
                    DamagedCase{"SizeNoNumber", L"nine;400;0;0;0;0;Arial"},
                    DamagedCase{"SizeZero", L"0;400;0;0;0;0;Arial"},
                    DamagedCase{"SizeNegative", L"-9;400;0;0;0;0;Arial"},
                    DamagedCase{"SizeHuge", L"99999;400;0;0;0;0;Arial"},
                    DamagedCase{"SizeTooManyDecimals", L"9.12345;400;0;0;0;0;Arial"},
                    DamagedCase{"WeightTooHeavy", L"9;1400;0;0;0;0;Arial"},
                    DamagedCase{"SwitchNotZeroOrOne", L"9;400;2;0;0;0;Arial"},
                    DamagedCase{"CharsetOutOfRange", L"9;400;0;0;0;256;Arial"},
                    DamagedCase{"NoFaceName", L"9;400;0;0;0;0;"},
                    DamagedCase{"FaceNameTooLong", L"9;400;0;0;0;0;ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bag has no Font entry at all.
TEST(StoredFontMissing, GivesTheDefaultFont) {
    ComPtr<MemoryPropertyBag> bag = MemoryPropertyBag::Create();
    BagPropertyReader reader(bag.Get(), nullptr);
    ComPtr<IFontDisp> font = ReadFontProperty(reader, L"Font", kSerifFace, 20);
    ComPtr<IFontDisp> defaultFont = NewControlFont(kSerifFace, 20);
    ASSERT_TRUE(font);
    EXPECT_EQ(NameOf(font.Get()), NameOf(defaultFont.Get()));
    EXPECT_EQ(CyOf(font.Get()), CyOf(defaultFont.Get()));
}

}  // namespace
