// Registry::ExportToReg: a key tree into a new REGEDIT4 file.
#include "Registry.h"

#include "AppError.h"
#include "RegistryPath.h"
#include "RegistryText.h"
#include "ScopedHandle.h"
#include "SystemText.h"

#include <algorithm>
#include <vector>

namespace {

// One value exactly as enumerated: its name, its raw type and its bytes.
struct StoredValue {
    std::wstring name;
    DWORD type;
    RegBytes data;
};

[[noreturn]] void Raise(LONG code, const std::wstring& what) {
    throw AppError(code, ProgramName() + L".Reg_cls", what);
}

[[noreturn]] void RaiseForKey(LONG code, const std::wstring& keyPath) {
    Raise(code, keyPath + L": " + SystemErrorText(static_cast<DWORD>(code)));
}

// Every value of a key, the default value first.
std::vector<StoredValue> ValuesOf(HKEY key, const std::wstring& keyPath) {
    std::vector<StoredValue> values;
    DWORD longestName = 0;
    DWORD longestData = 0;
    bool measured = false;
    for (DWORD index = 0;;) {
        if (!measured) {
            LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           &longestName, &longestData, nullptr, nullptr);
            if (result != ERROR_SUCCESS) RaiseForKey(result, keyPath);
            // RegQueryInfoKeyW reports the longest name without its NUL, while RegEnumValueW needs
            // room for it.
            ++longestName;  // room for the closing NUL
            measured = true;
        }
        std::wstring name(longestName, L'\0');
        // At least one byte, so a valid buffer is passed even when every value is empty.
        RegBytes data(std::max<DWORD>(longestData, 1));
        DWORD nameLength = longestName;
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        // The index advances only after a successful read, so a retry after measuring again reads
        // the same value.
        LONG result = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS) break;
        // ERROR_MORE_DATA comes when either the name or the data buffer is too small.
        if (result == ERROR_MORE_DATA) {
            // A value grew since the key was measured: measure again.
            measured = false;
            continue;
        }
        if (result != ERROR_SUCCESS) RaiseForKey(result, keyPath);
        name.resize(nameLength);
        data.resize(dataSize);
        values.push_back({std::move(name), type, std::move(data)});
        ++index;
    }
    // Moves the unnamed default value to the front; the named values keep their enumeration order.
    std::stable_partition(values.begin(), values.end(), [](const StoredValue& v) { return v.name.empty(); });
    return values;
}

std::vector<std::wstring> SubkeysOf(HKEY key, const std::wstring& keyPath) {
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        // Registry key names hold at most 255 characters, so 256 leaves room for the NUL.
        wchar_t name[256];
        DWORD length = 256;
        LONG result = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) RaiseForKey(result, keyPath);
        names.emplace_back(name, length);
    }
    return names;
}

// Reads a key and, when asked, the keys below it into the text of a REGEDIT4 file.
class TreeWriter {
public:
    TreeWriter(bool includeSubkeys, const ExportProgress& progress)
        : includeSubkeys_(includeSubkeys), progress_(progress) {}

    // Depth first: a key's header and values come before any of its subkeys. The progress callback
    // runs before the key name is checked.
    void Write(HKEY key, const std::wstring& keyPath) {
        if (progress_) progress_(keyPath);
        // Raising here ends the whole export before any file is created, since the text is only
        // built in memory.
        if (!CanWriteName(keyPath))
            Raise(ERROR_NO_UNICODE_TRANSLATION, keyPath + L": the key name cannot be written in a REGEDIT4 file; it "
                                                          L"holds a line break or characters outside the system's "
                                                          L"ANSI code page");
        text_ += L"[" + keyPath + L"]\r\n";
        for (const StoredValue& value : ValuesOf(key, keyPath)) {
            if (!CanWriteName(value.name))
                Raise(ERROR_NO_UNICODE_TRANSLATION,
                      keyPath + L": the value name \"" + value.name +
                          L"\" cannot be written in a REGEDIT4 file; it holds a line break or characters outside "
                          L"the system's ANSI code page");
            text_ += ValueLine(value.name, value.type, value.data);
        }
        text_ += L"\r\n";
        if (!includeSubkeys_) return;
        for (const std::wstring& name : SubkeysOf(key, keyPath)) {
            RegKey subkey;
            LONG result = RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, subkey.Receive());
            // A subkey deleted since it was enumerated is skipped rather than failing the export.
            if (result == ERROR_FILE_NOT_FOUND) continue;  // deleted while the tree was read
            if (result != ERROR_SUCCESS) RaiseForKey(result, keyPath + L"\\" + name);
            Write(subkey.Get(), keyPath + L"\\" + name);
        }
    }

    const std::wstring& Text() const { return text_; }

private:
    bool includeSubkeys_;
    // Held by reference, so the callback given to ExportToReg must outlive the writer; it does, as
    // a parameter of that call.
    const ExportProgress& progress_;
    std::wstring text_ = L"REGEDIT4\r\n\r\n";
};

// Creates the file, which must not exist yet, with exactly these bytes; a file that could
// not be written completely is removed again.
void WriteNewFile(const std::wstring& path, const std::string& bytes) {
    // CREATE_NEW fails when the file exists, so a file made after ExportToReg's own check is never
    // overwritten.
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        LONG code = static_cast<LONG>(GetLastError());
        Raise(code, path + L": " + SystemErrorText(static_cast<DWORD>(code)));
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // Writes at most 1 MiB (1 << 20 bytes) per call, so every chunk size fits in a DWORD.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr) || written != chunk) {
            LONG code = static_cast<LONG>(GetLastError());
            // The handle is closed first so that the file can be deleted.
            file.Reset();
            DeleteFileW(path.c_str());
            Raise(code, path + L": " + SystemErrorText(static_cast<DWORD>(code)));
        }
        done += chunk;
    }
}

}  // namespace

RegistryResult Registry::ExportToReg(const std::wstring& keyPath, const std::wstring& regFile, bool includeSubkeys,
                                     const ExportProgress& progress) const {
    try {
        std::optional<RegistryKeyPath> path = ParseKeyPath(keyPath);
        if (!path) Raise(ERROR_INVALID_PARAMETER, L"\"" + keyPath + L"\" does not begin with the name of a root key");
        while (!path->subkey.empty() && path->subkey.back() == L'\\') path->subkey.pop_back();
        // An existing file fails before any key is read.
        if (GetFileAttributesW(regFile.c_str()) != INVALID_FILE_ATTRIBUTES)
            Raise(ERROR_FILE_EXISTS, regFile + L": the file exists already");

        RegKey key;
        LONG result = RegOpenKeyExW(path->root, path->subkey.c_str(), 0, KEY_READ, key.Receive());
        if (result != ERROR_SUCCESS) RaiseForKey(result, FullKeyPath(*path));
        TreeWriter writer(includeSubkeys, progress);
        writer.Write(key.Get(), FullKeyPath(*path));
        // The whole text is converted to the ANSI code page first; only then is the file created.
        WriteNewFile(regFile, ToAnsiCodePage(writer.Text()));
        return {};
    } catch (...) {
        AppError error = CurrentExceptionAsError();
        return {false, error.Number(), error.Description()};
    }
}
