/*
 * Builds the start-up balloon's title and its text from the language table: the intro text, then
 * the name of each refused slot, joined by commas in the order given.
 */
#include "RefusedHotkeysText.h"

#include "LanguageStrings.h"

namespace {

constexpr int kDesktopText = 95;        // "Desktop "
constexpr int kTitleText = 104;         // "Hotkeys belegt"
constexpr int kIntroText = 105;         // "Ein anderes Programm hält diese Hotkeys: "
constexpr int kMoveText = 106;          // "Fenster nach Desktop "
constexpr int kPinText = 107;           // "Fenster anheften"
constexpr int kNextText = 200;          // "Nächster Desktop"
constexpr int kPreviousText = 201;      // "Vorheriger Desktop"

std::wstring NameOf(const HotkeySlot& slot) {
    // Slots count desktops from 0 and the text counts from 1, so a slot for desktop 2 reads as
    // desktop 3. Pin, Next and Previous carry no number.
    const std::wstring shown = std::to_wstring(slot.desktop + 1);
    switch (slot.kind) {
    case HotkeyKind::Switch: return LanguageText(kDesktopText) + shown;
    case HotkeyKind::Move: return LanguageText(kMoveText) + shown;
    case HotkeyKind::Pin: return LanguageText(kPinText);
    case HotkeyKind::Next: return LanguageText(kNextText);
    case HotkeyKind::Previous: return LanguageText(kPreviousText);
    }
    return {};
}

}  // namespace

std::wstring RefusedHotkeysTitle() { return LanguageText(kTitleText); }

std::wstring RefusedHotkeysText(const std::vector<HotkeySlot>& refused) {
    std::wstring text = LanguageText(kIntroText);
    // A comma goes before every name but the first; an empty list leaves the intro text alone.
    for (size_t i = 0; i < refused.size(); ++i) text += (i ? L", " : L"") + NameOf(refused[i]);
    return text;
}
