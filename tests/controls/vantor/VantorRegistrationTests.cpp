// Self-registration of Vantor.dll: per user (DllInstall "user") and machine-wide
// (regsvr32); unregistering takes away every key registering wrote.
#include "RegistrySnapshot.h"
#include "VantorTestSupport.h"

#include "ScopedHandle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

#if defined(_WIN64)
// The type library's path is registered under a platform subkey of language 0, so a 64-bit test
// program expects win64 and a 32-bit one expects win32.
constexpr wchar_t kPlatform[] = L"win64";
#else
constexpr wchar_t kPlatform[] = L"win32";
#endif

// Every key the class and its type library need, as (key, value name, expected data).
struct ExpectedValue {
    std::wstring key;
    const wchar_t* name;
    std::wstring data;
};

// Every key is built under the given classes root, so one list serves both per-user registration
// (kUserClasses under HKEY_CURRENT_USER) and machine-wide registration (Software\Classes under
// HKEY_LOCAL_MACHINE). The expected server and type library path is VantorPath, the test build,
// because that is the library the tests register.
std::vector<ExpectedValue> ExpectedRegistration(const std::wstring& classes) {
    const std::wstring clsid = classes + L"\\CLSID\\" + kScreenShotClsid;
    const std::wstring lib = classes + L"\\TypeLib\\" + kSnaplibLibId + L"\\1.0";
    const std::wstring path = VantorPath();
    return {
        {clsid + L"\\InprocServer32", nullptr, path},
        {clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {clsid + L"\\ProgID", nullptr, kScreenShotProgId},
        {clsid + L"\\Control", nullptr, L"<missing>"},  // the key alone
        {clsid + L"\\MiscStatus\\1", nullptr, std::to_wstring(0x20191)},
        {clsid + L"\\TypeLib", nullptr, kSnaplibLibId},
        {clsid + L"\\Version", nullptr, L"1.0"},
        {classes + L"\\" + kScreenShotProgId + L"\\CLSID", nullptr, kScreenShotClsid},
        {lib, nullptr, L"Snaplib"},
        {lib + L"\\0\\" + kPlatform, nullptr, path},
        {classes + L"\\Interface\\" + kScreenShotIid + L"\\TypeLib", nullptr, kSnaplibLibId},
        {classes + L"\\Interface\\" + kScreenShotEventsIid + L"\\TypeLib", nullptr, kSnaplibLibId},
    };
}

// Each key must exist and its value text must match. The comparison ignores case (the TRUE in
// CompareStringOrdinal), so a GUID or path written in other letter case still passes. The trace
// narrows the key one character at a time so a failure names it.
void ExpectRegistered(HKEY root, const std::wstring& classes) {
    for (const ExpectedValue& expected : ExpectedRegistration(classes)) {
        SCOPED_TRACE(std::string(expected.key.begin(), expected.key.end()));
        EXPECT_TRUE(KeyExists(root, expected.key));
        const std::wstring actual = TextValue(root, expected.key, expected.name);
        EXPECT_EQ(CompareStringOrdinal(actual.c_str(), -1, expected.data.c_str(), -1, TRUE), CSTR_EQUAL);
    }
}

// Only the top key of each group is checked, because a missing top key means none of its subkeys
// remain either.
void ExpectUnregistered(HKEY root, const std::wstring& classes) {
    EXPECT_FALSE(KeyExists(root, classes + L"\\CLSID\\" + kScreenShotClsid));
    EXPECT_FALSE(KeyExists(root, classes + L"\\" + kScreenShotProgId));
    EXPECT_FALSE(KeyExists(root, classes + L"\\TypeLib\\" + kSnaplibLibId));
    EXPECT_FALSE(KeyExists(root, classes + L"\\Interface\\" + kScreenShotIid));
    EXPECT_FALSE(KeyExists(root, classes + L"\\Interface\\" + kScreenShotEventsIid));
}

// Returns the CreateProcess error when regsvr32 cannot start, and otherwise its exit code. After
// the 60-second wait a process still running reports STILL_ACTIVE, which is nonzero. If
// GetExitCodeProcess fails, exitCode stays 1, so both cases fail the callers' == 0 checks.
DWORD RunRegsvr32(const std::wstring& arguments) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(system) + L"\\regsvr32.exe\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return GetLastError();
    KernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
    WaitForSingleObject(processHandle.Get(), 60000);
    DWORD exitCode = 1;
    GetExitCodeProcess(processHandle.Get(), &exitCode);
    return exitCode;
}

// The snapshot must be taken before installing so UserClassesAsBefore can show that uninstalling
// leaves behind nothing at all, not just none of the listed keys.
TEST(VantorRegistration, PerUserRegistrationWritesTheFullKeySetAndUnregisteringRemovesIt) {
    HMODULE vantor = LoadRegisteredVantor();
    ASSERT_NE(vantor, nullptr);
    const std::wstring classes = kUserClasses;
    const RegistrySnapshot before = UserClassesSnapshot();

    ASSERT_HRESULT_SUCCEEDED(InstallForUser(vantor, true));
    ExpectRegistered(HKEY_CURRENT_USER, classes);

    ASSERT_HRESULT_SUCCEEDED(InstallForUser(vantor, false));
    EXPECT_TRUE(UserClassesAsBefore(before));
    ExpectUnregistered(HKEY_CURRENT_USER, classes);
}

// LoadRegisteredVantor registers only once per process, so this test unregisters first to start
// from nothing. It ends registered again, so later tests in the same process still find the class.
TEST(VantorRegistration, Regsvr32RegistersMachineWideAndTheClassIsCreatedByName) {
    ASSERT_NE(LoadRegisteredVantor(), nullptr);
    const std::wstring classes = L"Software\\Classes";

    // /s suppresses regsvr32's message boxes and /u unregisters. The path is quoted so that a
    // folder containing spaces stays one argument.
    ASSERT_EQ(RunRegsvr32(L"/s /u \"" + VantorPath() + L"\""), 0u);
    ExpectUnregistered(HKEY_LOCAL_MACHINE, classes);
    CLSID clsid;
    // With the registration gone, the ProgID no longer resolves, which proves the unregistration
    // was seen by COM lookup and not only by the key checks.
    EXPECT_HRESULT_FAILED(CLSIDFromProgID(kScreenShotProgId, &clsid));

    ASSERT_EQ(RunRegsvr32(L"/s \"" + VantorPath() + L"\""), 0u);
    ExpectRegistered(HKEY_LOCAL_MACHINE, classes);
    ScreenShotForm form;
    EXPECT_NE(form.Control().Dispatch(), nullptr);
}

}  // namespace
