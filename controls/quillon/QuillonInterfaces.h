#pragma once
// The interfaces of the type library as widl declares them. Its C++ declarations give
// optional arguments their default in a form C++ warns of for pointers and strings;
// that is the generator's form, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wwrite-strings"
#include "Quillon.h"
#pragma GCC diagnostic pop
