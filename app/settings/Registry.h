#pragma once
// Registry: the one way the program touches the registry. Settings are text values read
// with a default (ValueRead) and written (ValueWrite); the "P" members address the key
// through the ClassKey, SectionKey and ValueKey properties instead of arguments.
//
// Raised errors are AppError values carrying the Win32 code, the source
// ProgramName() + ".Reg_cls" (or + ".cRegistry" for key creation and enumeration) and
// the system's text for the code.
#include "RegistryValue.h"

#include <windows.h>
#include <string>
#include <utility>
#include <vector>

// One enumerated value: its name and its data as text.
using RegValueRow = std::pair<std::wstring, std::wstring>;

class Registry {
public:
    LONG KeyExistsP() const;
    LONG KeyExists(HKEY root, const std::wstring& keyName) const;

    LONG KeyCreateP() const;
    LONG KeyCreate(HKEY root, const std::wstring& keyName) const;

    LONG KeyDeleteP() const;
    LONG KeyDelete(HKEY root, const std::wstring& keyName) const;

    LONG ValueDeleteP() const;
    LONG ValueDelete(HKEY root, const std::wstring& keyName, const std::wstring& valueName) const;

    // Reads the value ClassKey\SectionKey\ValueKey; ValueDefault when it cannot be read.
    RegistryValue Value();
    // Writes value to ClassKey\SectionKey\ValueKey as ValueType says.
    void Value(const RegistryValue& value);

    LONG ValuesEnumP(std::vector<RegValueRow>& values, long& valueCount);
    LONG ValuesEnum(HKEY root, const std::wstring& keyName, std::vector<RegValueRow>& values,
                    long& valueCount);
    LONG SectionsEnumP(std::vector<std::wstring>& sections, long& sectionCount) const;
    LONG SectionsEnum(HKEY root, const std::wstring& keyName, std::vector<std::wstring>& sections,
                      long& sectionCount) const;

    std::wstring ValueRead(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                           const std::wstring& defaultText, DWORD valueType);
    // Never raises: 0 on success, else the error number.
    long ValueWrite(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                    const RegistryValue& value, DWORD valueType);

    DWORD ValueType() const { return valueType_; }
    void ValueType(DWORD valueType) { valueType_ = valueType; }
    HKEY ClassKey() const { return classKey_; }
    void ClassKey(HKEY root) { classKey_ = root; }
    const std::wstring& SectionKey() const { return sectionKey_; }
    void SectionKey(const std::wstring& sectionKey) { sectionKey_ = sectionKey; }
    const std::wstring& ValueKey() const { return valueKey_; }
    void ValueKey(const std::wstring& valueKey) { valueKey_ = valueKey; }
    const RegistryValue& DEFAULT() const { return default_; }
    void DEFAULT(const RegistryValue& defaultValue) { default_ = defaultValue; }
    const RegistryValue& ValueDefault() const { return valueDefault_; }
    void ValueDefault(const RegistryValue& vValueDefault) { valueDefault_ = vValueDefault; }
    // The last value written successfully through Value.
    const RegistryValue& StoredValue() const { return storedValue_; }

private:
    DWORD valueType_ = REG_SZ;
    HKEY classKey_ = HKEY_CURRENT_USER;
    std::wstring sectionKey_;
    std::wstring valueKey_;
    RegistryValue storedValue_;
    RegistryValue default_;
    RegistryValue valueDefault_;
};

// True when a text is stored as REG_EXPAND_SZ: it holds a "%" and a second "%" at
// least two positions after the first.
bool LooksExpandable(const std::wstring& text);
