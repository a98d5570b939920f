/*
 * Builds the registry entries of the control library and writes or removes them under
 * Software\Classes of the chosen root. RegistrationValues turns the class table, the property
 * pages and the type library embedded in the module into a flat list of key, name and data
 * entries. OwnedTrees lists the top keys that the same data produces, so unregistering deletes
 * what registering wrote. Registering rolls back through UnregisterControlLibrary on the first
 * failed write. Unregistering also prunes the shared CLSID, TypeLib and Interface containers once
 * they are left empty.
 */
#include "ServerRegistration.h"

#include "ComPtr.h"
#include "ControlClass.h"
#include "ControlModule.h"
#include "PathRoutines.h"
#include "ScopedHandle.h"

#include <oleauto.h>
#include <olectl.h>

#include <string>
#include <vector>

namespace {

// PSOAInterface: the automation marshaler for dual interfaces and dispinterfaces.
constexpr wchar_t kAutomationProxy[] = L"{00020424-0000-0000-C000-000000000046}";

#if defined(_WIN64)
// This is the platform subkey under the type library's locale key that points at the module; it
// follows the build's pointer size.
constexpr wchar_t kTypeLibPlatform[] = L"win64";
#else
constexpr wchar_t kTypeLibPlatform[] = L"win32";
#endif

// One entry that RegistrationValues produces: a key path relative to the classes root, a value
// name, and REG_SZ data.
struct RegistryValue {
    std::wstring key;
    std::wstring name;  // empty: the key's default value
    std::wstring data;
};

std::wstring GuidText(REFGUID guid) {
    wchar_t text[40] = {};
    // A braced GUID is 38 characters plus the terminator, so 40 characters hold it.
    StringFromGUID2(guid, text, 40);
    return text;
}

// For example, major 1 and minor 0 give "1.0".
std::wstring VersionText(WORD major, WORD minor) {
    return std::to_wstring(major) + L"." + std::to_wstring(minor);
}

HKEY ScopeRoot(RegistrationScope scope) {
    return scope == RegistrationScope::User ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// What registration needs from the type library: its name, plus the IID as text and the name of
// each interface or dispinterface.
struct TypeLibFacts {
    std::wstring name;
    struct Interface {
        std::wstring iid;
        std::wstring name;
    };
    std::vector<Interface> interfaces;
};

TypeLibFacts ReadTypeLib(const std::wstring& modulePath) {
    TypeLibFacts facts;
    ComPtr<ITypeLib> lib;
    // REGKIND_NONE loads the library without registering it. A module without a readable type
    // library gives empty facts, so the TypeLib key gets no name and no Interface keys are listed.
    if (FAILED(LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, &lib))) return facts;
    BSTR name = nullptr;
    // Index -1 asks for the documentation of the library itself rather than of one of its types.
    if (SUCCEEDED(lib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr)) && name) facts.name = name;
    SysFreeString(name);
    for (UINT i = 0, n = lib->GetTypeInfoCount(); i < n; ++i) {
        TYPEKIND kind;
        // Only interfaces and dispinterfaces get Interface keys; coclasses, enums and other kinds
        // are skipped.
        if (FAILED(lib->GetTypeInfoType(i, &kind)) || (kind != TKIND_INTERFACE && kind != TKIND_DISPATCH)) continue;
        ComPtr<ITypeInfo> info;
        TYPEATTR* attr = nullptr;
        if (FAILED(lib->GetTypeInfo(i, &info)) || FAILED(info->GetTypeAttr(&attr))) continue;
        BSTR typeName = nullptr;
        // If the name lookup fails, typeName stays null and the interface is still listed, with an
        // empty name.
        lib->GetDocumentation(static_cast<INT>(i), &typeName, nullptr, nullptr, nullptr);
        facts.interfaces.push_back({GuidText(attr->guid), typeName ? typeName : L""});
        SysFreeString(typeName);
        // The attribute block belongs to the type info; its GUID has already been copied, so it is
        // released here.
        info->ReleaseTypeAttr(attr);
    }
    return facts;
}

// Every key and value registration writes, below the classes root.
std::vector<RegistryValue> RegistrationValues() {
    const ControlLibraryInfo& library = ThisControlLibrary();
    const std::wstring modulePath = ControlModulePath();
    const std::wstring libId = GuidText(*library.libId);
    const std::wstring version = VersionText(library.majorVersion, library.minorVersion);
    std::vector<RegistryValue> values;
    for (const ControlClassInfo& info : library.classes) {
        const std::wstring clsidKey = L"CLSID\\" + GuidText(*info.clsid);
        values.push_back({clsidKey, L"", info.description});
        values.push_back({clsidKey + L"\\InprocServer32", L"", modulePath});
        values.push_back({clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"});
        values.push_back({clsidKey + L"\\ProgID", L"", info.progId});
        // The Control key carries no value: its name and data are both empty, so WriteValue only
        // creates the key.
        values.push_back({clsidKey + L"\\Control", L"", L""});
        // MiscStatus holds 0 as its default, and the class's flags go in decimal under the aspect
        // subkey 1.
        values.push_back({clsidKey + L"\\MiscStatus", L"", L"0"});
        values.push_back({clsidKey + L"\\MiscStatus\\1", L"", std::to_wstring(info.miscStatus)});
        values.push_back({clsidKey + L"\\TypeLib", L"", libId});
        values.push_back({clsidKey + L"\\Version", L"", version});
        // The ProgID key maps back to the CLSID, so the ProgID resolves to this class.
        values.push_back({info.progId, L"", info.description});
        values.push_back({std::wstring(info.progId) + L"\\CLSID", L"", GuidText(*info.clsid)});
    }
    for (const PropertyPageClassInfo& page : library.propertyPages) {
        const std::wstring clsidKey = L"CLSID\\" + GuidText(*page.clsid);
        values.push_back({clsidKey, L"", page.name});
        values.push_back({clsidKey + L"\\InprocServer32", L"", modulePath});
        values.push_back({clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"});
    }
    const TypeLibFacts typeLib = ReadTypeLib(modulePath);
    const std::wstring libKey = L"TypeLib\\" + libId + L"\\" + version;
    values.push_back({libKey, L"", typeLib.name});
    // This is locale 0 under the platform subkey, pointing at the module that embeds the type
    // library.
    values.push_back({libKey + L"\\0\\" + kTypeLibPlatform, L"", modulePath});
    values.push_back({libKey + L"\\FLAGS", L"", L"0"});
    values.push_back({libKey + L"\\HELPDIR", L"", PathFolderPart(modulePath)});
    for (const TypeLibFacts::Interface& itf : typeLib.interfaces) {
        const std::wstring key = L"Interface\\" + itf.iid;
        values.push_back({key, L"", itf.name});
        // Both proxy/stub entries name the automation marshaler, so these interfaces marshal
        // through the type library.
        values.push_back({key + L"\\ProxyStubClsid", L"", kAutomationProxy});
        values.push_back({key + L"\\ProxyStubClsid32", L"", kAutomationProxy});
        values.push_back({key + L"\\TypeLib", L"", libId});
        values.push_back({key + L"\\TypeLib", L"Version", version});
    }
    return values;
}

// The trees registration owns; unregistering deletes each of them whole.
std::vector<std::wstring> OwnedTrees() {
    const ControlLibraryInfo& library = ThisControlLibrary();
    const std::wstring libId = GuidText(*library.libId);
    std::vector<std::wstring> trees;
    for (const ControlClassInfo& info : library.classes) {
        trees.push_back(L"CLSID\\" + GuidText(*info.clsid));
        trees.push_back(info.progId);
    }
    for (const PropertyPageClassInfo& page : library.propertyPages) trees.push_back(L"CLSID\\" + GuidText(*page.clsid));
    // Only this version's key is owned. Its parent TypeLib\{lib} is removed later, and only if it
    // is empty.
    trees.push_back(L"TypeLib\\" + libId + L"\\" + VersionText(library.majorVersion, library.minorVersion));
    // Interface keys come from the type library now in the module, the same source
    // RegistrationValues reads.
    for (const TypeLibFacts::Interface& itf : ReadTypeLib(ControlModulePath()).interfaces)
        trees.push_back(L"Interface\\" + itf.iid);
    return trees;
}

// Creates the key, or opens it if it exists, with set-value rights only, then writes one REG_SZ.
// The byte count includes the terminator: data "1.0" gives (3 + 1) * 2 = 8 bytes.
LONG WriteValue(HKEY classes, const RegistryValue& value) {
    RegKey key;
    LONG result = RegCreateKeyExW(classes, value.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                  nullptr, key.Receive(), nullptr);
    if (result != ERROR_SUCCESS) return result;
    if (value.name.empty() && value.data.empty()) return ERROR_SUCCESS;  // a key without a value
    // An empty name writes the key's default value.
    return RegSetValueExW(key.Get(), value.name.empty() ? nullptr : value.name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.data.c_str()),
                          static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t)));
}

bool KeyIsEmpty(HKEY parent, const std::wstring& name) {
    RegKey key;
    // A key that cannot be opened or queried counts as not empty, so RemoveIfEmpty leaves it in
    // place.
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0, values = 0;
    if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                         nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    return subkeys == 0 && values == 0;
}

// Removes a container key ("CLSID", "TypeLib\{lib}") that registration may have created
// and that holds nothing any more.
void RemoveIfEmpty(HKEY classes, const std::wstring& name) {
    if (KeyIsEmpty(classes, name)) RegDeleteKeyW(classes, name.c_str());
}

// Holds Software\Classes under the scope's root together with the error from opening it; callers
// check Result() before using Get().
class ClassesRoot {
public:
    ClassesRoot(RegistrationScope scope, bool create) {
        // Registering creates the key if it is missing. Unregistering only opens it, so a missing
        // key shows up as ERROR_FILE_NOT_FOUND.
        result_ = create ? RegCreateKeyExW(ScopeRoot(scope), L"Software\\Classes", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, key_.Receive(), nullptr)
                         : RegOpenKeyExW(ScopeRoot(scope), L"Software\\Classes", 0, KEY_ALL_ACCESS, key_.Receive());
    }
    HKEY Get() const { return key_.Get(); }
    LONG Result() const { return result_; }

private:
    RegKey key_;
    LONG result_;
};

}  // namespace

HRESULT RegisterControlLibrary(RegistrationScope scope) {
    ClassesRoot classes(scope, true);
    if (classes.Result() != ERROR_SUCCESS) return HRESULT_FROM_WIN32(classes.Result());
    for (const RegistryValue& value : RegistrationValues()) {
        LONG result = WriteValue(classes.Get(), value);
        if (result != ERROR_SUCCESS) {
            UnregisterControlLibrary(scope);  // never leave half a registration behind
            // Access denied becomes SELFREG_E_CLASS, the self-registration code for a class that
            // could not be registered; other errors pass through as HRESULTs.
            return result == ERROR_ACCESS_DENIED ? SELFREG_E_CLASS : HRESULT_FROM_WIN32(result);
        }
    }
    return S_OK;
}

HRESULT UnregisterControlLibrary(RegistrationScope scope) {
    ClassesRoot classes(scope, false);
    // If there is no Software\Classes key, there is nothing to remove, and that counts as success.
    if (classes.Result() == ERROR_FILE_NOT_FOUND) return S_OK;
    if (classes.Result() != ERROR_SUCCESS) return HRESULT_FROM_WIN32(classes.Result());
    LONG failure = ERROR_SUCCESS;
    for (const std::wstring& tree : OwnedTrees()) {
        LONG result = RegDeleteTreeW(classes.Get(), tree.c_str());
        // After the tree, the key itself is deleted. ERROR_FILE_NOT_FOUND from either call is
        // tolerated; any other error is remembered and the loop goes on with the remaining trees.
        if (result == ERROR_SUCCESS) result = RegDeleteKeyW(classes.Get(), tree.c_str());
        if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) failure = result;
    }
    // The per-library TypeLib\{lib} key is pruned first, because TypeLib can only be empty once
    // that child has gone.
    RemoveIfEmpty(classes.Get(), L"TypeLib\\" + GuidText(*ThisControlLibrary().libId));
    // These shared containers are deleted only when nothing is left in them.
    for (const wchar_t* container : {L"CLSID", L"TypeLib", L"Interface"}) RemoveIfEmpty(classes.Get(), container);
    return failure == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(failure);
}

RegistrationScope ScopeOfInstallCommand(const wchar_t* commandLine) {
    // The ordinal comparison ignores case, so "user", "USER" and "User" all select the per-user
    // scope. A null command line or any other text means machine scope.
    if (commandLine && CompareStringOrdinal(commandLine, -1, L"user", -1, TRUE) == CSTR_EQUAL)
        return RegistrationScope::User;
    return RegistrationScope::Machine;
}
