// The tab strip's events, raised to the host's event sinks.
#include "TabStrip.h"

namespace {

constexpr DISPID kBeforeClick = 1;
constexpr DISPID kDrawItem = 2;
constexpr DISPID kMeasureItem = 3;
constexpr DISPID kTabClick = 4;
constexpr DISPID kTabRightClick = 5;

// Each argument starts from VariantInit, so unused fields are cleared.
VARIANTARG LongArgument(long value) {
    VARIANTARG argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    return argument;
}

VARIANTARG BoolArgument(bool value) {
    VARIANTARG argument;
    VariantInit(&argument);
    argument.vt = VT_BOOL;
    argument.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return argument;
}

// The handler writes through plVal into the caller's local, so that local must outlive FireEvent.
VARIANTARG LongReference(LONG* target) {
    VARIANTARG argument;
    VariantInit(&argument);
    argument.vt = VT_I4 | VT_BYREF;
    argument.plVal = target;
    return argument;
}

VARIANTARG BoolReference(VARIANT_BOOL* target) {
    VARIANTARG argument;
    VariantInit(&argument);
    argument.vt = VT_BOOL | VT_BYREF;
    argument.pboolVal = target;
    return argument;
}

}  // namespace

bool TabStrip::RaiseBeforeClick(long leftTab) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // IDispatch arguments are passed in reverse order: leftTab is the event's first parameter and
    // cancel its second.
    VARIANTARG args[] = {BoolReference(&cancel), LongArgument(leftTab)};
    FireEvent(kBeforeClick, args, 2);
    // cancel starts false; the tab change is stopped only when a handler sets it.
    return cancel != VARIANT_FALSE;
}

void TabStrip::RaiseTabClick(long tab) {
    VARIANTARG args[] = {LongArgument(tab)};
    FireEvent(kTabClick, args, 1);
}

void TabStrip::RaiseTabRightClick(POINT point) {
    // y comes first because of the reversed order, so the handler sees (x, y).
    VARIANTARG args[] = {LongArgument(point.y), LongArgument(point.x)};
    FireEvent(kTabRightClick, args, 2);
}

bool TabStrip::RaiseMeasureItem(long nativeIndex, long& width, long& height) {
    LONG w = width, h = height;
    // doDefault starts true, so without a handler the size is left to the control.
    VARIANT_BOOL doDefault = VARIANT_TRUE;
    VARIANTARG args[] = {BoolReference(&doDefault), LongReference(&h), LongReference(&w), LongArgument(nativeIndex)};
    FireEvent(kMeasureItem, args, 4);
    width = w;
    height = h;
    return doDefault != VARIANT_FALSE;
}

bool TabStrip::RaiseDrawItem(long nativeIndex, HDC dc, bool selected, bool hot, RECT& rect) {
    LONG left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    // Here doDefault starts false, so default drawing happens only when a handler asks for it.
    VARIANT_BOOL doDefault = VARIANT_FALSE;
    VARIANTARG args[] = {BoolReference(&doDefault), LongReference(&bottom), LongReference(&right),
                         LongReference(&top),       LongReference(&left),   BoolArgument(hot),
                         BoolArgument(selected),
                         Variant::OfHandle(dc).Detach(),
                         LongArgument(nativeIndex)};
    FireEvent(kDrawItem, args, 9);
    // Bounds that a handler changed come back to the caller, which draws the default tab in them.
    rect = RECT{left, top, right, bottom};
    return doDefault != VARIANT_FALSE;
}
