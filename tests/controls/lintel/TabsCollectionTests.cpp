// The tab strip's TabsCollection: records found by position and by key in any case,
// records without a key, the collection's own errors (returned to the caller, never
// shown), Remove and enumeration.
#include "CallerError.h"
#include "LateBound.h"
#include "LintelTestSupport.h"
#include "MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The collection's error as its caller receives it.
void ExpectCollectionError(const AppError& error, long number, const std::wstring& description) {
    // CallerNumberOf turns the plain runtime number (5, 9, 13 or 457) into the number the caller
    // receives. The source must be the collection's own, so an error raised under any other source
    // fails the check.
    EXPECT_EQ(error.Number(), CallerNumberOf(number));
    EXPECT_EQ(error.Description(), description);
    EXPECT_EQ(error.Source(), L"Lintel.Tabs_col");
}

// Each test gets a fresh tab-strip form and its TabsCollection. boxes_ is declared before form_,
// so the recorder exists before the form is built and outlives it; each test but the enumeration
// test checks that no box was shown.
class TabsCollectionTest : public testing::Test {
protected:
    TabsCollectionTest() {
        Variant collection = form_.Control().Get(L"TabsCollection");
        // If the property yields no object, tabs_ stays null. The first test asserts this before
        // using it.
        if (collection.Type() == VT_DISPATCH) tabs_ = collection.Get().pdispVal;
    }

    // Add(Key, Index, sText, Tag, Tooltip, sKey).
    Variant Add(const std::wstring& key, long index, const std::wstring& text, const std::wstring& collectionKey) {
        // The first argument fills Key and the last fills sKey, the key the collection files the
        // record under. Tag and tooltip are always empty here.
        return CallMember(tabs_.Get(), L"Add",
                          {Variant(key), Variant(index), Variant(text), Variant(L""), Variant(L""), Variant(collectionKey)});
    }
    long Count() { return GetProperty(tabs_.Get(), L"Count").AsLong(); }
    std::wstring TextOfItem(const Variant& indexOrKey) {
        Variant item = GetProperty(tabs_.Get(), L"Item", {indexOrKey});
        // A missing object comes back as the text <nothing>, so an assertion shows it instead of
        // dereferencing null. An error raised by Item passes through to the caller, where ErrorOf
        // catches it.
        if (item.Type() != VT_DISPATCH || !item.Get().pdispVal) return L"<nothing>";
        return GetProperty(item.Get().pdispVal, L"sText").AsText();
    }

    MessageBoxRecorder boxes_;
    TabStripForm form_;
    ComPtr<IDispatch> tabs_;
};

// Lookup by key ignores case, so K finds the record filed under k. Positions count from 1, so
// Item(1) is the record whose own Index is 0.
TEST_F(TabsCollectionTest, ARecordIsFoundByPositionAndByItsKeyWrittenInAnyCase) {
    ASSERT_NE(tabs_, nullptr);
    Variant added = Add(L"k", 0, L"A", L"k");
    ASSERT_EQ(added.Type(), VT_DISPATCH);
    EXPECT_EQ(GetProperty(added.Get().pdispVal, L"Key").AsText(), L"k");

    EXPECT_EQ(TextOfItem(Variant(L"k")), L"A");
    EXPECT_EQ(TextOfItem(Variant(L"K")), L"A");
    Variant first = GetProperty(tabs_.Get(), L"Item", {Variant(1L)});
    ASSERT_EQ(first.Type(), VT_DISPATCH);
    EXPECT_EQ(GetProperty(first.Get().pdispVal, L"Index").AsLong(), 0);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TabsCollectionTest, ARecordWithoutKeyIsReachedByPositionOnly) {
    Add(L"", 0, L"A", L"");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(TextOfItem(Variant(1L)), L"A");
    // The record was added with an empty sKey, yet asking for the empty key is error 5: a keyless
    // record is not filed under the empty string.
    ExpectCollectionError(ErrorOf([&] { TextOfItem(Variant(L"")); }), 5, L"Invalid procedure call or argument");
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TabsCollectionTest, ASecondRecordUnderAUsedKeyIsReturnedAsTheErrorAndNotAdded) {
    Add(L"0", 0, L"A", L"0");
    ExpectCollectionError(ErrorOf([&] { Add(L"0", 0, L"B", L"0"); }), 457,
                          L"This key is already associated with an element of this collection");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(TextOfItem(Variant(L"0")), L"A");
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TabsCollectionTest, RemovingTheFirstRecordMovesTheSecondToPositionOne) {
    Add(L"0", 0, L"A", L"0");
    Add(L"1", 1, L"B", L"1");
    // Remove takes a 1-based position. The list closes up, so B, added second, is now at position
    // 1.
    CallMember(tabs_.Get(), L"Remove", {Variant(1L)});
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(TextOfItem(Variant(1L)), L"B");
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TabsCollectionTest, EnumerationVisitsTheRecordsInInsertionOrder) {
    // Each record is added at Index 0, with its text as both keys, so the order A, B, C shows that
    // enumeration follows insertion, not the Index argument.
    for (const wchar_t* text : {L"A", L"B", L"C"}) Add(text, 0, text, text);
    DISPPARAMS none{};
    Variant enumeratorValue;
    // DISPID_NEWENUM is asked for as a property get or a method; the result must be an IUnknown
    // that yields IEnumVARIANT.
    ASSERT_HRESULT_SUCCEEDED(tabs_->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT,
                                           DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none, enumeratorValue.Receive(),
                                           nullptr, nullptr));
    ASSERT_EQ(enumeratorValue.Type(), VT_UNKNOWN);
    ComPtr<IEnumVARIANT> enumerator;
    ASSERT_HRESULT_SUCCEEDED(enumeratorValue.Get().punkVal->QueryInterface(IID_PPV_ARGS(&enumerator)));
    std::vector<std::wstring> visited;
    Variant item;
    ULONG fetched = 0;
    // Next returns S_FALSE once the records run out; checking fetched also ends the loop on an
    // empty fetch.
    while (enumerator->Next(1, item.Receive(), &fetched) == S_OK && fetched == 1)
        visited.push_back(GetProperty(item.Get().pdispVal, L"sText").AsText());
    EXPECT_EQ(visited, (std::vector<std::wstring>{L"A", L"B", L"C"}));
}

struct WrongItemCase {
    const char* name;
    Variant argument;
    long number;
    const wchar_t* description;
};

// gtest prints the case's name in failure messages instead of the raw bytes of its Variant.
void PrintTo(const WrongItemCase& c, std::ostream* out) { *out << c.name; }

class WrongItem : public TabsCollectionTest, public testing::WithParamInterface<WrongItemCase> {};

TEST_P(WrongItem, IsReturnedAsTheErrorAndGivesNothingAndRemovesNothing) {
    Add(L"0", 0, L"A", L"0");
    Add(L"1", 1, L"B", L"1");
    ExpectCollectionError(ErrorOf([&] { TextOfItem(GetParam().argument); }), GetParam().number,
                          GetParam().description);
    ExpectCollectionError(ErrorOf([&] { CallMember(tabs_.Get(), L"Remove", {GetParam().argument}); }),
                          GetParam().number, GetParam().description);
    // The failed Remove must have left both records.
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(boxes_.Shown().empty());
}

// With two records the valid positions are 1 and 2, so 0 and 3 are both error 9. A key never added
// is error 5, and an empty Variant is error 13. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Arguments, WrongItem,
                         testing::Values(WrongItemCase{"PositionZero", Variant(0L), 9, L"Subscript out of range"},
                                         WrongItemCase{"PositionPastTheEnd", Variant(3L), 9, L"Subscript out of range"},
                                         WrongItemCase{"UnknownKey", Variant(L"x"), 5,
                                                       L"Invalid procedure call or argument"},
                                         WrongItemCase{"NoValue", Variant(), 13, L"Type mismatch"}),
                         [](const testing::TestParamInfo<WrongItemCase>& info) { return std::string(info.param.name); });

}  // namespace
