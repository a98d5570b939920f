// What a user types after "Plexor.exe", and what a WM_COPYDATA from any program may carry
// to the running Plexor.
#include "CommandLine.h"
#include "RemoteCommand.h"

#include <gtest/gtest.h>

namespace {

using Kind = ParsedCommandLine::Kind;

// One typed command line and what ParseCommandLine must make of it. The verb and shownDesktop are
// checked only when kind is Command, and badArgument only when kind is Invalid, so the other
// fields of a row are never compared.
struct Typed {
    const wchar_t* arguments;
    Kind kind;
    CommandVerb verb;
    // The desktop number as the user typed it: "/switch 3" gives 3. The rows accept 1 up to 1024
    // and refuse 0 and 1025.
    int shownDesktop;
    // The word that could not be read: a bad number, a surplus word ("/switch 2 3" names "3"), or
    // an unknown verb ("/jump"). It is empty when the number is missing.
    const wchar_t* badArgument;
};

// Blank or all-space input starts the program. Verbs are read without regard to case, with "/" or
// "-", and spaces around words are ignored. A word without a prefix, such as "switch", is Invalid.
const Typed kTyped[] = {
    {L"", Kind::StartProgram, CommandVerb::Exit, 0, L""},
    {L"   ", Kind::StartProgram, CommandVerb::Exit, 0, L""},
    {L"/switch 3", Kind::Command, CommandVerb::Switch, 3, L""},
    {L"  -SWITCH   12 ", Kind::Command, CommandVerb::Switch, 12, L""},
    {L"/switch 1024", Kind::Command, CommandVerb::Switch, 1024, L""},
    {L"/next", Kind::Command, CommandVerb::Next, 0, L""},
    {L"/Prev", Kind::Command, CommandVerb::Previous, 0, L""},
    {L"/move 2", Kind::Command, CommandVerb::Move, 2, L""},
    {L"/pin", Kind::Command, CommandVerb::Pin, 0, L""},
    {L"/exit", Kind::Command, CommandVerb::Exit, 0, L""},
    {L"-exit", Kind::Command, CommandVerb::Exit, 0, L""},
    {L"/switch 0", Kind::Invalid, CommandVerb::Exit, 0, L"0"},
    {L"/switch 1025", Kind::Invalid, CommandVerb::Exit, 0, L"1025"},
    {L"/switch abc", Kind::Invalid, CommandVerb::Exit, 0, L"abc"},
    {L"/switch -1", Kind::Invalid, CommandVerb::Exit, 0, L"-1"},
    {L"/switch 2x", Kind::Invalid, CommandVerb::Exit, 0, L"2x"},
    {L"/switch", Kind::Invalid, CommandVerb::Exit, 0, L""},
    {L"/move", Kind::Invalid, CommandVerb::Exit, 0, L""},
    {L"/switch 2 3", Kind::Invalid, CommandVerb::Exit, 0, L"3"},
    {L"/next 2", Kind::Invalid, CommandVerb::Exit, 0, L"2"},
    {L"/jump 2", Kind::Invalid, CommandVerb::Exit, 0, L"/jump"},
    {L"switch 2", Kind::Invalid, CommandVerb::Exit, 0, L"switch"},
    {L"/", Kind::Invalid, CommandVerb::Exit, 0, L"/"},
};

// Each expectation streams the typed arguments, so a failure names the row it came from.
TEST(CommandLine, EachTypedCommandLineIsReadAsTheUserMeantItOrNamesWhatItCouldNotRead) {
    for (const Typed& typed : kTyped) {
        const ParsedCommandLine parsed = ParseCommandLine(typed.arguments);
        EXPECT_EQ(parsed.kind, typed.kind) << typed.arguments;
        if (typed.kind == Kind::Command) {
            EXPECT_EQ(parsed.verb, typed.verb) << typed.arguments;
            EXPECT_EQ(parsed.shownDesktop, typed.shownDesktop) << typed.arguments;
        }
        if (typed.kind == Kind::Invalid) {
            EXPECT_EQ(parsed.badArgument, typed.badArgument) << typed.arguments;
        }
    }
}

// A valid record survives the trip through COPYDATASTRUCT with its verb, desktop and answer
// window. Each refused case then changes one thing from a valid message.
TEST(RemoteCommand, ACommandCrossesWithItsDesktopAndAnswerWindowAndAnythingElseIsRefused) {
    RemoteCommand sent;
    sent.verb = CommandVerb::Move;
    sent.desktop = 4;
    // The handle is never used as a window; it is only compared after the round trip.
    sent.answerWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x12345678));
    RemoteCommandRecord record = RecordOf(sent);
    // The id and the exact record size are what CommandOf checks first, as the first two refused
    // rows show.
    COPYDATASTRUCT data{kRemoteCommandDataId, sizeof record, &record};
    const std::optional<RemoteCommand> received = CommandOf(&data);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->verb, CommandVerb::Move);
    EXPECT_EQ(received->desktop, 4);
    EXPECT_EQ(received->answerWindow, sent.answerWindow);

    struct Refused {
        const char* what;
        ULONG_PTR id;
        DWORD size;
        uint32_t verb;
        int32_t desktop;
    };
    // Here the record refuses desktop 1024, while a typed "/switch 1024" is accepted. Exit never
    // crosses in a record.
    const Refused refused[] = {
        {"another program's data", 7, sizeof record, 1, 0},
        {"a record of another size", kRemoteCommandDataId, sizeof record - 1, 1, 0},
        {"an unknown verb", kRemoteCommandDataId, sizeof record, 99, 0},
        {"exit, which has its own request", kRemoteCommandDataId, sizeof record,
         static_cast<uint32_t>(CommandVerb::Exit), 0},
        {"a negative desktop", kRemoteCommandDataId, sizeof record, static_cast<uint32_t>(CommandVerb::Switch), -1},
        {"a desktop beyond the last possible", kRemoteCommandDataId, sizeof record,
         static_cast<uint32_t>(CommandVerb::Switch), 1024},
    };
    for (const Refused& bad : refused) {
        // The third field, the answer window, is zero. The first two rows carry the same verb and
        // desktop, so only the id or the size makes them fail.
        RemoteCommandRecord badRecord{bad.verb, bad.desktop, 0};
        COPYDATASTRUCT badData{bad.id, bad.size, &badRecord};
        EXPECT_FALSE(CommandOf(&badData)) << bad.what;
    }
    // A null pointer is refused rather than read.
    EXPECT_FALSE(CommandOf(nullptr));
}

}  // namespace
