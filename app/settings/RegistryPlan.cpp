/*
 * Carries out a RegistryPlan against the live registry, one step at a time. ApplyRegistryPlan
 * hands each step to MakeStep, which maps the step's action to registry calls and returns a Win32
 * code; a missing key or value on a delete counts as success. The first other failure is thrown
 * with the step's key path and file line, and steps already made are not undone here.
 */
#include "RegistryPlan.h"

#include "AppError.h"
#include "ScopedHandle.h"
#include "SystemText.h"

namespace {

[[noreturn]] void RaiseForStep(LONG code, const RegistryStep& step) {
    std::wstring description = SystemErrorText(static_cast<DWORD>(code));
    std::wstring where = FullKeyPath(step.key);
    description = where + L": " + description;
    if (step.line != 0) description = L"Line " + std::to_wstring(step.line) + L": " + description;
    throw AppError(code, ProgramName() + L".Reg_cls", description);
}

LONG CreateKey(const RegistryKeyPath& path, RegKey& key) {
    // KEY_SET_VALUE is the only access the steps need. RegCreateKeyExW opens an existing key and
    // creates any missing parents.
    return RegCreateKeyExW(path.root, path.subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                           nullptr, key.Receive(), nullptr);
}

LONG MakeStep(const RegistryStep& step) {
    RegKey key;
    switch (step.action) {
    case RegistryStep::Action::CreateKey: return CreateKey(step.key, key);
    case RegistryStep::Action::DeleteKey: {
        LONG result = RegDeleteTreeW(step.key.root, step.key.subkey.c_str());
        return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
    }
    case RegistryStep::Action::SetValue: {
        LONG result = CreateKey(step.key, key);
        if (result != ERROR_SUCCESS) return result;
        // For text types the registry counts one more character when the data does not end
        // in NUL but a NUL character follows it in memory. Bytes that are no NUL behind
        // the data keep the stored data exactly as given.
        RegBytes padded(step.data);
        // Three bytes make the two bytes after the data non-NUL even when the data's length is
        // odd. The size passed stays step.data.size(), so the padding is never stored.
        padded.insert(padded.end(), 3, 0xFF);
        return RegSetValueExW(key.Get(), step.valueName.c_str(), 0, step.type,
                              step.data.empty() ? nullptr : padded.data(), static_cast<DWORD>(step.data.size()));
    }
    case RegistryStep::Action::DeleteValue: {
        // A missing key makes RegOpenKeyExW fail with ERROR_FILE_NOT_FOUND, which, like a missing
        // value, counts as done.
        LONG result = RegOpenKeyExW(step.key.root, step.key.subkey.c_str(), 0, KEY_SET_VALUE, key.Receive());
        if (result == ERROR_SUCCESS) result = RegDeleteValueW(key.Get(), step.valueName.c_str());
        return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
    }
    }
    // Reached only for an action value outside the enumeration.
    return ERROR_INVALID_PARAMETER;
}

}  // namespace

void ApplyRegistryPlan(const RegistryPlan& plan) {
    for (const RegistryStep& step : plan) {
        LONG result = MakeStep(step);
        if (result != ERROR_SUCCESS) RaiseForStep(result, step);
    }
}
