#pragma once
// Members of an automation object called by name (IDispatch::GetIDsOfNames and Invoke),
// the way a script calls them. Failures are raised as AppError with the object's own
// error number, source and description when it gives them.
#include "Variant.h"

#include <oaidl.h>

#include <string>
#include <vector>

Variant GetProperty(IDispatch* object, const std::wstring& name, const std::vector<Variant>& arguments = {});
void PutProperty(IDispatch* object, const std::wstring& name, const Variant& value);
Variant CallMember(IDispatch* object, const std::wstring& name, const std::vector<Variant>& arguments = {});
