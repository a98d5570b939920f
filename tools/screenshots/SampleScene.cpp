/*
 * Prepares the state the pictures rely on: values under HKEY_CURRENT_USER and text files in the
 * desktop folder. WriteSampleSettings joins its writes with &&, so the first failure stops the
 * rest after Write has named it on the error output. Every value is stored as REG_SZ, counts and
 * flags too. Each desktop's values sit under their own subkeys and are named by the desktop's
 * index in kDesktops.
 */
#include "SampleScene.h"

#include "PasswordHash.h"
#include "ScopedHandle.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr wchar_t kAppKey[] = L"Software\\Brannock\\Plexor";
// The installation key, fixed so the password values have a known place.
constexpr wchar_t kInstallationKey[] = L"{3F2A6C1E9B7D40E58A1C2B3D4E5F6071}";
// Ends with a backslash so that appending kInstallationKey yields one key path.
constexpr wchar_t kInstallationKeyParent[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\";

struct SampleDesktop {
    const wchar_t* name;
    const wchar_t* hotkey;  // modifier index "," key index: CTRL + a digit
    bool protectedByPassword;
};
// Home, the protected desktop, is at index 1, the index the driver's kProtectedDesktop names.
constexpr SampleDesktop kDesktops[] = {
    {L"Work", L"1,7", false},
    {L"Home", L"1,8", true},
    {L"Music", L"1,9", false},
};

struct SampleFile {
    const wchar_t* name;
    const char* content;
};
constexpr SampleFile kFiles[] = {
    {L"Project plan.txt", "Project plan\r\n\r\n1. Collect the requirements\r\n2. Draw the screens\r\n3. Build and test\r\n"},
    {L"Shopping list.txt", "Bread\r\nMilk\r\nCoffee\r\n"},
    {L"Budget.csv", "Month;Income;Spent\r\nJanuary;2400;1950\r\nFebruary;2400;2100\r\n"},
};
// Index into kFiles of the file whose path WriteSampleDesktopFiles returns; it must stay below the
// size of kFiles.
constexpr size_t kOpenedFile = 0;

bool Write(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    // RegSetKeyValueW creates a missing subkey; the size counts the terminating null, so "1033"
    // takes (4 + 1) * 2 = 10 bytes.
    const LSTATUS status =
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    if (status == ERROR_SUCCESS) return true;
    fwprintf(stderr, L"cannot write %ls\\%ls: error %ld\n", key.c_str(), name.c_str(), static_cast<long>(status));
    return false;
}

}  // namespace

bool WriteSampleSettings() {
    const std::wstring app = kAppKey;
    const std::wstring passwords = std::wstring(kInstallationKeyParent) + kInstallationKey;
    bool written = Write(app, L"Key", kInstallationKey) && Write(app, L"ShowSplash", L"0") &&
                   Write(app, L"UseIcons", L"0") &&
                   Write(app + L"\\Desktop", L"Count", std::to_wstring(std::size(kDesktops))) &&
                   Write(app + L"\\MultiLang", L"LangId", L"1033") &&
                   Write(app + L"\\MultiLang", L"LangName", L"Englisch (USA)") &&
                   Write(app + L"\\MultiLang", L"ShowDialog", L"0");
    for (size_t i = 0; written && i < std::size(kDesktops); ++i) {
        const std::wstring number = std::to_wstring(i);
        const SampleDesktop& desktop = kDesktops[i];
        // For desktop 1 this writes Name value "1" = Home, Hotkey value "1" = "1,8" and HPD value
        // "1" = "1".
        written = Write(app + L"\\Name", number, desktop.name) && Write(app + L"\\ShowNames", number, L"1") &&
                  Write(app + L"\\hasHotkey", number, L"1") && Write(app + L"\\Hotkey", number, desktop.hotkey) &&
                  Write(passwords + L"\\HPD", number, desktop.protectedByPassword ? L"1" : L"0");
        // Only protected desktops get an MPD value, which holds HashPassword of "sample".
        if (written && desktop.protectedByPassword)
            written = Write(passwords + L"\\MPD", number, HashPassword(L"sample"));
    }
    // Two window rules for the rules page: Notepad's windows on desktop 2, the calculator's
    // on every desktop.
    const std::wstring rules = app + L"\\Rules";
    // written comes first, so the rules are skipped once an earlier write has failed.
    written = written && Write(rules, L"Count", L"2") && Write(rules + L"\\0", L"Program", L"notepad.exe") &&
              Write(rules + L"\\0", L"Desktop", L"1") && Write(rules + L"\\1", L"Program", L"calc.exe") &&
              Write(rules + L"\\1", L"Pinned", L"1");
    return written;
}

std::wstring WriteSampleDesktopFiles() {
    wchar_t folder[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE creates the desktop folder when it does not exist yet; folder holds the
    // MAX_PATH characters the call requires.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                folder))) {
        fwprintf(stderr, L"the desktop folder is unknown\n");
        return {};
    }
    for (const SampleFile& file : kFiles) {
        const std::wstring path = std::wstring(folder) + L"\\" + file.name;
        // CREATE_ALWAYS replaces any file of that name already there; the contents are written as
        // bytes without a terminating null.
        const KernelHandle handle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD done = 0;
        const DWORD size = static_cast<DWORD>(strlen(file.content));
        // A short write counts as a failure; the files written before it stay in place.
        if (!handle || !WriteFile(handle.Get(), file.content, size, &done, nullptr) || done != size) {
            fwprintf(stderr, L"cannot write %ls\n", path.c_str());
            return {};
        }
    }
    return std::wstring(folder) + L"\\" + kFiles[kOpenedFile].name;
}
