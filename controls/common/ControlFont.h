#pragma once
// The fonts of a control: standard font objects (IFontDisp) made, copied, turned into a
// LOGFONTW for drawing, and stored as one text property.
#include "ComPtr.h"
#include "PropertyStore.h"

#include <ocidl.h>
#include <olectl.h>

#include <string>

// A new font object of faceName at points, regular weight, no styles.
ComPtr<IFontDisp> NewControlFont(const std::wstring& faceName, double points);

// The control's own copy of font (IFont::Clone): a host that releases or changes its
// object changes nothing in the copy. nullptr when font is no font object.
ComPtr<IFontDisp> CopyOfFont(IDispatch* font);

// The LOGFONTW that draws font on dc: the face name (at most 31 characters), lfHeight
// from the size rounded to whole points (halves to even) at the vertical resolution of
// dc (of the screen when dc is null), weight 700 when bold else 400, italic, underline,
// strike-out and the character set; every other field 0. All zero when font is no font.
LOGFONTW LogFontOf(IDispatch* font, HDC dc);

// Stores font under name as one text value "size;weight;italic;underline;strikethrough;
// charset;face name" (size in points as invariant decimal text, the switches 0 or 1), so
// it passes through a property bag and the stream record alike. Nothing is stored for a
// null font.
void WriteFontProperty(PropertyWriter& writer, const std::wstring& name, IDispatch* font);

// The font stored under name (as text, or as a font object a bag holds); a missing or
// unreadable value gives a new font of defaultFace at defaultPoints.
ComPtr<IFontDisp> ReadFontProperty(PropertyReader& reader, const std::wstring& name, const std::wstring& defaultFace,
                                   double defaultPoints);
