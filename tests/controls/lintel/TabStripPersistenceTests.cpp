// The tab strip's stored properties: every switch, TabAlign and the font survive a
// property bag and a stream; defaults load when nothing is stored; damaged values and
// streams are refused.
#include "LateBound.h"
#include "LintelTestSupport.h"
#include "MemoryPropertyBag.h"
#include "MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <olectl.h>

namespace {

// True only for a VT_BOOL holding anything other than VARIANT_FALSE, so a property that answers
// with another type, such as an empty or numeric result, counts as false and fails the EXPECT_TRUE
// checks.
bool BoolOf(const Variant& value) { return value.Type() == VT_BOOL && value.Get().boolVal != VARIANT_FALSE; }

// The switches that are false on a new control; ChangeEverything turns each one on, so the same
// list serves both the survives-a-reload checks and the defaults check.
const wchar_t* const kSwitches[] = {L"HotTracking", L"Buttons",   L"FlatButtons", L"MultiLine",
                                    L"RightJustify", L"ShowFocus"};

// Every stored property set away from its default.
void ChangeEverything(AxControl& control) {
    for (const wchar_t* name : kSwitches) control.Put(name, Variant(true));
    control.Put(L"Enabled", Variant(false));
    control.Put(L"ShowTooltips", Variant(false));
    // TabAlign 3 is the highest of the four accepted sides (0 to 3), so a stored long must come
    // back as exactly this value and not as the default 0.
    control.Put(L"TabAlign", Variant(3L));
    Variant font = control.Get(L"Font");
    ASSERT_EQ(font.Type(), VT_DISPATCH);
    // The control's font is cloned and the clone is changed, so the new name, size and bold reach
    // the control only through the Font put at the end, as a host's font would.
    ComPtr<IFont> copy;
    ComPtr<IFont> held;
    ASSERT_HRESULT_SUCCEEDED(font.Get().pdispVal->QueryInterface(IID_PPV_ARGS(&held)));
    ASSERT_HRESULT_SUCCEEDED(held->Clone(&copy));
    Variant name(L"Tahoma");
    copy->put_Name(name.Get().bstrVal);
    CY twelvePoints{};
    // CY is a 64-bit integer scaled by 10,000, so 120000 means 12.0 points, which matches
    // FontObjectFor(L"Tahoma", 12, true) in ExpectEverythingChanged.
    twelvePoints.int64 = 120000;
    copy->put_Size(twelvePoints);
    copy->put_Bold(TRUE);
    ComPtr<IDispatch> copyDispatch;
    copy.As(&copyDispatch);
    // value borrows copyDispatch's pointer without an AddRef and is never cleared, so copyDispatch
    // must stay alive until the put below has run.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    value.pdispVal = copyDispatch.Get();
    control.Put(L"Font", Variant(value));
}

// Each value ChangeEverything set must be back after a reload; the font is compared with what
// FontObjectFor gives for the same request rather than with the literal name and size.
void ExpectEverythingChanged(AxControl& control) {
    for (const wchar_t* name : kSwitches) EXPECT_TRUE(BoolOf(control.Get(name))) << std::string(name, name + wcslen(name));
    EXPECT_FALSE(BoolOf(control.Get(L"Enabled")));
    EXPECT_FALSE(BoolOf(control.Get(L"ShowTooltips")));
    EXPECT_EQ(control.Get(L"TabAlign").AsLong(), 3);
    Variant font = control.Get(L"Font");
    ASSERT_EQ(font.Type(), VT_DISPATCH);
    const FontAsMade expected = FontObjectFor(L"Tahoma", 12, true);
    EXPECT_EQ(GetProperty(font.Get().pdispVal, L"Name").AsText(), expected.name);
    EXPECT_TRUE(BoolOf(GetProperty(font.Get().pdispVal, L"Bold")));
    Variant size = GetProperty(font.Get().pdispVal, L"Size");
    // An OLE font reports Size as a CY, so it is converted to a double before the points are
    // compared.
    ASSERT_HRESULT_SUCCEEDED(size.ChangeType(VT_R8));
    EXPECT_DOUBLE_EQ(size.Get().dblVal, expected.points);
}

// The form that saves is destroyed at the end of the inner block, and a new form in user mode
// loads from the same bag, so only the bag carries the values across.
TEST(TabStripPersistence, EveryPropertySurvivesAPropertyBag) {
    ComPtr<MemoryPropertyBag> bag = MemoryPropertyBag::Create();
    {
        TabStripForm form;
        ChangeEverything(form.Control());
        form.Control().SaveProperties(bag.Get());
    }
    TabStripForm reloaded(true, bag.Get());
    ExpectEverythingChanged(reloaded.Control());
    // The switches read at creation are in the window the reloaded control made.
    EXPECT_NE(GetWindowLongPtrW(reloaded.TabWindow(), GWL_STYLE) & 0x0100, 0);  // TCS_BUTTONS
    EXPECT_FALSE(IsWindowEnabled(reloaded.TabWindow()));
}

TEST(TabStripPersistence, NothingStoredLoadsTheDefaults) {
    ComPtr<MemoryPropertyBag> bag = MemoryPropertyBag::Create();
    // An empty bag: no read finds a value, so each property must fall back to its default rather
    // than fail the load.
    TabStripForm reloaded(true, bag.Get());
    AxControl& control = reloaded.Control();
    EXPECT_TRUE(BoolOf(control.Get(L"Enabled")));
    EXPECT_TRUE(BoolOf(control.Get(L"ShowTooltips")));
    for (const wchar_t* name : kSwitches) EXPECT_FALSE(BoolOf(control.Get(name)));
    EXPECT_EQ(control.Get(L"TabAlign").AsLong(), 0);
    Variant font = control.Get(L"Font");
    ASSERT_EQ(font.Type(), VT_DISPATCH);
    // The default font is compared by the name and points FontObjectFor gives for an 8-point MS
    // Sans Serif request.
    const FontAsMade expected = FontObjectFor(L"MS Sans Serif", 8);
    EXPECT_EQ(GetProperty(font.Get().pdispVal, L"Name").AsText(), expected.name);
    Variant size = GetProperty(font.Get().pdispVal, L"Size");
    ASSERT_HRESULT_SUCCEEDED(size.ChangeType(VT_R8));
    EXPECT_DOUBLE_EQ(size.Get().dblVal, expected.points);
}

TEST(TabStripPersistence, AStoredTabAlignOutsideTheFourSidesIsReportedAndNotTaken) {
    ComPtr<MemoryPropertyBag> bag = MemoryPropertyBag::Create();
    // 9 lies outside 0 to 3; the load reports it once through a message box, which the recorder
    // catches, and keeps the default 0.
    Variant damaged(9L);
    bag->Write(L"TabAlign", &damaged.Get());
    MessageBoxRecorder boxes;
    TabStripForm reloaded(true, bag.Get());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              L"Error 380 (Invalid property value) in procedure UserControl_ReadProperties of Benutzersteuerelement "
              L"q_lintel6_ctl");
    EXPECT_EQ(reloaded.Control().Get(L"TabAlign").AsLong(), 0);
}

// Returns null if the control does not answer QueryInterface for IPersistStreamInit; the result is
// not checked here, so the save test asserts on the pointer itself.
ComPtr<IPersistStreamInit> PersistOf(AxControl& control) {
    ComPtr<IPersistStreamInit> persist;
    control.Object()->QueryInterface(IID_PPV_ARGS(&persist));
    return persist;
}

TEST(TabStripPersistence, EveryPropertySurvivesAStream) {
    ComPtr<IStream> stream;
    ASSERT_HRESULT_SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    {
        TabStripForm form;
        ChangeEverything(form.Control());
        ComPtr<IPersistStreamInit> persist = PersistOf(form.Control());
        ASSERT_NE(persist, nullptr);
        // The changes made by ChangeEverything leave the control dirty; saving with fClearDirty
        // TRUE must turn IsDirty from S_OK to S_FALSE.
        EXPECT_EQ(persist->IsDirty(), S_OK);
        ASSERT_HRESULT_SUCCEEDED(persist->Save(stream.Get(), TRUE));
        EXPECT_EQ(persist->IsDirty(), S_FALSE);
    }
    // Save leaves the stream positioned at its end, so the stream is rewound to let Load read from
    // the first byte.
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    TabStripForm reloaded;
    ASSERT_HRESULT_SUCCEEDED(PersistOf(reloaded.Control())->Load(stream.Get()));
    ExpectEverythingChanged(reloaded.Control());
}

TEST(TabStripPersistence, ADamagedStreamIsRefusedAndChangesNothing) {
    ComPtr<IStream> stream;
    ASSERT_HRESULT_SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    // Plain text bytes in place of a property stream; Load must fail and leave both the TabAlign 2
    // set before it and the default ShowTooltips true untouched.
    const char junk[] = "not a property stream";
    stream->Write(junk, sizeof junk, nullptr);
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);

    TabStripForm form;
    form.Control().Put(L"TabAlign", Variant(2L));
    EXPECT_HRESULT_FAILED(PersistOf(form.Control())->Load(stream.Get()));
    EXPECT_EQ(form.Control().Get(L"TabAlign").AsLong(), 2);
    EXPECT_TRUE(BoolOf(form.Control().Get(L"ShowTooltips")));
}

}  // namespace
