#pragma once
// Registry: the one way the program touches the registry. Settings are text values read
// with a default (ValueRead) and written (ValueWrite); keys are tested, created and their
// values deleted.
//
// Raised errors are AppError values carrying the Win32 code, the source
// ProgramName() + ".Reg_cls" (or + ".cRegistry" for key creation) and the system's text
// for the code.
#include "RegistryValue.h"

#include <windows.h>
#include <string>

class Registry {
public:
    // 0 when the key can be opened, else the Win32 error (ERROR_FILE_NOT_FOUND when missing).
    LONG KeyExists(HKEY root, const std::wstring& keyName) const;
    // Creates the key and every missing parent; 0, or raises.
    LONG KeyCreate(HKEY root, const std::wstring& keyName) const;
    // Deletes a value; a missing value or key is no error. 0, or raises.
    LONG ValueDelete(HKEY root, const std::wstring& keyName, const std::wstring& valueName) const;

    // The value as text: REG_SZ and REG_MULTI_SZ as stored, REG_EXPAND_SZ expanded, DWORDs
    // as decimal text; the stored type decides, whatever valueType the caller expects.
    // defaultText when the value is missing or binary; a read under a missing key creates
    // the key and yields defaultText. Other failures raise.
    std::wstring ValueRead(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                           const std::wstring& defaultText, DWORD valueType) const;
    // Writes the value as valueType says (REG_SZ and REG_EXPAND_SZ as text, stored as
    // REG_EXPAND_SZ when it holds an environment reference; REG_BINARY; REG_DWORD), creating
    // the key. Never raises: 0 on success, else the error number.
    long ValueWrite(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                    const RegistryValue& value, DWORD valueType) const;
};
