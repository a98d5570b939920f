/*
 * Drives DesktopHotkeys against the real system hotkey registry. Each desktop's stored
 * "modifier,key" setting becomes a registered combination under a global atom named "V" plus the
 * desktop number. WM_HOTKEY messages on the hooked window become switch, move or pin requests,
 * which the fixture's callbacks record. Release, rebuild and destruction must give back both the
 * combinations and the atoms; settings are written through EngineTestPlaces, and the desktop count
 * lives in the shared model.
 */
#include "AppError.h"
#include "DesktopModel.h"
#include "EngineTestPlaces.h"
#include "HotkeyTestWindow.h"
#include "Hotkeys.h"
#include "MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The identifier the probe window registers under; a successful probe unregisters it at once.
constexpr int kProbeId = 0x7123;

// True when the system refuses the combination to another window: someone holds it.
bool CombinationTaken(UINT modifiers, UINT virtualKey) {
    HotkeyTestWindow other;
    if (!RegisterHotKey(other.Handle(), kProbeId, modifiers, virtualKey)) return true;
    UnregisterHotKey(other.Handle(), kProbeId);
    return false;
}

// A desktop's identifier is the global atom for "V" followed by its number, so desktop 2 looks up
// "V2"; GlobalFindAtomW gives 0 once the atom is deleted.
bool AtomExists(int desktop) { return GlobalFindAtomW((L"V" + std::to_wstring(desktop)).c_str()) != 0; }

class Hotkeys : public testing::Test {
protected:
    void SetUp() override {
        model.desktopCount = 3;
        model.currentDesktop = 0;
    }
    // The model is the program-wide object from TheDesktopModel, so the count is set back to 1 and
    // not left at three for later tests.
    void TearDown() override { model.desktopCount = 1; }

    // A desktop's hotkey is read from two values keyed by its number: the hasHotkey flag, "1"
    // unless given, and the stored positions.
    void GiveHotkey(int desktop, const std::wstring& stored, const std::wstring& has = L"1") {
        places.SetAppValue(L"hasHotkey", std::to_wstring(desktop), has);
        places.SetAppValue(L"Hotkey", std::to_wstring(desktop), stored);
    }
    // As the menu rebuild does it: every hotkey released before any is registered again.
    void Rebuild(DesktopHotkeys& hotkeys) {
        for (int desktop = 0; desktop < kDesktopLimit; ++desktop) hotkeys.ReleaseDesktopHotkey(main.Handle(), desktop);
        for (int desktop = 0; desktop < model.desktopCount; ++desktop)
            hotkeys.RegisterDesktopHotkey(main.Handle(), desktop);
        hotkeys.HookHotkeyMessages(main.Handle());
    }

    EngineTestPlaces places;
    DesktopModel& model = TheDesktopModel();
    HotkeyTestWindow main;
    std::vector<int16_t> switchRequests;
    std::vector<int16_t> moveRequests;
    int pinRequests = 0;
    std::vector<int> neighbourRequests;
    // Each callback only records its argument, so a test can check which request a WM_HOTKEY
    // produced and for which desktop or step.
    DesktopHotkeys hotkeys{{.switchTo = [this](int16_t desktop) { switchRequests.push_back(desktop); },
                            .moveWindowInFrontTo = [this](int16_t desktop) { moveRequests.push_back(desktop); },
                            .togglePinOfWindowInFront = [this] { ++pinRequests; },
                            .switchToNeighbour = [this](int step) { neighbourRequests.push_back(step); }}};
};

// "3,50" is modifier 3, WIN, with key 50, F12, so WIN+F12 must be taken after the rebuild and free
// after the release.
TEST_F(Hotkeys, PositionsBecomeTheSystemCombination) {
    struct Case {
        std::wstring stored;
        UINT modifiers, virtualKey;
    } cases[] = {
        {L"0,16", MOD_ALT, 'A'},
        {L"3,50", MOD_WIN, VK_F12},
        {L"1,21", MOD_CONTROL, 'F'},
    };
    for (const Case& c : cases) {
        GiveHotkey(1, c.stored);
        Rebuild(hotkeys);
        const ATOM id = hotkeys.HotkeyId(1);
        EXPECT_NE(id, 0) << c.stored;
        EXPECT_EQ(id, GlobalFindAtomW(L"V1")) << "the identifier is the global atom \"V1\"";
        EXPECT_TRUE(CombinationTaken(c.modifiers, c.virtualKey)) << c.stored;
        hotkeys.ReleaseDesktopHotkey(main.Handle(), 1);
        EXPECT_FALSE(CombinationTaken(c.modifiers, c.virtualKey)) << c.stored << " after the release";
    }
}

// Desktop 1's key position 51 lies outside the table. It still gets its atom, yet unregistering
// under that atom fails because nothing was registered, while desktops 0 and 2 hold their
// combinations.
TEST_F(Hotkeys, AKeyOutsideTheTableRegistersNothingWhileOthersKeepTheirs) {
    GiveHotkey(0, L"0,16");  // ALT+A
    GiveHotkey(1, L"0,51");
    GiveHotkey(2, L"1,17");  // CTRL+B
    Rebuild(hotkeys);

    EXPECT_TRUE(CombinationTaken(MOD_ALT, 'A'));
    EXPECT_TRUE(CombinationTaken(MOD_CONTROL, 'B'));
    const ATOM kept = hotkeys.HotkeyId(1);
    ASSERT_NE(kept, 0) << "the desktop keeps its atom";
    EXPECT_FALSE(UnregisterHotKey(main.Handle(), kept)) << "but nothing is registered under it";
}

TEST_F(Hotkeys, MalformedSettingsLeaveTheDesktopWithoutAHotkey) {
    // Covers empty, one-part, non-numeric, wrong-separator, out-of-range and negative settings.
    // ALT+A staying free shows that no setting was read as "0,16".
    for (const wchar_t* stored : {L"", L"16", L"x,16", L"0;16", L"51,16", L"-1,16", L"0,-1"}) {
        GiveHotkey(1, stored);
        Rebuild(hotkeys);
        ATOM id = hotkeys.HotkeyId(1);
        if (id != 0) {
            EXPECT_FALSE(UnregisterHotKey(main.Handle(), id)) << stored;
        }
        EXPECT_FALSE(CombinationTaken(MOD_ALT, 'A')) << stored;
    }
}

// Modifier positions from 4 up carry flag 0, so registering them would claim the bare key. The
// bare key is checked free both before and after the rebuild.
TEST_F(Hotkeys, AModifierPositionBeyondTheFourNamedOnesNeverTakesTheBareKey) {
    struct Case {
        const wchar_t* stored;
        UINT bareKey;
    } cases[] = {
        {L"4,1", VK_RETURN},
        {L"5,0", VK_TAB},
        {L"50,16", 'A'},
        {L"17,50", VK_F12},
    };
    for (const Case& c : cases) {
        std::string stored(c.stored, c.stored + wcslen(c.stored));
        ASSERT_FALSE(CombinationTaken(0, c.bareKey)) << stored << ": the bare key is free before";
        GiveHotkey(1, c.stored);
        Rebuild(hotkeys);
        EXPECT_FALSE(CombinationTaken(0, c.bareKey)) << stored << ": the bare key stays with every program";
        const ATOM id = hotkeys.HotkeyId(1);
        if (id != 0) {
            EXPECT_FALSE(UnregisterHotKey(main.Handle(), id)) << stored << ": nothing is registered";
        }
    }
}

// Switching the flag off and rebuilding must drop the identifier, delete the atom and free CTRL+B.
// The later WM_HOTKEY uses a freshly added "V2" atom, which is deleted again so the test leaves no
// atom behind.
TEST_F(Hotkeys, TurningHasHotkeyOffReleasesTheHotkeyAndItsAtom) {
    GiveHotkey(2, L"1,17");
    Rebuild(hotkeys);
    ASSERT_TRUE(CombinationTaken(MOD_CONTROL, 'B'));
    ASSERT_TRUE(AtomExists(2));

    places.SetAppValue(L"hasHotkey", L"2", L"0");
    Rebuild(hotkeys);
    EXPECT_EQ(hotkeys.HotkeyId(2), 0);
    EXPECT_FALSE(AtomExists(2));
    EXPECT_FALSE(CombinationTaken(MOD_CONTROL, 'B'));

    // Its former identifier no longer switches anywhere.
    SendMessageW(main.Handle(), WM_HOTKEY, GlobalAddAtomW(L"V2"), 0);
    GlobalDeleteAtom(GlobalFindAtomW(L"V2"));
    EXPECT_TRUE(switchRequests.empty());
}

// A second registration of the same desktop must not add a second reference to the atom, because
// one release has to be enough to delete it.
TEST_F(Hotkeys, RegisteringTwiceKeepsOneAtomReference) {
    GiveHotkey(1, L"0,16");
    hotkeys.RegisterDesktopHotkey(main.Handle(), 1);
    hotkeys.RegisterDesktopHotkey(main.Handle(), 1);
    hotkeys.ReleaseDesktopHotkey(main.Handle(), 1);
    EXPECT_FALSE(AtomExists(1));
    EXPECT_FALSE(CombinationTaken(MOD_ALT, 'A'));
}

// HotkeysSeen counts the messages that reached the window's earlier procedure, showing it still
// runs after the dispatch.
TEST_F(Hotkeys, WmHotkeyRunsTheSwitchRequestOfItsDesktopThenThePreviousProcedure) {
    GiveHotkey(0, L"0,16");
    GiveHotkey(2, L"1,17");
    Rebuild(hotkeys);

    SendMessageW(main.Handle(), WM_HOTKEY, hotkeys.HotkeyId(2), MAKELPARAM(MOD_CONTROL, 'B'));
    EXPECT_EQ(switchRequests, std::vector<int16_t>{2});
    EXPECT_EQ(main.HotkeysSeen(), 1) << "the window's own procedure sees the message after the dispatch";

    // Identifier 0 belongs to no desktop, even though desktop 1 has none.
    SendMessageW(main.Handle(), WM_HOTKEY, 0, 0);
    EXPECT_EQ(switchRequests, std::vector<int16_t>{2});
    EXPECT_EQ(main.HotkeysSeen(), 2);
}

TEST_F(Hotkeys, OnlyExistingDesktopsAreDispatched) {
    GiveHotkey(2, L"1,17");
    Rebuild(hotkeys);
    // Desktop 2's identifier is still registered after the count drops to 2, yet the dispatch
    // ignores it because 2 is no longer below the count; the earlier procedure still sees the
    // message.
    model.desktopCount = 2;  // desktop 2 removed, its hotkey not yet rebuilt
    SendMessageW(main.Handle(), WM_HOTKEY, hotkeys.HotkeyId(2), 0);
    EXPECT_TRUE(switchRequests.empty());
    EXPECT_EQ(main.HotkeysSeen(), 1);
}

// Move settings use more modifier positions than switch settings. "5,9" is CTRL+SHIFT with key 9,
// the digit 3; 4, 6 and 7 give ALT+SHIFT, WIN+SHIFT and CTRL+ALT, 0 gives plain ALT, and 8 gives
// nothing. The move hotkey registers only when hasMoveHotkey is "1", under the identifier
// kFirstMoveHotkeyId plus the desktop.
TEST_F(Hotkeys, AMoveHotkeySendsTheWindowInFrontThereOnlyWhereTheUserChoseOne) {
    struct Case {
        const wchar_t* has;  // nullptr: no value
        std::wstring stored;
        UINT modifiers, virtualKey;
        bool registered;
    } cases[] = {
        {nullptr, L"5,9", MOD_CONTROL | MOD_SHIFT, '3', false},
        {L"0", L"5,9", MOD_CONTROL | MOD_SHIFT, '3', false},
        {L"1", L"5,9", MOD_CONTROL | MOD_SHIFT, '3', true},
        {L"1", L"4,31", MOD_ALT | MOD_SHIFT, 'P', true},
        {L"1", L"6,50", MOD_WIN | MOD_SHIFT, VK_F12, true},
        {L"1", L"7,16", MOD_CONTROL | MOD_ALT, 'A', true},
        {L"1", L"0,16", MOD_ALT, 'A', true},
        {L"1", L"8,16", MOD_ALT, 'A', false},
        {L"1", L"x", MOD_ALT, 'A', false},
    };
    GiveHotkey(2, L"1,8");  // the desktop's own hotkey, CTRL+2, has no twin
    for (const Case& c : cases) {
        const std::string what = std::string(c.stored.begin(), c.stored.end()) + (c.has ? "" : " (no flag)");
        if (c.has) places.SetAppValue(L"hasMoveHotkey", L"2", c.has);
        places.SetAppValue(L"MoveHotkey", L"2", c.stored);
        Rebuild(hotkeys);
        EXPECT_EQ(hotkeys.HasMoveHotkey(2), c.registered) << what;
        EXPECT_EQ(CombinationTaken(c.modifiers, c.virtualKey), c.registered) << what;
        EXPECT_FALSE(CombinationTaken(MOD_CONTROL | MOD_SHIFT, '2')) << what << ": no SHIFT twin of CTRL+2";
        switchRequests.clear();
        moveRequests.clear();
        SendMessageW(main.Handle(), WM_HOTKEY, kFirstMoveHotkeyId + 2, 0);
        EXPECT_EQ(moveRequests, c.registered ? std::vector<int16_t>{2} : std::vector<int16_t>{}) << what;
        EXPECT_TRUE(switchRequests.empty()) << what << ": no switch";
        hotkeys.ReleaseDesktopHotkey(main.Handle(), 2);
        EXPECT_FALSE(hotkeys.HasMoveHotkey(2));
        EXPECT_FALSE(CombinationTaken(c.modifiers, c.virtualKey)) << what << " after the release";
    }
}

// Desktop 1 has no switch hotkey, so HotkeyId stays 0, yet its move hotkey registers on its own,
// and the release frees CTRL+SHIFT+3.
TEST_F(Hotkeys, AMoveHotkeyNeedsNoSwitchHotkeyOfItsDesktop) {
    places.SetAppValue(L"hasMoveHotkey", L"1", L"1");
    places.SetAppValue(L"MoveHotkey", L"1", L"5,9");
    Rebuild(hotkeys);
    EXPECT_EQ(hotkeys.HotkeyId(1), 0);
    EXPECT_TRUE(hotkeys.HasMoveHotkey(1));
    hotkeys.ReleaseDesktopHotkey(main.Handle(), 1);
    EXPECT_FALSE(CombinationTaken(MOD_CONTROL | MOD_SHIFT, '3'));
}

// The pin hotkey comes from the single PinHotkey value, with no flag. Absent, empty, out-of-range
// or malformed settings register nothing, and then kPinHotkeyId produces no request.
TEST_F(Hotkeys, ThePinHotkeyIsOnlyTheOneTheSettingsName) {
    struct Case {
        const wchar_t* stored;  // nullptr: no value
        UINT modifiers, virtualKey;
        bool registered;
    } cases[] = {
        {nullptr, MOD_ALT | MOD_SHIFT, 'P', false},
        {L"", MOD_ALT | MOD_SHIFT, 'P', false},
        {L"4,31", MOD_ALT | MOD_SHIFT, 'P', true},
        {L"3,30", MOD_WIN, 'O', true},
        {L"1,51", MOD_ALT | MOD_SHIFT, 'P', false},
        {L"x", MOD_ALT | MOD_SHIFT, 'P', false},
    };
    for (const Case& c : cases) {
        const std::string stored = c.stored ? std::string(c.stored, c.stored + wcslen(c.stored)) : "(none)";
        if (c.stored) places.SetAppValue(L"", L"PinHotkey", c.stored);
        hotkeys.RegisterPinHotkey(main.Handle());
        hotkeys.HookHotkeyMessages(main.Handle());
        EXPECT_EQ(hotkeys.HasPinHotkey(), c.registered) << stored;
        EXPECT_EQ(CombinationTaken(c.modifiers, c.virtualKey), c.registered) << stored;
        pinRequests = 0;
        SendMessageW(main.Handle(), WM_HOTKEY, kPinHotkeyId, 0);
        EXPECT_EQ(pinRequests, c.registered ? 1 : 0) << stored;
        hotkeys.ReleasePinHotkey(main.Handle());
        EXPECT_FALSE(CombinationTaken(c.modifiers, c.virtualKey)) << stored << " after the release";
    }
}

// An exception thrown by a callback during WM_HOTKEY becomes one box. The box gives the error's
// number and description with a fixed procedure and form name.
TEST_F(Hotkeys, AFailingSwitchRequestIsReportedForTheMainForm) {
    MessageBoxRecorder boxes;
    DesktopHotkeys failing({.switchTo = [](int16_t) { throw AppError(5, L"Plexor", L"Invalid procedure call"); },
                            .moveWindowInFrontTo = [](int16_t) {},
                            .togglePinOfWindowInFront = [] {},
                            .switchToNeighbour = [](int) {}});
    GiveHotkey(1, L"0,16");
    failing.RegisterDesktopHotkey(main.Handle(), 1);
    failing.HookHotkeyMessages(main.Handle());
    SendMessageW(main.Handle(), WM_HOTKEY, failing.HotkeyId(1), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              L"Error 5 (Invalid procedure call) in procedure Msghook_Message of Formular frmSettings");
}

// Destroying the object at the end of the block must delete all three atoms and free every
// combination it held. That includes desktop 1's atom, whose key lies outside the table.
TEST_F(Hotkeys, UnloadingReleasesEveryHotkeyAndAtom) {
    {
        DesktopHotkeys owned({.switchTo = [](int16_t) {}, .moveWindowInFrontTo = [](int16_t) {},
                              .togglePinOfWindowInFront = [] {},
                            .switchToNeighbour = [](int) {}});
        GiveHotkey(0, L"0,16");
        GiveHotkey(1, L"0,51");
        GiveHotkey(2, L"3,50");
        for (int desktop = 0; desktop < 3; ++desktop) owned.RegisterDesktopHotkey(main.Handle(), desktop);
        ASSERT_TRUE(AtomExists(0) && AtomExists(1) && AtomExists(2));
        ASSERT_TRUE(CombinationTaken(MOD_ALT, 'A'));
    }
    for (int desktop = 0; desktop < 3; ++desktop) EXPECT_FALSE(AtomExists(desktop)) << desktop;
    EXPECT_FALSE(CombinationTaken(MOD_ALT, 'A'));
    EXPECT_FALSE(CombinationTaken(MOD_WIN, VK_F12));
}

}  // namespace
