// A registry text file imported for the program changes the program's own settings and
// nothing else of the user's: a file that would start a program with Windows, or change
// another program's settings, is refused whole, naming its line, and writes nothing.
#include "AsciiText.h"
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "OwnSettingsScope.h"
#include "Registry.h"
#include "Startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// "[HKEY_CURRENT_USER\key]" and a line end.
std::string KeyLine(const std::wstring& key) {
    std::string line("[HKEY_CURRENT_USER\\");
    return line.append(AsciiText(key)).append("]\r\n");
}

// "name"="text" and a line end; text holds no quote or backslash.
std::string TextLine(const std::string& name, const std::string& text) {
    std::string line("\"");
    return line.append(name).append("\"=\"").append(text).append("\"\r\n");
}

class OwnSettingsImportTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureInstallationKey();
        installationKey = TheDesktopModel().installationKey;
        passwordKeys = places.Locations().installationKeyParent + installationKey;
        runKey = places.Locations().installationKeyParent + L"Run";
    }

    RegistryResult Import(const std::string& lines, const std::wstring& key) const {
        const std::wstring path = folder.Path() + L"settings.reg";
        std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << "REGEDIT4\r\n\r\n" << lines;
        return Registry().ImportFromReg(path, OwnSettingsImportScope(places.Locations(), key));
    }

    EngineTestPlaces places;
    TempFolder folder;
    std::wstring installationKey;
    std::wstring passwordKeys;
    std::wstring runKey;  // where the test's programs started with Windows would be
};

TEST_F(OwnSettingsImportTest, NamesAndPasswordFlagsImportAndNothingElseOfTheUsersIsTouched) {
    const std::wstring& appKey = places.Locations().appKey;
    const std::wstring aboveAppKey = appKey.substr(0, appKey.rfind(L'\\'));
    const std::string own = KeyLine(appKey + L"\\Name") + TextLine("2", "Mail") + KeyLine(passwordKeys + L"\\HPD") +
                            TextLine("2", "1");
    ASSERT_TRUE(Import(own, installationKey));
    EXPECT_EQ(places.AppValue(L"Name", L"2"), L"Mail");
    EXPECT_EQ(ReadUserValue(passwordKeys + L"\\HPD", L"2"), L"1");
    places.SetAppValue(L"Name", L"2", L"Work");

    struct Case {
        const char* what;
        std::string lines;      // after the program's own lines 3 to 6
        std::wstring key;       // the installation key the import goes by
        std::wstring faultKey;  // the key the refusal names
        int line;               // where it names it
    } cases[] = {
        {"a program started with Windows", KeyLine(runKey) + TextLine("Updater", "C:evil.exe"), installationKey, runKey,
         7},
        {"the key holding the program key", KeyLine(aboveAppKey), installationKey, aboveAppKey, 7},
        {"a key named like the program's and longer", KeyLine(appKey + L"2"), installationKey, appKey + L"2", 7},
        // A key of another shape than the program makes could name the startup key's
        // sibling or the startup key itself: then no password key is the program's.
        {"password keys beside an installation key the program did not make", "", L"Run", passwordKeys + L"\\HPD", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegistryResult result = Import(own + c.lines, c.key);
        EXPECT_FALSE(result);
        const std::wstring fault = L"the key \"HKEY_CURRENT_USER\\" + c.faultKey + L"\" lies outside";
        EXPECT_EQ(result.failure.rfind(L"Line " + std::to_wstring(c.line) + L": " + fault, 0), 0u)
            << AsciiText(result.failure);
        EXPECT_EQ(places.AppValue(L"Name", L"2"), L"Work");
        EXPECT_FALSE(UserKeyExists(runKey));
    }
}

TEST_F(OwnSettingsImportTest, AValueLargerThanAnyTheProgramStoresIsRefusedWhole) {
    const std::string key = KeyLine(places.Locations().appKey + L"\\Wallpaper");
    const std::string longest(kLargestSettingBytes / sizeof(wchar_t) - 1, 'p');
    ASSERT_TRUE(Import(key + TextLine("1", longest), installationKey));
    EXPECT_EQ(places.AppValue(L"Wallpaper", L"1"), std::wstring(longest.begin(), longest.end()));

    RegistryResult result = Import(key + TextLine("1", "C:sky.bmp") + TextLine("2", longest + "p"), installationKey);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.failure.rfind(L"Line 5: the value's data is 65538 bytes long", 0), 0u) << AsciiText(result.failure);
    EXPECT_EQ(places.AppValue(L"Wallpaper", L"1"), std::wstring(longest.begin(), longest.end()));
    EXPECT_EQ(places.AppValue(L"Wallpaper", L"2"), L"<absent>");
}

}  // namespace
