/*
 * A static initializer loads the library and calls its DllRegisterServer export once; a missing
 * library, a missing export or a failed HRESULT caches false.
 */
#include "MainFormTestSupport.h"

#include "SystemText.h"

bool RegisterScreenShotLibrary() {
    static bool registered = [] {
        HMODULE library = LoadLibraryW((ProgramFolder() + L"Vantor.dll").c_str());
        if (!library) return false;
        auto registerServer = reinterpret_cast<HRESULT(WINAPI*)()>(
            reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")));
        return registerServer && SUCCEEDED(registerServer());
    }();
    return registered;
}

