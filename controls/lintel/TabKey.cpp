#include "TabKey.h"

#include "Variant.h"

#include <cmath>

long TabPositionOf(const VARIANT& key, long tabCount) {
    Variant value;
    // By-reference arguments come from hosts that pass their variables.
    if (FAILED(VariantCopyInd(value.Receive(), const_cast<VARIANT*>(&key)))) return 0;
    // Text reads as a number the way the user's locale writes numbers ("2", " 3 ").
    if (value.Type() == VT_EMPTY || value.Type() == VT_NULL || value.Type() == VT_DISPATCH ||
        value.Type() == VT_UNKNOWN || FAILED(value.ChangeType(VT_R8)))
        return 0;
    const double number = std::trunc(value.Get().dblVal);
    if (!(number >= 1 && number <= tabCount)) return 0;
    return static_cast<long>(number);
}
