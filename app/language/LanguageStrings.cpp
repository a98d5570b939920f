/*
 * Keeps one process-wide string source and current language id in a function-local static. The
 * source is bound to the executable's own module on first use, and texts are looked up by number
 * under the current id taken as a LANGID. SetLanguage accepts only ids listed by
 * SupportedLanguages and replaces any other with the fallback.
 */
#include "LanguageStrings.h"

#include "LanguageRuntime.h"

#include <algorithm>
#include <windows.h>

namespace {

struct LanguageState {
    langruntime::StringSource strings;
    long current = 0;
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

}  // namespace

void InitLanguageRuntime() {
    // Binding happens once; every later call, including the one inside each LanguageText, returns
    // here.
    if (State().strings.IsBound()) return;
    State().strings.Bind(GetModuleHandleW(nullptr));
}

std::wstring LanguageText(int number) {
    InitLanguageRuntime();
    // current is 0 until SetLanguage runs, so texts asked for earlier are looked up under LANGID
    // 0.
    return State().strings.Text(number, static_cast<LANGID>(State().current));
}

std::wstring LanguageName(long id) {
    switch (id) {
    case Language::EnglishUs: return L"Englisch (USA)";
    case Language::GermanAustria: return L"Deutsch (\x00D6sterreich)";
    default: return L"Invalid Language Index";
    }
}

std::vector<long> SupportedLanguages() { return {Language::GermanAustria, Language::EnglishUs}; }

long OfferedLanguageFor(unsigned short windowsLanguage) {
    return PRIMARYLANGID(windowsLanguage) == LANG_GERMAN ? Language::GermanAustria : Language::EnglishUs;
}

void SetLanguage(long id) {
    const std::vector<long> supported = SupportedLanguages();
    bool known = std::find(supported.begin(), supported.end(), id) != supported.end();
    State().current = known ? id : Language::Fallback;
}

long CurrentLanguage() { return State().current; }
