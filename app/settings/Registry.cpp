/*
 * Implements the value and key routines of Registry. Reads go through StoredValue, which opens the
 * key, asks for the data size, reads the data and converts it by its stored type into a
 * RegistryValue holding text, a number or bytes; ValueRead then turns that into text or falls back
 * to the caller's default. Writes go through StoreValue, which creates the key and writes the
 * value as the caller's valueType says; ValueWrite catches whatever it throws and returns the
 * error number. Registry failures become AppError values through Raise, whose source suffix
 * RaisedBy chooses.
 */
#include "Registry.h"

#include "AppError.h"
#include "ScopedHandle.h"
#include "SystemText.h"

#include <algorithm>
#include <optional>

namespace {

constexpr REGSAM kFullAccess = 0x3F;  // query, set, create subkey, enumerate, notify, link
constexpr long kWrongData = 26001;

// The failure report names the class that raised: values and key tests ("Reg_cls"),
// key creation ("cRegistry").
enum class RaisedBy { Values, KeyCreation };

[[noreturn]] void Raise(LONG code, RaisedBy raisedBy) {
    throw AppError(code, ProgramName() + (raisedBy == RaisedBy::Values ? L".Reg_cls" : L".cRegistry"),
                   SystemErrorText(static_cast<DWORD>(code)));
}

// True when a text is stored as REG_EXPAND_SZ: it holds a "%" and a second "%" at
// least two positions after the first.
bool LooksExpandable(const std::wstring& text) {
    // The second "%" is searched from two places after the first, so at least one character lies
    // between them: "%a%" is true, "%%" and "a%b" are false.
    size_t first = text.find(L'%');
    return first != std::wstring::npos && text.find(L'%', first + 2) != std::wstring::npos;
}

// Text of REG_SZ / REG_MULTI_SZ data: the characters without the final NUL.
std::wstring TextOfData(const RegBytes& data) {
    // Only whole wchar_t units are taken, so an odd trailing byte is dropped: 7 bytes give 3
    // characters.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::copy_n(data.data(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
    // Only one final NUL is removed, so REG_MULTI_SZ text keeps its inner separators: the
    // characters "a\0b\0\0" become "a\0b\0".
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

std::wstring ExpandEnvironment(const std::wstring& text) {
    // Called with no buffer, the result is the needed length including the NUL; 0 means failure,
    // and the text is then kept unexpanded.
    DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0) return text;
    std::wstring expanded(needed, L'\0');
    DWORD written = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
    // A result above needed means the buffer turned out too small, for instance after the
    // environment changed between the calls; the unexpanded text is kept.
    if (written == 0 || written > needed) return text;
    // written counts the terminating NUL, which the string must not hold.
    expanded.resize(written - 1);
    return expanded;
}

// Data shorter than four bytes is padded with zero bytes at the end, and only the first four bytes
// of longer data count. The bytes 01 02 03 04 give 0x04030201 in machine order and 0x01020304 when
// big-endian.
int32_t DwordOfData(const RegBytes& data, bool bigEndian) {
    BYTE bytes[4] = {};
    std::copy_n(data.begin(), std::min<size_t>(data.size(), 4), bytes);
    if (bigEndian) std::reverse(bytes, bytes + 4);
    uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(value);
}

// The stored value; nothing when it cannot be read. A missing key is created.
std::optional<RegistryValue> StoredValue(const Registry& registry, HKEY root, const std::wstring& keyName,
                                         const std::wstring& valueName) {
    RegKey key;
    LONG result = RegOpenKeyExW(root, keyName.c_str(), 0, KEY_QUERY_VALUE, key.Receive());
    // A missing key is created (KeyCreate raises with the ".cRegistry" source if that fails) and
    // the read yields no value.
    if (result == ERROR_FILE_NOT_FOUND) {
        registry.KeyCreate(root, keyName);
        return std::nullopt;
    }
    if (result != ERROR_SUCCESS) Raise(result, RaisedBy::Values);

    DWORD type = 0;
    DWORD size = 0;
    // This first query only measures; a missing value or any other failure here gives no value
    // instead of raising.
    result = RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return std::nullopt;

    // An empty value has size 0, so a null buffer is passed below.
    RegBytes data(size);
    for (;;) {
        DWORD got = static_cast<DWORD>(data.size());
        result = RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(),
                                  &got);
        // On ERROR_MORE_DATA, got holds the size now needed, and the loop reads again with a
        // buffer that large.
        if (result == ERROR_MORE_DATA) {
            data.resize(got);  // the value grew between the two calls
            continue;
        }
        if (result != ERROR_SUCCESS) return std::nullopt;
        // Shrinks to the bytes actually read, as the value may also have become smaller.
        data.resize(got);
        break;
    }

    switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ: return TextOfData(data);
    case REG_EXPAND_SZ: return ExpandEnvironment(TextOfData(data));
    case REG_DWORD: return DwordOfData(data, false);
    case REG_DWORD_BIG_ENDIAN: return DwordOfData(data, true);
    // Every other stored type, REG_BINARY among them, is returned as its raw bytes.
    default: return data;
    }
}

void StoreValue(HKEY root, const std::wstring& keyName, const std::wstring& valueName, const RegistryValue& value,
                DWORD valueType) {
    RegKey key;
    // RegCreateKeyExW opens the key when it exists and otherwise creates it along with any missing
    // parents.
    LONG result = RegCreateKeyExW(root, keyName.c_str(), 0, const_cast<wchar_t*>(L""), REG_OPTION_NON_VOLATILE,
                                  kFullAccess, nullptr, key.Receive(), nullptr);
    if (result != ERROR_SUCCESS) Raise(result, RaisedBy::Values);

    switch (valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        std::wstring text = TextOfValue(value);
        // The text decides between REG_EXPAND_SZ and REG_SZ, not which of the two the caller asked
        // for.
        DWORD type = LooksExpandable(text) ? REG_EXPAND_SZ : REG_SZ;
        // With its terminating NUL, also when empty: a reader that takes the stored bytes into a
        // buffer holding older text would otherwise see that older text.
        DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        result = RegSetValueExW(key.Get(), valueName.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                                bytes);
        break;
    }
    case REG_BINARY: {
        auto bytes = std::get_if<RegBytes>(&value);
        // This error carries the source "Reg_cls" and a fixed text, not the program-name source
        // and the system's text that Raise uses.
        if (!bytes) throw AppError(kWrongData, L"Reg_cls", L"Wrong Data");
        result = RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_BINARY, bytes->data(),
                                static_cast<DWORD>(bytes->size()));
        break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        int32_t number = LongOfValue(value);
        // Asking for REG_DWORD_BIG_ENDIAN also stores REG_DWORD, in machine byte order.
        result = RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                sizeof number);
        break;
    }
    // Any other requested type writes nothing and raises ERROR_INVALID_DATA below.
    default: result = ERROR_INVALID_DATA; break;
    }
    if (result != ERROR_SUCCESS) Raise(result, RaisedBy::Values);
}

}  // namespace

LONG Registry::KeyExists(HKEY root, const std::wstring& keyName) const {
    RegKey key;
    // The open result is returned as it is, never raised.
    return RegOpenKeyExW(root, keyName.c_str(), 0, KEY_QUERY_VALUE, key.Receive());
}

LONG Registry::KeyCreate(HKEY root, const std::wstring& keyName) const {
    RegKey key;
    LONG result = RegCreateKeyExW(root, keyName.c_str(), 0, const_cast<wchar_t*>(L""),
                                  REG_OPTION_NON_VOLATILE, kFullAccess, nullptr, key.Receive(), nullptr);
    if (result != ERROR_SUCCESS) Raise(result, RaisedBy::KeyCreation);
    return 0;
}

LONG Registry::ValueDelete(HKEY root, const std::wstring& keyName, const std::wstring& valueName) const {
    RegKey key;
    // Both a missing key and a missing value end as ERROR_FILE_NOT_FOUND, and neither is raised.
    LONG result = RegOpenKeyExW(root, keyName.c_str(), 0, kFullAccess, key.Receive());
    if (result == ERROR_SUCCESS) result = RegDeleteValueW(key.Get(), valueName.c_str());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) Raise(result, RaisedBy::Values);
    return 0;
}

std::wstring Registry::ValueRead(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                                 const std::wstring& defaultText, DWORD /*valueType*/) const {
    // The valueType argument plays no part in the read; the stored type alone decides the
    // conversion.
    std::optional<RegistryValue> value = StoredValue(*this, root, keyName, valueName);
    // Binary data has no text form a setting could use.
    if (!value || std::holds_alternative<RegBytes>(*value)) return defaultText;
    return TextOfValue(*value);
}

long Registry::ValueWrite(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                          const RegistryValue& value, DWORD valueType) const {
    try {
        StoreValue(root, keyName, valueName, value, valueType);
        return 0;
    } catch (...) {
        // Whatever was thrown, Raise's AppError or any other exception, is turned into an error
        // whose number is returned.
        return CurrentExceptionAsError().Number();
    }
}
