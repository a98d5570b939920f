#pragma once
// The arguments tried on every automation member: a table of bad values (every kind of
// VARIANT a caller can pass where another is expected, empty and null values, a null
// string, indexes at and beyond the ends, a string of 1 MB) and good values of each
// declared type for the other places of a call. CallArguments owns what its values
// point to and frees it after the call.
#include <oaidl.h>

#include <memory>
#include <string>
#include <vector>

// How many bad values the table holds, and the name of each ("VT_NULL", "index -1").
size_t BadValueCount();
std::wstring BadValueName(size_t which);

class CallArguments {
public:
    CallArguments();
    ~CallArguments();
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    // A good value of type: left out when optional, else a number 1, the text "1", false,
    // a string or flag by reference, or object for an object.
    void AddGood(VARTYPE type, bool optional, IDispatch* object);
    // Bad value number which of the table; count is the object's own count of items and
    // foreign an object of another kind.
    void AddBad(size_t which, long count, IDispatch* foreign);
    void AddNumber(long value);

    // The arguments as IDispatch::Invoke takes them (last first); for a property put the
    // last one is the value, named DISPID_PROPERTYPUT.
    DISPPARAMS Params(bool propertyPut);

private:
    struct ByReference;
    VARIANT& Next();

    std::vector<VARIANT> values_;  // in declaration order
    std::vector<VARIANT> reversed_;
    std::vector<std::unique_ptr<ByReference>> references_;
    DISPID putId_ = DISPID_PROPERTYPUT;
};
