#pragma once
// The ambient properties a container gives its controls.
#include "Variant.h"

#include <oaidl.h>

#include <optional>
#include <string>

struct AmbientProperties {
    bool userMode = true;          // false: the control sits in a designer
    std::wstring displayName;      // the control's name on its form
};

// The value of an ambient property; none for those the container does not offer (the
// control then uses its own default).
std::optional<Variant> AmbientValue(const AmbientProperties& ambient, DISPID dispid);
