/*
 * Looks up the system information tool in the registry under a given root and starts it through
 * AboutActions. When the tool cannot be found or started, a message box is shown instead.
 */
#include "SystemInformation.h"

#include "MessageBoxSeam.h"
#include "PathRoutines.h"
#include "ScopedHandle.h"
#include "SystemText.h"

#include <cstdio>
#include <vector>

std::wstring RegistryValueText(HKEY root, const std::wstring& subkey, const std::wstring& value) {
    RegKey key;
    // Every failure to open or read gives an empty string, so callers only test for empty.
    if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) return {};
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), value.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    // A 4-byte DWORD is returned as hexadecimal with an "&h" prefix, so 255 gives "&hFF".
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD number = 0;
        if (RegQueryValueExW(key.Get(), value.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size) !=
            ERROR_SUCCESS)
            return {};
        wchar_t digits[16] = {};
        swprintf(digits, 16, L"%lX", static_cast<unsigned long>(number));
        return std::wstring(L"&h") + digits;
    }
    // Any type other than a 4-byte REG_DWORD or a REG_SZ, such as REG_EXPAND_SZ, gives an empty
    // result.
    if (type != REG_SZ) return {};
    // One extra wchar_t guarantees a terminator even when the stored bytes lack one; 10 bytes give
    // a buffer of 6 characters.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.Get(), value.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
        ERROR_SUCCESS)
        return {};
    return TrimAtNull(std::wstring(text.data(), text.size()));
}

namespace {

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring SystemInformationTool(HKEY root) {
    std::wstring tool = RegistryValueText(root, L"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", L"PATH");
    // A PATH value is returned without checking the file exists; only the folder-based lookup
    // checks.
    if (!tool.empty()) return tool;
    const std::wstring folder = RegistryValueText(root, L"SOFTWARE\\Microsoft\\Shared Tools Location", L"MSINFO");
    if (folder.empty()) return {};
    tool = AddBackslash(folder) + L"MSINFO32.EXE";
    return FileExists(tool) ? tool : std::wstring();
}

void StartSystemInformation(HWND owner, HKEY root, AboutActions& actions) {
    const std::wstring tool = SystemInformationTool(root);
    // A missing tool and a failed start both lead to the same message.
    if (!tool.empty() && actions.StartProgram(tool)) return;
    ShowMessageBox(L"No Systeminformation available at the Moment!", ProgramName(), MB_OK | MB_ICONINFORMATION,
                   owner);
}
