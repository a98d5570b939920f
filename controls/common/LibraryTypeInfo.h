#pragma once
// The type information of an interface of this control library, from the type library
// embedded in the library's own file. For the automation objects of a library that are
// not controls (collections, items): their IDispatch answers from it.
#include "ComPtr.h"

#include <oaidl.h>

// Empty when the type library cannot be loaded or does not describe iid.
ComPtr<ITypeInfo> LibraryTypeInfo(REFIID iid);
