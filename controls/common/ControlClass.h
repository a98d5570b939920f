#pragma once
// The table a control library describes itself with: its type library, the classes it
// serves and their property pages. The class factory, the registration and
// DllGetClassObject all work from it.
#include <windows.h>
#include <span>

// Creates a new instance and answers riid on it.
using CreateInstanceFunction = HRESULT (*)(REFIID riid, void** object);

struct ControlClassInfo {
    const CLSID* clsid;
    const wchar_t* progId;       // "Snaplib.ScreenShot"
    const wchar_t* description;  // the class's name shown by registry tools
    DWORD miscStatus;            // OLEMISC_ flags of the content aspect
    CreateInstanceFunction create;
    // The property pages the control offers a designer (ISpecifyPropertyPages).
    std::span<const CLSID* const> propertyPages = {};
};

// A property page class the library serves.
struct PropertyPageClassInfo {
    const CLSID* clsid;
    const wchar_t* name;  // the page's class name shown by registry tools
    HRESULT (*create)(REFIID riid, void** object);
};

struct ControlLibraryInfo {
    const GUID* libId;
    WORD majorVersion;
    WORD minorVersion;
    std::span<const ControlClassInfo> classes;
    std::span<const PropertyPageClassInfo> propertyPages = {};
};

// Defined once by each control library.
const ControlLibraryInfo& ThisControlLibrary();

// The entry of clsid in this library's table, or nullptr.
const ControlClassInfo* FindControlClass(REFCLSID clsid);
const PropertyPageClassInfo* FindPropertyPageClass(REFCLSID clsid);
