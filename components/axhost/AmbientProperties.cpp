#include "AmbientProperties.h"

#include <olectl.h>

std::optional<Variant> AmbientValue(const AmbientProperties& ambient, DISPID dispid) {
    switch (dispid) {
    case DISPID_AMBIENT_USERMODE:
        return Variant(ambient.userMode);
    case DISPID_AMBIENT_DISPLAYNAME:
        return Variant(ambient.displayName);
    case DISPID_AMBIENT_LOCALEID:
        return Variant(static_cast<long>(GetUserDefaultLCID()));
    case DISPID_AMBIENT_MESSAGEREFLECT:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING:
        return Variant(false);
    default:
        return std::nullopt;
    }
}
