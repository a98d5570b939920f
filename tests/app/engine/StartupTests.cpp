/*
 * Drives the program's start sequence through a recorder that plays the steps, the splash screen
 * and the help object at once. Each test uses throwaway locations, runs Main and then checks three
 * things. It checks the order of recorded steps and what the main form saw when it loaded. It
 * checks the installation key and settings left in the registry, and which desktop files the first
 * backup copied into the store. The last test runs the end step after a start and expects exactly
 * one help release.
 */
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "MessageBoxRecorder.h"
#include "Startup.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// The parts Main hands its steps to, recording every step in order. The help object
// counts as existing from Create until Release.
class RecordingParts final : public StartupSteps, public SplashScreen, public ProgramHelp {
public:
    // Shown only when ShowSplash holds text other than "0", so its place at the front of calls
    // reveals the choice.
    void ShowAtStart() override { calls.push_back("splash"); }
    void InitLanguage() override { calls.push_back("language"); }
    // Returning true lets the start go on to the help object and the main form.
    bool RunLanguageDialogAtStart() override {
        calls.push_back("language dialog");
        return true;
    }
    // Marks the help object as existing so the main form's load can be checked against it.
    void Create() override {
        calls.push_back("help");
        helpExists = true;
    }
    void SetHelpFile(const std::wstring&) override { calls.push_back("help file"); }
    void ShowContents(HWND) override { calls.push_back("help contents"); }
    // Clears the mark, letting a test see that the end step left no help object.
    void Release() override {
        calls.push_back("release help");
        helpExists = false;
    }
    // Captures the desktop number, the installation key and whether help existed at the moment the
    // main form loads.
    void RunMainForm(int16_t desktopInPlace) override {
        calls.push_back("main form");
        desktopInPlaceAtLoad = desktopInPlace;
        installationKeyAtLoad = TheDesktopModel().installationKey;
        helpExistedAtLoad = helpExists;
    }

    // The one object serves as all three parts Main takes.
    void RunMain() { Main(*this, *this, *this); }

    std::vector<std::string> calls;
    std::wstring installationKeyAtLoad;
    bool helpExists = false;
    bool helpExistedAtLoad = false;
    int desktopInPlaceAtLoad = -1;
};

// With no settings stored, the start runs without a splash: language, its dialog, help, then the
// main form.
TEST(Main, FirstRunCreatesKeyStoreFolderAndBackupThenLoadsTheMainForm) {
    EngineTestPlaces places;
    places.Desktop().WriteFile(L"exact.txt", 100000);
    places.Desktop().WriteFile(L"over.txt", 100001);
    places.Desktop().Subfolder(L"folder");
    RecordingParts parts;

    parts.RunMain();

    EXPECT_EQ(parts.calls, (std::vector<std::string>{"language", "language dialog", "help", "main form"}));
    EXPECT_TRUE(parts.helpExistedAtLoad);
    const std::wstring key = places.AppValue(L"", L"Key");
    // The installation key is 32 uppercase hex digits in braces, and the same text sits in the
    // model and in a key of that name.
    EXPECT_TRUE(std::regex_match(std::string(key.begin(), key.end()), std::regex("\\{[0-9A-F]{32}\\}"))) << "Key";
    EXPECT_EQ(TheDesktopModel().installationKey, key);
    EXPECT_EQ(parts.installationKeyAtLoad, key);
    EXPECT_TRUE(UserKeyExists(places.Locations().installationKeyParent + key));
    EXPECT_TRUE(UserKeyExists(places.Locations().appKey + L"\\Wallpaper"));
    // Reading ShowSplash must not create it.
    EXPECT_EQ(places.AppValue(L"", L"ShowSplash"), L"<absent>") << "reading a setting does not write it";
    // The backup copies a 100000-byte desktop file into desktop 0's store and skips one a byte
    // larger.
    EXPECT_EQ(FileSizeOf(places.StoreFolder(0) + L"exact.txt"), 100000);
    EXPECT_EQ(FileSizeOf(places.StoreFolder(0) + L"over.txt"), -1);
    // Copying, not moving: the desktop still holds its file.
    EXPECT_EQ(FileSizeOf(places.Desktop().Path() + L"exact.txt"), 100000) << "the backup leaves the desktop alone";
    EXPECT_FALSE(TheDesktopModel().useIcons);
}

// Resetting the model between runs mimics a fresh process, so the key can only come from the
// registry.
TEST(Main, SecondRunKeepsTheInstallationKey) {
    EngineTestPlaces places;
    RecordingParts parts;
    parts.RunMain();
    const std::wstring first = places.AppValue(L"", L"Key");
    TheDesktopModel() = DesktopModel();

    parts.RunMain();
    EXPECT_EQ(places.AppValue(L"", L"Key"), first);
    EXPECT_EQ(TheDesktopModel().installationKey, first);
    // Two full runs of four steps each give eight calls.
    EXPECT_EQ(parts.calls.size(), 8u);
}

TEST(Main, AnyShowSplashTextButZeroShowsTheSplashAndUseIconsIsTaken) {
    struct Case {
        const wchar_t* text;
        bool splash;
    };
    // Only "0" turns the splash off; an empty text counts as on.
    for (const Case& c : {Case{L"0", false}, Case{L"1", true}, Case{L"yes", true}, Case{L"", true}}) {
        EngineTestPlaces places;
        places.SetAppValue(L"", L"ShowSplash", c.text);
        // UseIcons is set to match each case, so one flag checks that setting as well.
        places.SetAppValue(L"", L"UseIcons", c.splash ? L"1" : L"0");
        RecordingParts parts;
        parts.RunMain();
        std::string text(c.text, c.text + wcslen(c.text));
        ASSERT_FALSE(parts.calls.empty());
        EXPECT_EQ(parts.calls.front() == "splash", c.splash) << "ShowSplash=" << text;
        EXPECT_EQ(TheDesktopModel().useIcons, c.splash) << "UseIcons";
    }
}

// Desktop 0's store already holds a 9-byte note, and the desktop holds a 4-byte one from desktop
// 2.
TEST(Main, AStoreFileOfAnotherDesktopIsKeptByTheBackup) {
    EngineTestPlaces places;
    CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);
    CreateDirectoryW(places.StoreFolder(0).c_str(), nullptr);
    HANDLE waiting = CreateFileW((places.StoreFolder(0) + L"note.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(waiting, "desktop 0", 9, &written, nullptr);
    CloseHandle(waiting);
    places.Desktop().WriteFile(L"note.txt", 4);  // desktop 2's note, left by a run that ended on desktop 2

    RecordingParts parts;
    parts.RunMain();
    // The backup must not overwrite the stored note or remove the one on the desktop.
    EXPECT_EQ(FileSizeOf(places.StoreFolder(0) + L"note.txt"), 9);
    EXPECT_EQ(FileSizeOf(places.Desktop().Path() + L"note.txt"), 4);
}

// After a start, the end step must release the help object exactly once.
TEST(Main, TheEndStepLeavesNoHelpObjectBehindAndReleasesItOnce) {
    EngineTestPlaces places;
    RecordingParts parts;
    parts.RunMain();
    ASSERT_TRUE(parts.helpExists) << "the start created the help object";
    // Clearing calls leaves only what the end step itself records.
    parts.calls.clear();

    ProgramEndStep(parts);
    EXPECT_FALSE(parts.helpExists);
    EXPECT_EQ(parts.calls, std::vector<std::string>{"release help"});
}

}  // namespace
