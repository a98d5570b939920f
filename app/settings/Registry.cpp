#include "Registry.h"

#include "AppError.h"
#include "ScopedHandle.h"
#include "SystemText.h"

#include <algorithm>

namespace {

constexpr REGSAM kFullAccess = 0x3F;  // query, set, create subkey, enumerate, notify, link

enum class RegSource { RegCls, CRegistry };

[[noreturn]] void Raise(LONG code, RegSource source) {
    throw AppError(code, ProgramName() + (source == RegSource::RegCls ? L".Reg_cls" : L".cRegistry"),
                   DllErrorText(static_cast<DWORD>(code)));
}

// Text of REG_SZ / REG_MULTI_SZ data: the characters without the final NUL.
std::wstring TextOfData(const RegBytes& data) {
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::copy_n(data.data(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

std::wstring ExpandEnvironment(const std::wstring& text) {
    DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0) return text;
    std::wstring expanded(needed, L'\0');
    DWORD written = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
    if (written == 0 || written > needed) return text;
    expanded.resize(written - 1);
    return expanded;
}

int32_t DwordOfData(const RegBytes& data, bool bigEndian) {
    BYTE bytes[4] = {};
    std::copy_n(data.begin(), std::min<size_t>(data.size(), 4), bytes);
    if (bigEndian) std::reverse(bytes, bytes + 4);
    uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(value);
}

// Runs an enumeration; any error inside is raised again with the ".cRegistry" source.
template <typename Body>
LONG AsRegistryEnumeration(Body&& body) {
    try {
        return body();
    } catch (const AppError& e) {
        throw AppError(e.Number(), ProgramName() + L".cRegistry", e.Description());
    }
}

}  // namespace

bool LooksExpandable(const std::wstring& text) {
    size_t first = text.find(L'%');
    return first != std::wstring::npos && text.find(L'%', first + 2) != std::wstring::npos;
}

LONG Registry::KeyExistsP() const { return KeyExists(classKey_, sectionKey_); }

LONG Registry::KeyExists(HKEY root, const std::wstring& keyName) const {
    RegKey key;
    return RegOpenKeyExW(root, keyName.c_str(), 0, KEY_QUERY_VALUE, key.Receive());
}

LONG Registry::KeyCreateP() const { return KeyCreate(classKey_, sectionKey_); }

LONG Registry::KeyCreate(HKEY root, const std::wstring& keyName) const {
    RegKey key;
    LONG result = RegCreateKeyExW(root, keyName.c_str(), 0, const_cast<wchar_t*>(L""),
                                  REG_OPTION_NON_VOLATILE, kFullAccess, nullptr, key.Receive(), nullptr);
    if (result != ERROR_SUCCESS) Raise(result, RegSource::CRegistry);
    return 0;
}

LONG Registry::KeyDeleteP() const { return KeyDelete(classKey_, sectionKey_); }

LONG Registry::KeyDelete(HKEY root, const std::wstring& keyName) const {
    LONG result = RegDeleteKeyW(root, keyName.c_str());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) Raise(result, RegSource::RegCls);
    return 0;
}

LONG Registry::ValueDeleteP() const {
    RegKey key;
    LONG result = RegOpenKeyExW(classKey_, sectionKey_.c_str(), 0, kFullAccess, key.Receive());
    if (result == ERROR_SUCCESS) result = RegDeleteValueW(key.Get(), valueKey_.c_str());
    if (result != ERROR_SUCCESS) Raise(result, RegSource::RegCls);
    return 0;
}

LONG Registry::ValueDelete(HKEY root, const std::wstring& keyName, const std::wstring& valueName) const {
    RegKey key;
    LONG result = RegOpenKeyExW(root, keyName.c_str(), 0, kFullAccess, key.Receive());
    if (result == ERROR_SUCCESS) result = RegDeleteValueW(key.Get(), valueName.c_str());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) Raise(result, RegSource::RegCls);
    return 0;
}

RegistryValue Registry::Value() {
    RegKey key;
    LONG result = RegOpenKeyExW(classKey_, sectionKey_.c_str(), 0, KEY_QUERY_VALUE, key.Receive());
    if (result == ERROR_FILE_NOT_FOUND) {
        // A read under a missing key creates the key and yields the default.
        KeyCreate(classKey_, sectionKey_);
        return valueDefault_;
    }
    if (result != ERROR_SUCCESS) Raise(result, RegSource::RegCls);

    DWORD type = 0;
    DWORD size = 0;
    result = RegQueryValueExW(key.Get(), valueKey_.c_str(), nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return valueDefault_;

    RegBytes data(size);
    for (;;) {
        DWORD got = static_cast<DWORD>(data.size());
        result = RegQueryValueExW(key.Get(), valueKey_.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(),
                                  &got);
        if (result == ERROR_MORE_DATA) {
            data.resize(got);  // the value grew between the two calls
            continue;
        }
        if (result != ERROR_SUCCESS) return valueDefault_;
        data.resize(got);
        break;
    }

    valueType_ = type;
    switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ: return TextOfData(data);
    case REG_EXPAND_SZ: return ExpandEnvironment(TextOfData(data));
    case REG_DWORD: return DwordOfData(data, false);
    case REG_DWORD_BIG_ENDIAN: return DwordOfData(data, true);
    default: return data;
    }
}

void Registry::Value(const RegistryValue& value) {
    RegKey key;
    LONG result = RegCreateKeyExW(classKey_, sectionKey_.c_str(), 0, const_cast<wchar_t*>(L""),
                                  REG_OPTION_NON_VOLATILE, kFullAccess, nullptr, key.Receive(), nullptr);
    if (result != ERROR_SUCCESS) Raise(result, RegSource::RegCls);

    switch (valueType_) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        std::wstring text = RegDataToText(value);
        DWORD type = LooksExpandable(text) ? REG_EXPAND_SZ : REG_SZ;
        DWORD bytes = text.empty() ? 0 : static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        result = RegSetValueExW(key.Get(), valueKey_.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                                bytes);
        break;
    }
    case REG_BINARY: {
        auto bytes = std::get_if<RegBytes>(&value);
        if (!bytes) throw AppError(26001, L"Reg_cls", L"Wrong Data");
        result = RegSetValueExW(key.Get(), valueKey_.c_str(), 0, REG_BINARY, bytes->data(),
                                static_cast<DWORD>(bytes->size()));
        break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        int32_t number = RegDataToLong(value);
        result = RegSetValueExW(key.Get(), valueKey_.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                sizeof number);
        break;
    }
    default: result = ERROR_INVALID_DATA; break;
    }
    if (result != ERROR_SUCCESS) Raise(result, RegSource::RegCls);
    storedValue_ = value;
}

LONG Registry::ValuesEnumP(std::vector<RegValueRow>& values, long& valueCount) {
    return ValuesEnum(classKey_, sectionKey_, values, valueCount);
}

LONG Registry::ValuesEnum(HKEY root, const std::wstring& keyName, std::vector<RegValueRow>& values,
                         long& valueCount) {
    values.clear();
    valueCount = 0;
    return AsRegistryEnumeration([&]() -> LONG {
        RegKey key;
        LONG result = RegOpenKeyExW(root, keyName.c_str(), 0, KEY_QUERY_VALUE, key.Receive());
        if (result == ERROR_FILE_NOT_FOUND) return 0;
        if (result != ERROR_SUCCESS) Raise(result, RegSource::RegCls);

        DWORD count = 0;
        DWORD longestName = 0;
        result = RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                  &longestName, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS) Raise(result, RegSource::RegCls);

        Registry reader;
        for (DWORD i = 0; i < count; ++i) {
            std::wstring name(longestName + 1, L'\0');
            DWORD length = longestName + 1;
            if (RegEnumValueW(key.Get(), i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            name.resize(length);
            std::wstring data = reader.ValueRead(root, keyName, name, L"", REG_SZ);
            values.emplace_back(std::move(name), std::move(data));
        }
        valueCount = static_cast<long>(values.size());
        return 0;
    });
}

LONG Registry::SectionsEnumP(std::vector<std::wstring>& sections, long& sectionCount) const {
    return SectionsEnum(classKey_, sectionKey_, sections, sectionCount);
}

LONG Registry::SectionsEnum(HKEY root, const std::wstring& keyName, std::vector<std::wstring>& sections,
                           long& sectionCount) const {
    sections.clear();
    sectionCount = 0;
    return AsRegistryEnumeration([&]() -> LONG {
        RegKey key;
        LONG result = RegOpenKeyExW(root, keyName.c_str(), 0, KEY_READ, key.Receive());
        if (result != ERROR_SUCCESS) Raise(result, RegSource::RegCls);

        DWORD count = 0;
        result = RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS) Raise(result, RegSource::RegCls);

        for (DWORD i = 0; i < count; ++i) {
            wchar_t name[256] = {};
            DWORD length = 256;
            result = RegEnumKeyExW(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (result != ERROR_SUCCESS) Raise(result, RegSource::RegCls);
            sections.emplace_back(name, length);
        }
        sectionCount = static_cast<long>(sections.size());
        return 0;
    });
}

std::wstring Registry::ValueRead(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                                const std::wstring& defaultText, DWORD valueType) {
    classKey_ = root;
    sectionKey_ = keyName;
    valueKey_ = valueName;
    valueDefault_ = defaultText;
    valueType_ = valueType;
    RegistryValue value = Value();
    if (std::holds_alternative<RegBytes>(value)) {
        // Binary data has no text form a setting could use.
        return defaultText;
    }
    return RegDataToText(value);
}

long Registry::ValueWrite(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                         const RegistryValue& value, DWORD valueType) {
    try {
        classKey_ = root;
        sectionKey_ = keyName;
        valueKey_ = valueName;
        valueType_ = valueType;
        Value(value);
        return 0;
    } catch (...) {
        return CurrentExceptionAsError().Number();
    }
}
