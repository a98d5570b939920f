#pragma once
// The interfaces of the type library as widl declares them. Its C++ declarations give
// optional text arguments their empty default as a string literal, which C++ warns of
// for a BSTR; that is the generator's form, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wwrite-strings"
#include "Lintel.h"
#pragma GCC diagnostic pop
