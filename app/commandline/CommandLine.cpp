/*
 * Turns the argument text after the program name into a ParsedCommandLine. Words splits the text,
 * and the first word must be a verb after "/" or "-", matched against kVerbs in any letter case.
 * Verbs marked takesDesktop need exactly one more word, a desktop number, and the other verbs take
 * none. An extra, missing or unreadable word makes the result Invalid, carrying that word (empty
 * for a missing one), while no words at all means starting the program.
 */
#include "CommandLine.h"

#include <cwctype>
#include <vector>

namespace {

// Splits on spaces and tabs outside double quotes; quotes only toggle the quoted state and are
// dropped, so "a b"c gives the one word a bc, and a lone "" adds nothing. A null pointer is read
// as empty text.
std::vector<std::wstring> Words(const wchar_t* arguments) {
    std::vector<std::wstring> words;
    std::wstring word;
    bool quoted = false;
    for (const wchar_t* c = arguments ? arguments : L""; *c; ++c) {
        if (*c == L'"') {
            quoted = !quoted;
        } else if (!quoted && (*c == L' ' || *c == L'\t')) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::wstring LowerCase(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
    return text;
}

struct VerbName {
    const wchar_t* name;
    CommandVerb verb;
    bool takesDesktop;
};

constexpr VerbName kVerbs[] = {
    {L"switch", CommandVerb::Switch, true}, {L"next", CommandVerb::Next, false},
    {L"prev", CommandVerb::Previous, false}, {L"move", CommandVerb::Move, true},
    {L"pin", CommandVerb::Pin, false},      {L"exit", CommandVerb::Exit, false},
};

// 1 … kHighestShownDesktop written in decimal digits only; 0 for anything else.
int ShownDesktopOf(const std::wstring& text) {
    // More than four characters is refused before any multiplying, so number cannot overflow;
    // "0012" gives 12, while "0" gives 0 and so counts as unreadable.
    if (text.empty() || text.size() > 4) return 0;
    int number = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return 0;
        number = number * 10 + (c - L'0');
    }
    return number >= 1 && number <= kHighestShownDesktop ? number : 0;
}

ParsedCommandLine Invalid(std::wstring argument) {
    ParsedCommandLine parsed;
    parsed.kind = ParsedCommandLine::Kind::Invalid;
    parsed.badArgument = std::move(argument);
    return parsed;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const wchar_t* arguments) {
    const std::vector<std::wstring> words = Words(arguments);
    if (words.empty()) return {};
    const std::wstring& first = words[0];
    // A first word of just "/" or "-", or one starting with any other character, is itself the bad
    // argument.
    if (first.size() < 2 || (first[0] != L'/' && first[0] != L'-')) return Invalid(first);
    const std::wstring name = LowerCase(first.substr(1));
    for (const VerbName& verb : kVerbs) {
        if (name != verb.name) continue;
        ParsedCommandLine parsed;
        parsed.kind = ParsedCommandLine::Kind::Command;
        parsed.verb = verb.verb;
        if (!verb.takesDesktop) {
            if (words.size() > 1) return Invalid(words[1]);
            return parsed;
        }
        // For example "/switch" alone reports an empty bad argument, "/switch 2 3" reports "3",
        // and "/switch x" reports "x".
        if (words.size() < 2) return Invalid({});
        if (words.size() > 2) return Invalid(words[2]);
        parsed.shownDesktop = ShownDesktopOf(words[1]);
        if (parsed.shownDesktop == 0) return Invalid(words[1]);
        return parsed;
    }
    return Invalid(first);
}
