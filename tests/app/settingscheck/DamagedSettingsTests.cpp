// A profile damaged by a cleaner tool or a careless hand: every registry value Plexor
// reads, tried with each of a fixed list of damaged contents. For every trial Plexor
// starts (the whole start-up, language layer and splash included), switches to desktop 2
// and back, and ends with the exit dialog's first choice. It must not fail or hang, must
// go on with the value's default, must name every value it cannot use in one message,
// and must leave the user's windows, files and every other value as they were.
//
// Values that cannot disturb one another are damaged together, one start per damaged
// content; the desktop count and the installation key, which decide where the other
// values are read, are damaged alone. The figures go to test-figures\damaged-settings.txt
// beside the build's bin folder (tools/test prints them after the run).
#include "Background.h"
#include "DesktopModel.h"
#include "DialogDriver.h"
#include "LanguageDialogIds.h"
#include "EngineTestPlaces.h"
#include "ExitDialogIds.h"
#include "LanguageStrings.h"
#include "LoginDialogIds.h"
#include "MessageBoxRecorder.h"
#include "SystemText.h"
#include "PlexorApp.h"
#include "ScopedHandle.h"
#include "TrayMenu.h"
#include "WindowOwnerProcess.h"
#include "RegistryTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace {

// Where a value lives: below the program key, below the installation key's password keys,
// or in the system's own settings.
enum class Home { Program, Passwords, System };

// How the documented form of a value judges a text: which texts it can use.
enum class Form {
    AnyText,      // every text is usable
    YesNo,        // "True"/"False" or a number
    Number,       // a decimal number (what it means out of range is documented)
    DesktopCount, // 1 … 1024
    KeyName,      // text that can name a registry key
    Pair,         // "a,b" or "WxH": only what the program itself wrote
    Colour,       // "R G B", each 0 … 255
};

struct StoredSetting {
    Home home;
    const wchar_t* key;   // below the home ("" for the home itself)
    const wchar_t* name;
    Form form;
    // The name the program's message gives the value.
    const wchar_t* shownAs;
};

// Every value Plexor reads: the program's settings, desktop 2's per-desktop settings, the
// language choice, desktop 2's password flag and password, and the system's wallpaper and
// desktop colour. Desktop 2 is the one the switch enters and leaves.
const StoredSetting kTogether[] = {
    {Home::Program, L"", L"ShowSplash", Form::AnyText, L"ShowSplash"},
    {Home::Program, L"", L"UseIcons", Form::AnyText, L"UseIcons"},
    {Home::Program, L"", L"ClassicTrayIcon", Form::YesNo, L"ClassicTrayIcon"},
    {Home::Program, L"", L"PinHotkey", Form::Pair, L"PinHotkey"},
    {Home::Program, L"Wallpaper", L"1", Form::AnyText, L"Wallpaper\\1"},
    {Home::Program, L"Resolution", L"1", Form::Pair, L"Resolution\\1"},
    {Home::Program, L"ColorDepth", L"1", Form::Pair, L"ColorDepth\\1"},
    {Home::Program, L"Name", L"1", Form::AnyText, L"Name\\1"},
    {Home::Program, L"ShowNames", L"1", Form::YesNo, L"ShowNames\\1"},
    {Home::Program, L"hasHotkey", L"1", Form::YesNo, L"hasHotkey\\1"},
    {Home::Program, L"Hotkey", L"1", Form::Pair, L"Hotkey\\1"},
    {Home::Program, L"hasMoveHotkey", L"1", Form::YesNo, L"hasMoveHotkey\\1"},
    {Home::Program, L"MoveHotkey", L"1", Form::Pair, L"MoveHotkey\\1"},
    {Home::Program, L"MultiLang", L"LangId", Form::Number, L"MultiLang\\LangId"},
    {Home::Program, L"MultiLang", L"LangName", Form::AnyText, L"MultiLang\\LangName"},
    {Home::Program, L"MultiLang", L"ShowDialog", Form::YesNo, L"MultiLang\\ShowDialog"},
    {Home::Passwords, L"HPD", L"1", Form::YesNo, L"HPD\\1"},
    {Home::Passwords, L"MPD", L"1", Form::AnyText, L"MPD\\1"},
    {Home::System, L"Control Panel\\Desktop", L"Wallpaper", Form::AnyText, L"Control Panel\\Desktop\\Wallpaper"},
    {Home::System, L"Control Panel\\Colors", L"Background", Form::Colour, L"Control Panel\\Colors\\Background"},
};
const StoredSetting kCount{Home::Program, L"Desktop", L"Count", Form::DesktopCount, L"Desktop\\Count"};
const StoredSetting kInstallationKey{Home::Program, L"", L"Key", Form::KeyName, L"Key"};

// A damaged content: a type and its bytes, or no value (and, below the program, no key).
struct Damage {
    const wchar_t* what;
    DWORD type;
    RegBytes data;
    bool missingKey = false;
};

RegBytes TextBytes(const std::wstring& text) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    return RegBytes(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
}

std::vector<Damage> Damages() {
    const DWORD number = 0xDEADBEEF;
    const BYTE* numberBytes = reinterpret_cast<const BYTE*>(&number);
    // Odd length, no terminating NUL, control characters and half a surrogate pair.
    const RegBytes junk{0x01, 0xD8, 0x00, 0x00, 0x07, 0x00, 0xFF, 0xFF, 0x1B, 0x00, 0x5C, 0x00, 0x41};
    return {
        {L"REG_DWORD", REG_DWORD, RegBytes(numberBytes, numberBytes + 4)},
        {L"REG_BINARY", REG_BINARY, {0x12, 0x34, 0x56, 0x78, 0x9A}},
        {L"empty text", REG_SZ, TextBytes(L"")},
        {L"0", REG_SZ, TextBytes(L"0")},
        {L"-1", REG_SZ, TextBytes(L"-1")},
        {L"5000", REG_SZ, TextBytes(L"5000")},
        {L"non-numeric text", REG_SZ, TextBytes(L"abc")},
        {L"100 kB of text", REG_SZ, TextBytes(std::wstring(50 * 1024, L'W'))},
        {L"binary junk", REG_SZ, junk},
        {L"missing key", REG_NONE, {}, true},
    };
}

// Whether the value's documented form can use the content (an absent or empty value is
// the default itself and needs no word).
bool Usable(const StoredSetting& setting, const Damage& damage) {
    if (damage.missingKey) return true;
    if (damage.type == REG_BINARY) return false;
    std::wstring text;
    if (damage.type == REG_DWORD)
        text = std::to_wstring(*reinterpret_cast<const DWORD*>(damage.data.data()));
    else if (damage.data.size() % 2 != 0 || damage.data.size() < 2 || damage.data[damage.data.size() - 2] != 0 ||
             damage.data.back() != 0)
        text = L"\x1B";  // text that is no text: nothing but AnyText takes it
    else
        text = reinterpret_cast<const wchar_t*>(damage.data.data());
    if (text.empty()) return true;
    const bool isNumber = text.find_first_not_of(L"-0123456789") == std::wstring::npos && text != L"-";
    switch (setting.form) {
    case Form::AnyText: return true;
    case Form::YesNo:
    case Form::Number: return isNumber;
    case Form::DesktopCount: return isNumber && text.size() < 6 && std::stol(text) >= 1 && std::stol(text) <= 1024;
    case Form::KeyName: return text.size() < 200 && text.find_first_of(L"\\\x1B") == std::wstring::npos;
    case Form::Pair:
    case Form::Colour: return false;
    }
    return false;
}

std::wstring HomePath(const EngineTestPlaces& places, Home home) {
    switch (home) {
    case Home::Program: return places.Locations().appKey;
    case Home::Passwords: return places.Locations().installationKeyParent + TheDesktopModel().installationKey;
    case Home::System: return L"";
    }
    return L"";
}

std::wstring KeyOf(const EngineTestPlaces& places, const StoredSetting& setting) {
    const std::wstring home = HomePath(places, setting.home);
    if (home.empty()) return setting.key;
    return *setting.key ? home + L"\\" + setting.key : home;
}

void Spoil(const EngineTestPlaces& places, const StoredSetting& setting, const Damage& damage) {
    const std::wstring key = KeyOf(places, setting);
    if (damage.missingKey) {
        // The system's keys hold other settings of the user: there only the value goes.
        if (setting.home == Home::System || !*setting.key)
            RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), setting.name);
        else
            RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()), RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
        return;
    }
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), setting.name, damage.type, damage.data.data(),
                    static_cast<DWORD>(damage.data.size()));
}

// The raw value as it stands now: type and bytes, or nothing.
std::optional<std::pair<DWORD, RegBytes>> RawValue(const std::wstring& key, const wchar_t* name) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    RegBytes data(size + 2);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    data.resize(size);
    return std::make_pair(type, data);
}

void WriteTree(const std::wstring& path, const RegistryTree& tree) {
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    for (const auto& [relative, values] : tree.keys) {
        const std::wstring key = relative.empty() ? path : path + L"\\" + relative;
        HKEY created = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr);
        for (const auto& [name, value] : values)
            RegSetValueExW(created, name.c_str(), 0, value.first, value.second.data(),
                           static_cast<DWORD>(value.second.size()));
        RegCloseKey(created);
    }
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text.substr(0, 200)) narrow.push_back(c < 128 && c >= 32 ? static_cast<char>(c) : '?');
    return narrow;
}

// The values in which two trees differ, one per line.
std::string Differences(const RegistryTree& before, const RegistryTree& after) {
    std::set<std::pair<std::wstring, std::wstring>> names;
    for (const RegistryTree* tree : {&before, &after})
        for (const auto& [key, values] : tree->keys) {
            names.insert({key, L""});
            for (const auto& [name, value] : values) names.insert({key, name});
        }
    const auto find = [](const RegistryTree& tree, const std::pair<std::wstring, std::wstring>& at)
        -> std::optional<std::pair<DWORD, RegBytes>> {
        auto key = tree.keys.find(at.first);
        if (key == tree.keys.end()) return std::nullopt;
        if (at.second.empty()) return std::make_pair(DWORD{0}, RegBytes{});
        auto value = key->second.find(at.second);
        if (value == key->second.end()) return std::nullopt;
        return value->second;
    };
    std::string text;
    for (const auto& at : names) {
        const auto was = find(before, at);
        const auto is = find(after, at);
        if (was == is) continue;
        text += "\n  " + Narrow(at.first) + "\\" + Narrow(at.second) + ": " +
                (was ? "type " + std::to_string(was->first) + ", " + std::to_string(was->second.size()) + " bytes"
                     : std::string("absent")) +
                " -> " +
                (is ? "type " + std::to_string(is->first) + ", " + std::to_string(is->second.size()) + " bytes"
                    : std::string("absent"));
    }
    return text;
}

// While it lives, answers every language dialog with English and OK and every password prompt with
// the password stored under passwordKey, as often as they come.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::wstring passwordKey) : passwordKey_(std::move(passwordKey)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 50, OnTimer);
    }
    ~DialogAnswerer() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

private:
    static BOOL CALLBACK Answer(HWND window, LPARAM) {
        if (!IsWindowVisible(window) || !current_) return TRUE;
        if (GetDlgItem(window, IDC_LOGIN_PASSWORD)) {
            std::optional<std::pair<DWORD, RegBytes>> stored = RawValue(current_->passwordKey_, L"1");
            std::wstring typed;
            if (stored && stored->first == REG_SZ && stored->second.size() >= 2) {
                stored->second.push_back(0);
                stored->second.push_back(0);
                typed = reinterpret_cast<const wchar_t*>(stored->second.data());
            }
            SetDlgItemTextW(window, IDC_LOGIN_PASSWORD, typed.c_str());
            ClickButton(window, IDOK);
        } else if (GetDlgItem(window, IDC_LANGUAGELIST)) {
            // English, as the profile had it.
            SendDlgItemMessageW(window, IDC_LANGUAGELIST, LB_SETCURSEL, 1, 0);
            ClickButton(window, IDOK);
        }
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(GetCurrentThreadId(), Answer, 0);
    }
    static inline DialogAnswerer* current_ = nullptr;
    std::wstring passwordKey_;
    UINT_PTR timer_ = 0;
};

// The user's part of a run, done where the program would wait for messages: a switch to
// desktop 2 and back, then the exit dialog's first choice.
struct UsersPart {
    bool exited = false;
    std::vector<std::wstring> menuEntries;

    void operator()(MainForm& form) {
        for (int i = 0; i <= form.Menu().HighestDesktopIndex(); ++i)
            if (form.Menu().HasDesktopEntry(i)) menuEntries.push_back(form.Menu().DesktopCaption(i));
        for (const TrayMenu::MoveTarget& target : form.Menu().MoveTargets()) menuEntries.push_back(target.caption);
        form.RequestSwitch(1);
        form.RequestSwitch(0);
        SendMessageW(form.Window(), WM_COMMAND, static_cast<WPARAM>(TrayItem::Exit), 0);
        HWND exitDialog = FindWindowW(nullptr, LanguageText(9).c_str());
        if (exitDialog) {
            SendDlgItemMessageW(exitDialog, IDC_EXIT_OPTIONS, CB_SETCURSEL, 0, 0);
            ClickButton(exitDialog, IDC_EXIT_COMMAND1);
        }
        exited = !form.IsLoaded();
    }
};

// Runs Plexor's composition root through its whole start with the user's part.
UsersPart RunPlexor() {
    UsersPart user;
    PlexorApp app(TheSystemShellNotifyIcon());
    app.Run([&](MainForm& form) { user(form); });
    return user;
}

// Ends the test program with the figures when a run does not come back (a hang).
class HangGuard {
public:
    explicit HangGuard(std::function<void()> onHang)
        : onHang_(std::move(onHang)), event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          thread_([this] {
              while (!stop_) {
                  // Far beyond the slowest run: only a run that never ends reaches it.
                  if (WaitForSingleObject(event_.Get(), 60000) == WAIT_TIMEOUT) {
                      onHang_();
                      ExitProcess(3);
                  }
              }
          }) {}
    ~HangGuard() {
        stop_ = true;
        SetEvent(event_.Get());
        thread_.join();
    }
    void Alive() { SetEvent(event_.Get()); }

private:
    std::function<void()> onHang_;
    KernelHandle event_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::wstring FiguresFile() {
    return ProgramFolder() + L"..\\test-figures\\damaged-settings.txt";
}

std::string FileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DamagedSettings, EveryValueWithEveryDamagedContentStartsSwitchesEndsAndLosesNothing) {
    EngineTestPlaces places;
    SystemBackgroundGuard background;
    MessageBoxRecorder boxes;
    DesktopModel& model = TheDesktopModel();
    const std::wstring key = L"{DAMAGEDSETTINGS}";
    const std::wstring passwords = places.Locations().installationKeyParent + key;

    // A user's profile: two desktops, the second named, with a hotkey and a password; no
    // language dialog at start.
    places.SetAppValue(L"", L"Key", key);
    places.SetAppValue(L"Desktop", L"Count", L"2");
    places.SetAppValue(L"Name", L"1", L"Zweiter");
    places.SetAppValue(L"ShowNames", L"1", L"1");
    places.SetAppValue(L"hasHotkey", L"1", L"1");
    places.SetAppValue(L"Hotkey", L"1", L"1,17");
    places.SetAppValue(L"MultiLang", L"LangId", L"1033");
    places.SetAppValue(L"MultiLang", L"ShowDialog", L"0");
    WriteUserValue(passwords + L"\\HPD", L"1", L"0");
    WriteUserValue(passwords + L"\\MPD", L"1", L"Geheim");
    // The user's things: a window on the main desktop, a file on it, one stored with desktop 2.
    WindowOwnerProcess owner({L"titled:Letter"});
    ASSERT_TRUE(owner.Started());
    const std::wstring deskFile = places.Desktop().Path() + L"Notes.txt";
    std::ofstream(std::filesystem::path(deskFile), std::ios::binary) << "on the main desktop";
    CreateDirectoryW(places.Locations().storeRoot.c_str(), nullptr);
    CreateDirectoryW(places.StoreFolder(1).c_str(), nullptr);
    const std::wstring storedFile = places.StoreFolder(1) + L"Plan.txt";
    std::ofstream(std::filesystem::path(storedFile), std::ios::binary) << "on desktop 2";

    int values = 0;
    int tried = 0;
    int crashes = 0;
    int hangs = 0;
    int silentChanges = 0;
    const auto figures = [&] {
        std::ostringstream line;
        line << "values: " << values << ", damaged contents tried: " << tried << ", crashes: " << crashes
             << ", hangs: " << hangs << ", silent changes: " << silentChanges;
        return line.str();
    };
    const auto writeFigures = [&] {
        CreateDirectoryW((ProgramFolder() + L"..\\test-figures").c_str(), nullptr);
        std::ofstream(std::filesystem::path(FiguresFile())) << figures() << "\n";
    };
    HangGuard guard([&] {
        ++hangs;
        writeFigures();
        std::printf("%s\n", figures().c_str());
    });

    // One clean run makes the values every switch writes; each trial starts from its end.
    model = DesktopModel();
    ASSERT_TRUE(RunPlexor().exited) << "a clean profile ends through the exit dialog";
    guard.Alive();
    for (const MessageBoxRequest& box : boxes.Shown())
        ASSERT_NE(box.text.rfind(L"Error ", 0), 0u) << "a clean profile runs without a failure: " << Narrow(box.text);
    const RegistryTree programBefore = ReadRegistryTree(HKEY_CURRENT_USER, places.Locations().appKey);
    const RegistryTree passwordsBefore = ReadRegistryTree(HKEY_CURRENT_USER, passwords);
    const auto systemBefore = std::make_pair(RawValue(L"Control Panel\\Desktop", L"Wallpaper"),
                                             RawValue(L"Control Panel\\Colors", L"Background"));

    struct Round {
        std::vector<const StoredSetting*> settings;
    };
    std::vector<Round> rounds{{}, {{&kCount}}, {{&kInstallationKey}}};
    for (const StoredSetting& setting : kTogether) rounds[0].settings.push_back(&setting);
    values = static_cast<int>(std::size(kTogether)) + 2;

    for (const Round& round : rounds) {
        for (const Damage& damage : Damages()) {
            WriteTree(places.Locations().appKey, programBefore);
            WriteTree(passwords, passwordsBefore);
            model.installationKey = key;
            for (const StoredSetting* setting : round.settings) Spoil(places, *setting, damage);
            // What each damaged value holds before the run.
            std::vector<std::optional<std::pair<DWORD, RegBytes>>> damaged;
            for (const StoredSetting* setting : round.settings)
                damaged.push_back(RawValue(KeyOf(places, *setting), setting->name));
            boxes.Clear();
            tried += static_cast<int>(round.settings.size());

            // The language dialog (shown when its setting says so) is answered with OK, a
            // password prompt with the stored password.
            DialogAnswerer answer(passwords + L"\\MPD");
            model = DesktopModel();
            const UsersPart run = RunPlexor();
            guard.Alive();

            const std::string trial = Narrow(damage.what) + " in " +
                                      (round.settings.size() == 1 ? Narrow(round.settings[0]->shownAs)
                                                                  : std::string("every value"));
            // A failure report is the program's crash: a procedure that gave up.
            std::vector<std::wstring> notices;
            for (const MessageBoxRequest& box : boxes.Shown()) {
                if (box.text.rfind(L"Error ", 0) == 0) {
                    ++crashes;
                    ADD_FAILURE() << trial << ": " << Narrow(box.text);
                } else {
                    notices.push_back(box.text);
                }
            }
            if (!run.exited) {
                ++crashes;
                ADD_FAILURE() << trial << ": the exit dialog did not end the program";
            }
            // Nothing of the user's is lost: the window is back, both files are where
            // they were with their bytes.
            if (!IsShown(owner.Window(1))) {
                ++silentChanges;
                ADD_FAILURE() << trial << ": the user's window is not shown";
            }
            if (FileBytes(deskFile) != "on the main desktop" || FileBytes(storedFile) != "on desktop 2") {
                ++silentChanges;
                ADD_FAILURE() << trial << ": a desktop file is not where it was";
            }
            // Every value not damaged is as it was; a damaged one the program could not use
            // is named once in its message, and one it could use is not named.
            RegistryTree programAfter = ReadRegistryTree(HKEY_CURRENT_USER, places.Locations().appKey);
            RegistryTree passwordsAfter = ReadRegistryTree(HKEY_CURRENT_USER, passwords);
            RegistryTree programExpected = programBefore;
            RegistryTree passwordsExpected = passwordsBefore;
            for (size_t i = 0; i < round.settings.size(); ++i) {
                const StoredSetting& setting = *round.settings[i];
                if (setting.home == Home::System) {
                    // The system rewrites its wallpaper value whenever a wallpaper is set,
                    // as every switch does; the colour is the user's alone.
                    if (setting.form == Form::Colour && RawValue(setting.key, setting.name) != damaged[i]) {
                        ++silentChanges;
                        ADD_FAILURE() << trial << ": " << Narrow(setting.shownAs) << " was changed";
                    }
                    continue;
                }
                RegistryTree& after = setting.home == Home::Program ? programAfter : passwordsAfter;
                RegistryTree& expected = setting.home == Home::Program ? programExpected : passwordsExpected;
                const std::wstring folded = FoldedName(setting.key);
                const std::wstring name = FoldedName(setting.name);
                const auto now = RawValue(KeyOf(places, setting), setting.name);
                const bool noticed = std::count_if(notices.begin(), notices.end(), [&](const std::wstring& text) {
                                         std::wistringstream lines(text);
                                         for (std::wstring line; std::getline(lines, line);) {
                                             if (!line.empty() && line.back() == L'\r') line.pop_back();
                                             if (line == setting.shownAs) return true;
                                         }
                                         return false;
                                     }) == 1;
                const bool usable = Usable(setting, damage);
                if (!usable && !noticed) {
                    ++silentChanges;
                    ADD_FAILURE() << trial << ": " << Narrow(setting.shownAs)
                                  << " was replaced by its default without a word";
                } else if (usable && noticed) {
                    ADD_FAILURE() << trial << ": " << Narrow(setting.shownAs) << " was usable but named as damaged";
                }
                // A value may change where the program documents a write: a missing or
                // empty one made on a fresh profile, a password upgraded at its prompt,
                // the language choice written after its dialog was shown, one that could
                // not be used and was named, or the display mode and wallpaper in force,
                // stored anew as text when the desktop is left.
                const bool defaultBefore = !damaged[i] || (damaged[i]->first == REG_SZ && damaged[i]->second.size() <= 2);
                if (now != damaged[i] && !defaultBefore && setting.key != std::wstring(L"MultiLang") &&
                    // A password typed at the prompt is stored again as its hash.
                    !(setting.key == std::wstring(L"MPD") && now && now->first == REG_SZ) &&
                    !(now && now->first == REG_SZ && !usable && noticed) &&
                    !(now && now->first == REG_SZ &&
                      (setting.key == std::wstring(L"Resolution") || setting.key == std::wstring(L"ColorDepth") ||
                       setting.key == std::wstring(L"Wallpaper")))) {
                    ++silentChanges;
                    ADD_FAILURE() << trial << ": " << Narrow(setting.shownAs) << " was changed";
                }
                // The damaged value (and a key it took away) is left out of the comparison.
                for (RegistryTree* tree : {&after, &expected}) {
                    if (tree->keys.count(folded)) tree->keys[folded].erase(name);
                    if (tree->keys.count(folded) && tree->keys[folded].empty()) tree->keys.erase(folded);
                    if (damage.missingKey) tree->keys.erase(folded);
                }
            }
            // Writing the language choice after its dialog was shown is what the dialog does;
            // leaving a desktop stores the system's wallpaper and colour in force, which a
            // round that damages them changes.
            const bool systemDamaged = std::any_of(round.settings.begin(), round.settings.end(),
                                                   [](const StoredSetting* s) { return s->home == Home::System; });
            for (RegistryTree* tree : {&programAfter, &programExpected}) {
                tree->keys.erase(L"MULTILANG");
                if (systemDamaged) {
                    tree->keys.erase(L"BACKCOLOR");
                    if (tree->keys.count(L"WALLPAPER")) tree->keys[L"WALLPAPER"].erase(L"0");
                }
            }
            if (programAfter != programExpected || passwordsAfter != passwordsExpected) {
                ++silentChanges;
                ADD_FAILURE() << trial << ": other values changed:" << Differences(programExpected, programAfter)
                              << Differences(passwordsExpected, passwordsAfter);
            }
            // A name is never shown at a length nobody can read.
            for (const std::wstring& entry : run.menuEntries)
                EXPECT_LE(entry.size(), 100u) << trial << ": a menu entry of " << entry.size() << " characters";
            if (round.settings.size() == 1 && round.settings[0] == &kCount && !Usable(kCount, damage)) {
                EXPECT_EQ(model.desktopCount, 1) << trial << ": not the default count";
            }
            // Back to the user's system settings for the next trial.
            if (systemBefore.first)
                RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"Wallpaper", systemBefore.first->first,
                                systemBefore.first->second.data(), static_cast<DWORD>(systemBefore.first->second.size()));
            if (systemBefore.second)
                RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", systemBefore.second->first,
                                systemBefore.second->second.data(),
                                static_cast<DWORD>(systemBefore.second->second.size()));
        }
    }
    writeFigures();
    std::printf("%s\n", figures().c_str());
    EXPECT_EQ(crashes, 0);
    EXPECT_EQ(hangs, 0);
    EXPECT_EQ(silentChanges, 0);
    model = DesktopModel();
}

// The tray menu's entry of a desktop whose name settings are damaged: a name at a length
// nobody can read is cut with "...", and a show-names flag that is no yes or no shows the
// number, as when names are off.
TEST(DamagedSettings, TheTrayMenuShowsADesktopNameAtAReadableLength) {
    struct NameCase {
        std::wstring showNames;
        std::wstring name;
        std::wstring shown;
    };
    const NameCase cases[] = {
        {L"1", std::wstring(50 * 1024, L'W'), std::wstring(61, L'W') + L"..."},
        {L"1", std::wstring(64, L'N'), std::wstring(64, L'N')},
        {L"abc", L"Zweiter", L"2"},
    };
    for (const NameCase& c : cases) {
        EngineTestPlaces places;
        SystemBackgroundGuard background;
        MessageBoxRecorder boxes;
        places.SetAppValue(L"", L"Key", L"{DAMAGEDNAMES}");
        places.SetAppValue(L"Desktop", L"Count", L"2");
        places.SetAppValue(L"MultiLang", L"LangId", L"1033");
        places.SetAppValue(L"MultiLang", L"ShowDialog", L"0");
        places.SetAppValue(L"ShowNames", L"1", c.showNames);
        places.SetAppValue(L"Name", L"1", c.name);
        const UsersPart run = RunPlexor();
        ASSERT_FALSE(run.menuEntries.empty());
        for (const MessageBoxRequest& box : boxes.Shown()) EXPECT_NE(box.text.rfind(L"Error ", 0), 0u) << Narrow(box.text);
        EXPECT_EQ(run.menuEntries[1], LanguageText(83) + c.shown) << Narrow(c.showNames);
        TheDesktopModel() = DesktopModel();
    }
}

}  // namespace
