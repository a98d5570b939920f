#pragma once
// The registry changes a registry text file asks for, step by step, before any of them is
// made: an import reads a whole file into a plan and writes only a plan it read completely.
#include "RegistryPath.h"
#include "RegistryValue.h"

#include <windows.h>
#include <string>
#include <vector>

struct RegistryStep {
    enum class Action {
        CreateKey,    // the key and every missing parent
        DeleteKey,    // the key with all its subkeys and values; a missing key is no error
        SetValue,     // type and data exactly as given, creating the key
        DeleteValue,  // a missing value or key is no error
    };
    Action action = Action::CreateKey;
    RegistryKeyPath key;
    std::wstring valueName;  // empty: the key's default value
    DWORD type = REG_NONE;
    RegBytes data;
    size_t line = 0;  // the file line that asks for the step; 0 when it comes from no file
};

using RegistryPlan = std::vector<RegistryStep>;

// Makes every step in order. The first failing step raises the registry's error (Win32
// code, ProgramName() + ".Reg_cls", the system's text), its description preceded by
// "Line n: " when the step came from a file line.
void ApplyRegistryPlan(const RegistryPlan& plan);
