/*
 * Builds the arguments for automation calls: a numbered table of bad VARIANTs, good values of each
 * declared type and plain numbers, then hands them over as DISPPARAMS. Each Add method appends one
 * VARIANT, in declaration order, to values_ through Next. A by-reference value points into a
 * ByReference cell that references_ holds through unique_ptr, so the cell's address stays fixed
 * while values_ grows. Params copies the list last-first into reversed_, which must stay alive and
 * unchanged for the Invoke that uses the result. The destructor clears every VARIANT, releasing
 * the strings, arrays and object references the Add methods took.
 */
#include "BadArguments.h"

#include <oleauto.h>

#include <climits>
#include <cmath>
#include <limits>
#include <new>

namespace {

// With the two-byte wchar_t of Windows this is 524288 characters, so the string's character data
// fills one megabyte.
constexpr size_t kMegabyteCharacters = 1024 * 1024 / sizeof(wchar_t);

// The order of these values is the index that AddBad and BadValueName take, and it must match
// kNames position by position. End is the count of values, not a value. A new value needs a name
// at the same place in kNames and a case in AddBad.
enum class Bad {
    Empty,
    Null,
    NullString,
    EmptyString,
    Text,
    MegabyteText,
    MinusOne,
    Zero,
    Count,
    CountPlusOne,
    Largest,
    Smallest,
    ShortMinusOne,
    Byte,
    HugeDouble,
    NotANumber,
    True,
    Date,
    Currency,
    Decimal,
    LongLong,
    Missing,
    ErrorValue,
    NullObject,
    ForeignObject,
    Unknown,
    NumberArray,
    NumberByReference,
    TextByReference,
    NullTextByReference,
    VariantByReference,
    EmptyVariantByReference,
    End
};

const wchar_t* const kNames[] = {
    L"VT_EMPTY", L"VT_NULL", L"null BSTR", L"empty BSTR", L"text \"abc\"", L"text of 1 MB", L"index -1",
    L"index 0", L"index = count", L"index = count + 1", L"index 2^31-1", L"index -2^31", L"VT_I2 -1",
    L"VT_UI1 255", L"VT_R8 1e300", L"VT_R8 NaN", L"VT_BOOL true", L"VT_DATE", L"VT_CY", L"VT_DECIMAL",
    L"VT_I8 2^40", L"VT_ERROR missing", L"VT_ERROR E_FAIL", L"null object", L"object of another kind",
    L"VT_UNKNOWN", L"array of VT_I4", L"VT_I4 by reference", L"BSTR by reference", L"null BSTR by reference",
    L"VARIANT by reference", L"VT_EMPTY by reference"};
// Catches a table and an enum of different lengths, but not two names swapped.
static_assert(sizeof kNames / sizeof kNames[0] == static_cast<size_t>(Bad::End));

// Turns a failed allocation into std::bad_alloc, because a null BSTR is itself a legal empty
// string and would otherwise pass unnoticed in place of the intended text.
BSTR NewString(const wchar_t* text) {
    BSTR value = SysAllocString(text);
    if (!value) throw std::bad_alloc();
    return value;
}

}  // namespace

// The storage a VT_BYREF argument points at. The callee may write through the pointer, so the
// destructor frees whatever text or variant the cell holds at the end, not only what was put in.
// Copying is deleted so that no two cells own the same string or variant.
struct CallArguments::ByReference {
    LONG number = -1;
    VARIANT_BOOL flag = VARIANT_FALSE;
    BSTR text = nullptr;
    VARIANT variant{};

    // Sets the variant to VT_EMPTY so the VariantClear in the destructor is valid even for a cell
    // whose variant was never used.
    ByReference() { VariantInit(&variant); }
    ~ByReference() {
        SysFreeString(text);
        VariantClear(&variant);
    }
    ByReference(const ByReference&) = delete;
    ByReference& operator=(const ByReference&) = delete;
};

size_t BadValueCount() { return static_cast<size_t>(Bad::End); }

// An index at or past the end gives "?" instead of reading past kNames.
std::wstring BadValueName(size_t which) { return which < BadValueCount() ? kNames[which] : L"?"; }

CallArguments::CallArguments() = default;

// Only values_ is cleared: reversed_ holds shallow copies of the same VARIANTs, and clearing both
// would free each string or object twice. Clearing a VT_BYREF VARIANT leaves its referent alone,
// so the cells free their own contents.
CallArguments::~CallArguments() {
    for (VARIANT& value : values_) VariantClear(&value);
}

// emplace_back zero-initialises the new VARIANT and VariantInit marks it VT_EMPTY. The returned
// reference is valid only until the next call, because the vector may reallocate; each Add method
// is done with it before adding another value.
VARIANT& CallArguments::Next() {
    values_.emplace_back();
    VariantInit(&values_.back());
    return values_.back();
}

void CallArguments::AddNumber(long value) {
    VARIANT& argument = Next();
    argument.vt = VT_I4;
    argument.lVal = value;
}

void CallArguments::AddGood(VARTYPE type, bool optional, IDispatch* object) {
    // A VT_ERROR of DISP_E_PARAMNOTFOUND is how automation marks an optional argument as left out,
    // whatever its declared type.
    if (optional) {
        VARIANT& argument = Next();
        argument.vt = VT_ERROR;
        argument.scode = DISP_E_PARAMNOTFOUND;
        return;
    }
    if (type & VT_BYREF) {
        references_.push_back(std::make_unique<ByReference>());
        ByReference& cell = *references_.back();
        VARIANT& argument = Next();
        argument.vt = type;
        switch (type & ~VT_BYREF) {
        case VT_BSTR:
            cell.text = NewString(L"c:\\temp\\good.txt");
            argument.pbstrVal = &cell.text;
            break;
        case VT_BOOL:
            argument.pboolVal = &cell.flag;
            break;
        case VT_VARIANT:
            cell.variant.vt = VT_I4;
            cell.variant.lVal = 1;
            argument.pvarVal = &cell.variant;
            break;
        // Any other by-reference type becomes a pointer to a LONG holding 1. For example, a
        // declared VT_BYREF | VT_I2 is passed as VT_BYREF | VT_I4, so the type is rewritten here.
        default:
            cell.number = 1;
            argument.vt = VT_BYREF | VT_I4;
            argument.plVal = &cell.number;
            break;
        }
        return;
    }
    VARIANT& argument = Next();
    switch (type) {
    case VT_BSTR:
        argument.vt = VT_BSTR;
        argument.bstrVal = NewString(L"1");
        break;
    case VT_BOOL:
        argument.vt = VT_BOOL;
        argument.boolVal = VARIANT_FALSE;
        break;
    // A declared VT_UNKNOWN also gets VT_DISPATCH with object. A null object passes a null
    // VT_DISPATCH; a non-null one is AddRef'd so that VariantClear's Release balances it.
    case VT_DISPATCH:
    case VT_UNKNOWN:
        argument.vt = VT_DISPATCH;
        argument.pdispVal = object;
        if (object) object->AddRef();
        break;
    // Every other type, VT_VARIANT and VT_I2 among them, gets VT_I4 1.
    default:
        argument.vt = VT_I4;
        argument.lVal = 1;
        break;
    }
}

// An index of End or beyond matches no case, so the argument stays VT_EMPTY.
void CallArguments::AddBad(size_t which, long count, IDispatch* foreign) {
    VARIANT& argument = Next();
    switch (static_cast<Bad>(which)) {
    case Bad::Empty:
        break;
    case Bad::Null:
        argument.vt = VT_NULL;
        break;
    case Bad::NullString:
        argument.vt = VT_BSTR;
        argument.bstrVal = nullptr;
        break;
    case Bad::EmptyString:
        argument.vt = VT_BSTR;
        argument.bstrVal = NewString(L"");
        break;
    case Bad::Text:
        argument.vt = VT_BSTR;
        argument.bstrVal = NewString(L"abc");
        break;
    case Bad::MegabyteText: {
        argument.vt = VT_BSTR;
        // With a null source, SysAllocStringLen allocates the length plus a terminator and leaves
        // the characters unset. The loop then fills them with a to z repeating: index 0 is a, 25
        // is z and 26 is a again.
        argument.bstrVal = SysAllocStringLen(nullptr, static_cast<UINT>(kMegabyteCharacters));
        if (!argument.bstrVal) throw std::bad_alloc();
        for (size_t i = 0; i < kMegabyteCharacters; ++i) argument.bstrVal[i] = static_cast<wchar_t>(L'a' + i % 26);
        break;
    }
    case Bad::MinusOne:
        argument.vt = VT_I4;
        argument.lVal = -1;
        break;
    case Bad::Zero:
        argument.vt = VT_I4;
        argument.lVal = 0;
        break;
    // count itself is one past the last index of a zero-based collection, and the last index of a
    // one-based one.
    case Bad::Count:
        argument.vt = VT_I4;
        argument.lVal = count;
        break;
    case Bad::CountPlusOne:
        argument.vt = VT_I4;
        argument.lVal = count + 1;
        break;
    case Bad::Largest:
        argument.vt = VT_I4;
        argument.lVal = LONG_MAX;
        break;
    case Bad::Smallest:
        argument.vt = VT_I4;
        argument.lVal = LONG_MIN;
        break;
    case Bad::ShortMinusOne:
        argument.vt = VT_I2;
        argument.iVal = -1;
        break;
    case Bad::Byte:
        argument.vt = VT_UI1;
        argument.bVal = 255;
        break;
    case Bad::HugeDouble:
        argument.vt = VT_R8;
        argument.dblVal = 1e300;
        break;
    case Bad::NotANumber:
        argument.vt = VT_R8;
        argument.dblVal = std::numeric_limits<double>::quiet_NaN();
        break;
    case Bad::True:
        argument.vt = VT_BOOL;
        argument.boolVal = VARIANT_TRUE;
        break;
    case Bad::Date:
        argument.vt = VT_DATE;
        argument.date = 45000.5;
        break;
    case Bad::Currency:
        argument.vt = VT_CY;
        argument.cyVal.int64 = 922337203685477LL;
        break;
    case Bad::Decimal:
        // The DECIMAL fills the whole VARIANT, and its wReserved field sits where vt is.
        // VarDecFromR8 therefore overwrites vt, which is why vt is set afterwards.
        VarDecFromR8(12345.678, &argument.decVal);
        argument.vt = VT_DECIMAL;
        break;
    case Bad::LongLong:
        argument.vt = VT_I8;
        argument.llVal = 1LL << 40;
        break;
    case Bad::Missing:
        argument.vt = VT_ERROR;
        argument.scode = DISP_E_PARAMNOTFOUND;
        break;
    case Bad::ErrorValue:
        argument.vt = VT_ERROR;
        argument.scode = E_FAIL;
        break;
    case Bad::NullObject:
        argument.vt = VT_DISPATCH;
        argument.pdispVal = nullptr;
        break;
    case Bad::ForeignObject:
        argument.vt = VT_DISPATCH;
        argument.pdispVal = foreign;
        if (foreign) foreign->AddRef();
        break;
    case Bad::Unknown:
        argument.vt = VT_UNKNOWN;
        // foreign is passed as its IUnknown base and AddRef'd, so that VariantClear's Release is
        // balanced.
        argument.punkVal = foreign;
        if (foreign) foreign->AddRef();
        break;
    case Bad::NumberArray: {
        // A vector of three zeroed VT_I4 elements with lower bound 0. The VARIANT owns it, and
        // VariantClear destroys it.
        SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 3);
        if (!array) throw std::bad_alloc();
        argument.vt = VT_ARRAY | VT_I4;
        argument.parray = array;
        break;
    }
    case Bad::NumberByReference:
    case Bad::TextByReference:
    case Bad::NullTextByReference:
    case Bad::VariantByReference:
    case Bad::EmptyVariantByReference: {
        // The cell comes first so its address can go into the argument. NumberByReference points
        // at the cell's default -1, NullTextByReference leaves the cell's text null, and
        // EmptyVariantByReference leaves its variant VT_EMPTY.
        references_.push_back(std::make_unique<ByReference>());
        ByReference& cell = *references_.back();
        const Bad kind = static_cast<Bad>(which);
        if (kind == Bad::NumberByReference) {
            argument.vt = VT_BYREF | VT_I4;
            argument.plVal = &cell.number;
        } else if (kind == Bad::TextByReference || kind == Bad::NullTextByReference) {
            if (kind == Bad::TextByReference) cell.text = NewString(L"abc");
            argument.vt = VT_BYREF | VT_BSTR;
            argument.pbstrVal = &cell.text;
        } else {
            if (kind == Bad::VariantByReference) {
                cell.variant.vt = VT_BSTR;
                cell.variant.bstrVal = NewString(L"1");
            }
            argument.vt = VT_BYREF | VT_VARIANT;
            argument.pvarVal = &cell.variant;
        }
        break;
    }
    case Bad::End:
        break;
    }
}

// IDispatch::Invoke takes arguments last-first: values a, b, c become rgvarg c, b, a. The result
// points into reversed_ and putId_, so it is valid only while this object lives and until Params
// is called again. For a put, the one named argument, DISPID_PROPERTYPUT, names rgvarg[0], the
// last value added. An empty list gets no named argument even for a put.
DISPPARAMS CallArguments::Params(bool propertyPut) {
    reversed_.assign(values_.rbegin(), values_.rend());
    DISPPARAMS params{};
    params.cArgs = static_cast<UINT>(reversed_.size());
    params.rgvarg = reversed_.empty() ? nullptr : reversed_.data();
    if (propertyPut && !reversed_.empty()) {
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = &putId_;
    }
    return params;
}
