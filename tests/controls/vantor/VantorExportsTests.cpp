// The export table of the control library: the shipped Vantor.dll offers exactly the
// entries of an in-process server, and only its test build adds the message-box seam.
#include "MessageBoxForwarder.h"
#include "ScopedHandle.h"
#include "VantorTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct ExportTable {
    std::set<std::string> names;
    DWORD entries = 0;  // every exported address, named or by ordinal only
};

// Reads the export directory of the library at path from its own headers. The image is
// mapped as a resource: none of its code runs and none of its imports are loaded.
::testing::AssertionResult ReadExports(const std::wstring& path, ExportTable& table) {
    LoadedModule image(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!image) return ::testing::AssertionFailure() << "cannot map the image, error " << GetLastError();
    // The low bits of the handle only mark how it was mapped.
    const auto* base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(image.Get()) & ~ULONG_PTR{3});
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return ::testing::AssertionFailure() << "no DOS header";
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
        return ::testing::AssertionFailure() << "no PE header of this architecture";
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (entry.VirtualAddress == 0 || entry.Size == 0) return ::testing::AssertionSuccess();  // exports nothing
    const auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
    for (DWORD i = 0; i < directory->NumberOfNames; ++i)
        table.names.insert(reinterpret_cast<const char*>(base + names[i]));
    table.entries = directory->NumberOfFunctions;
    return ::testing::AssertionSuccess();
}

const std::set<std::string> kServerEntries{"DllCanUnloadNow", "DllGetClassObject", "DllInstall", "DllRegisterServer",
                                           "DllUnregisterServer"};

std::set<std::string> WithTestSeam(std::set<std::string> names) {
    names.insert(kSetMessageBoxForwarderExport);
    return names;
}

struct ExportsCase {
    const char* name;
    const wchar_t* library;
    std::set<std::string> exports;
};

void PrintTo(const ExportsCase& c, std::ostream* out) { *out << c.name; }

class VantorExports : public testing::TestWithParam<ExportsCase> {};

TEST_P(VantorExports, AreExactlyTheIntendedEntries) {
    ExportTable table;
    ASSERT_TRUE(ReadExports(PathBesideTests(GetParam().library), table));

    EXPECT_EQ(table.names, GetParam().exports);
    EXPECT_EQ(table.entries, GetParam().exports.size());
}

INSTANTIATE_TEST_SUITE_P(Libraries, VantorExports,
                         testing::Values(ExportsCase{"ShippedLibrary", kShippedVantor, kServerEntries},
                                         ExportsCase{"TestBuild", kVantorTestBuild, WithTestSeam(kServerEntries)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
