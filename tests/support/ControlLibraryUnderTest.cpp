/*
 * Loads each control library's test build once per process and registers it through
 * DllRegisterServer. It then hands the library ForwardToTestSeam, so the library's message boxes
 * reach this program's ShowMessageBox. Results are cached by file name, so later calls return the
 * same module, or nullptr, without loading again.
 */
#include "ControlLibraryUnderTest.h"

#include "MessageBoxForwarder.h"
#include "MessageBoxSeam.h"
#include "SystemText.h"

#include <map>

namespace {

// The first argument is the context passed at registration, which is nullptr here and ignored.
int CALLBACK ForwardToTestSeam(void*, HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
    return ShowMessageBox(text, caption, style, owner);
}

HMODULE LoadAndRegister(const std::wstring& path) {
    HMODULE loaded = LoadLibraryW(path.c_str());
    if (!loaded) return nullptr;
    auto registerServer = reinterpret_cast<HRESULT(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(loaded, "DllRegisterServer")));
    auto forward = reinterpret_cast<SetMessageBoxForwarderProc>(
        reinterpret_cast<void*>(GetProcAddress(loaded, kSetMessageBoxForwarderExport)));
    // Both exports are required. A library without the seam export yields nullptr, even though it
    // has been loaded and, if DllRegisterServer succeeded, registered.
    if (!registerServer || FAILED(registerServer()) || !forward) return nullptr;
    forward(&ForwardToTestSeam, nullptr);
    return loaded;
}

}  // namespace

std::wstring PathBesideTests(const wchar_t* fileName) { return ProgramFolder() + fileName; }

HMODULE LoadRegisteredControlLibrary(const wchar_t* fileName) {
    // Failures are cached as nullptr as well, so a library that failed once is not tried again.
    static std::map<std::wstring, HMODULE> loaded;
    auto found = loaded.find(fileName);
    if (found != loaded.end()) return found->second;
    HMODULE module = LoadAndRegister(PathBesideTests(fileName));
    loaded.emplace(fileName, module);
    return module;
}

bool LoadRegisteredProgramControls() {
    // Stops at the first library that fails, so any libraries after it are not loaded.
    for (const wchar_t* library : {L"LintelTestSeam.dll", L"QuillonTestSeam.dll", L"VantorTestSeam.dll"})
        if (!LoadRegisteredControlLibrary(library)) return false;
    return true;
}

HRESULT InstallForUser(HMODULE library, bool install) {
    using InstallProc = HRESULT(WINAPI*)(BOOL, LPCWSTR);
    auto entry = reinterpret_cast<InstallProc>(reinterpret_cast<void*>(GetProcAddress(library, "DllInstall")));
    // A library without DllInstall yields HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND) instead of a
    // call.
    return entry ? entry(install ? TRUE : FALSE, L"user") : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
}
