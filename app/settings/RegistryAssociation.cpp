// Registry::EXEAssociationCreate: a file type of the current user opened by the program.
#include "Registry.h"

#include "AppError.h"
#include "PathRoutines.h"
#include "RegistryText.h"
#include "SystemText.h"

#include <shlobj.h>

namespace {

// Every association key lies under this prefix below HKEY_CURRENT_USER, so the registration
// affects only the current user.
const wchar_t kClassesKey[] = L"Software\\Classes\\";

// A name that stands for one key below Software\Classes.
void CheckKeyName(const std::wstring& name, const wchar_t* what) {
    // An empty name or one holding a backslash would name no key or a deeper one than intended, so
    // both raise.
    if (name.empty() || name.find(L'\\') != std::wstring::npos)
        throw AppError(ERROR_INVALID_PARAMETER, ProgramName() + L".Reg_cls",
                       std::wstring(what) + L" \"" + name + L"\" is no key name");
}

// One plan step that sets a REG_SZ value of HKEY_CURRENT_USER\Software\Classes\subkey to the text;
// the step names no value, so it keeps the step's default value name.
RegistryStep DefaultText(const std::wstring& subkey, const std::wstring& text) {
    RegistryStep step;
    step.action = RegistryStep::Action::SetValue;
    step.key = {HKEY_CURRENT_USER, kClassesKey + subkey};
    step.type = REG_SZ;
    step.data = TextData(text);
    return step;
}

}  // namespace

RegistryResult Registry::EXEAssociationCreate(const std::wstring& exeFolder, const std::wstring& className,
                                              const std::wstring& classDescription, const std::wstring& extension,
                                              long defaultIconIndex) const {
    try {
        // At most one leading dot is dropped and one put back, so "txt" and ".txt" both give
        // ".txt".
        std::wstring extensionKey = L"." + (!extension.empty() && extension.front() == L'.' ? extension.substr(1)
                                                                                             : extension);
        // The check leaves out the added dot, so an empty extension, or a lone ".", is rejected.
        CheckKeyName(extensionKey.substr(1), L"the extension");
        CheckKeyName(className, L"the class name");
        std::wstring program = AddBackslash(exeFolder) + ProgramName() + L".Exe";
        std::wstring icon = program + L"," + std::to_wstring(defaultIconIndex);
        // For C:\App\Prog.Exe this gives "C:\App\Prog.Exe" "%1"; the quotes keep paths with spaces
        // whole.
        std::wstring command = L"\"" + program + L"\" \"%1\"";

        RegistryPlan plan;
        // Three steps for each of the two keys, six in all; only the default text differs:
        // className under the extension key, classDescription under the class key.
        for (const std::wstring& key : {extensionKey, className}) {
            plan.push_back(DefaultText(key, key == extensionKey ? className : classDescription));
            plan.push_back(DefaultText(key + L"\\DefaultIcon", icon));
            plan.push_back(DefaultText(key + L"\\shell\\open\\command", command));
        }
        ApplyRegistryPlan(plan);
        // Tells the shell that file associations changed, so it picks up the new icon and command.
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
        return {};
    } catch (...) {
        // Any failure, a rejected name or a registry error from the plan, comes back as a result
        // instead of an exception.
        AppError error = CurrentExceptionAsError();
        return {false, error.Number(), error.Description()};
    }
}
