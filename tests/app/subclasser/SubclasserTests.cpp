/*
 * Exercises WindowSubclasser on a real TraceWindow whose own procedure and whose TraceCallback
 * both append to one shared Trace, so each test can check the order of before calls,
 * previous-procedure calls and after calls. The fixture creates the window, the callback, a
 * recording log and the subclasser, but subclasses nothing itself; Subclass() does that with user
 * value 0 and asserts success. ExpectReports checks that each reported error produced both a
 * message box and a matching log entry, in the same order. The tests cover watching and
 * unwatching, table overflow, ALL_MESSAGES, unsubclassing during messages, failure reports,
 * throwing callbacks, user values and teardown.
 */
#include "AppError.h"
#include "MessageBoxRecorder.h"
#include "TestWindows.h"
#include "WindowSubclasser.h"

#include <gtest/gtest.h>

namespace {

// TraceEntry subtracts WM_APP, so these three appear in the trace as 1, 2 and 3.
constexpr UINT kFirst = WM_APP + 1;
constexpr UINT kSecond = WM_APP + 2;
constexpr UINT kThird = WM_APP + 3;

struct ExpectedReport {
    std::wstring routine;
    std::wstring message;
};

// The box and the log entry of one report of the main form's subclasser.
void ExpectReports(const MessageBoxRecorder& boxes, const RecordingEventLog& log,
                   const std::vector<ExpectedReport>& expected) {
    // Both sizes are asserted first so the indexing below stays in range.
    ASSERT_EQ(boxes.Shown().size(), expected.size());
    ASSERT_EQ(log.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The box text ends with a period and the log entry does not, although both come from the
        // same message.
        EXPECT_EQ(boxes.Shown()[i].text, expected[i].message + L".");
        EXPECT_EQ(boxes.Shown()[i].caption, L"Error in frmSettings." + expected[i].routine);
        EXPECT_EQ(boxes.Shown()[i].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(log.entries[i], L"frmSettings." + expected[i].routine + L": " + expected[i].message);
    }
}

class SubclasserTest : public testing::Test {
protected:
    Trace trace;
    TraceWindow window{trace};
    TraceCallback callback{trace};
    RecordingEventLog log;
    // Declared last, the subclasser is destroyed first, while the window and the log it refers to
    // still exist.
    WindowSubclasser hub{L"frmSettings", log};

    HWND Window() const { return window.Handle(); }
    LRESULT Send(UINT uMsg) { return SendMessageW(Window(), uMsg, 0, 0); }
    // Being an ASSERT inside a helper, a failure returns only from this helper and the calling
    // test goes on.
    void Subclass() { ASSERT_TRUE(hub.Subclass(Window(), 0, &callback)); }
};

}  // namespace

TEST_F(SubclasserTest, WatchedMessageRunsBeforeThenPreviousProcedureThenAfter) {
    Subclass();
    // kFirst gets both calls, kSecond only the after call and kThird neither, as the expected
    // trace shows.
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE | WHEN_AFTER);
    hub.WatchMessage(Window(), kSecond, WHEN_AFTER);
    LRESULT seenAfter = 0;
    callback.react = [&](bool bBefore, bool&, LRESULT& lReturn, HWND, UINT uMsg, LONG_PTR&) {
        if (!bBefore && uMsg == kFirst) {
            seenAfter = lReturn;
            lReturn = 77;  // the after call decides the message's result
        }
    };

    EXPECT_EQ(Send(kFirst), 77);
    // The after call finds the previous procedure's result in lReturn before it overwrites it.
    EXPECT_EQ(seenAfter, OwnResult(kFirst));
    EXPECT_EQ(Send(kSecond), OwnResult(kSecond));
    EXPECT_EQ(Send(kThird), OwnResult(kThird));
    // kThird is not watched, so it leaves only the window's own entry.
    EXPECT_EQ(trace, (Trace{L"before:1", L"proc:1", L"after:1", L"proc:2", L"after:2", L"proc:3"}));
}

TEST_F(SubclasserTest, HandledInBeforeCallSkipsPreviousProcedureAndReturnsCallbackResult) {
    struct Case {
        bool handled;
        LRESULT expected;
        Trace expectedTrace;
    } cases[] = {
        {true, 4321, {L"before:1", L"after:1"}},
        // Not handled: the previous procedure's result replaces the callback's.
        {false, OwnResult(kFirst), {L"before:1", L"proc:1", L"after:1"}},
    };
    // Both cases share one subclassing; only the callback's behaviour changes per case.
    Subclass();
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE | WHEN_AFTER);
    for (const Case& c : cases) {
        // The trace is cleared so each case compares only its own entries.
        trace.clear();
        LRESULT seenAfter = -1;
        callback.react = [&](bool bBefore, bool& bHandled, LRESULT& lReturn, HWND, UINT, LONG_PTR&) {
            if (bBefore) {
                lReturn = 4321;
                bHandled = c.handled;
            } else {
                seenAfter = lReturn;
            }
        };
        EXPECT_EQ(Send(kFirst), c.expected) << "handled " << c.handled;
        // Either way the after call sees the result the message is about to return: 4321 when
        // handled, otherwise the previous procedure's result.
        EXPECT_EQ(seenAfter, c.expected);
        EXPECT_EQ(trace, c.expectedTrace);
    }
}

TEST_F(SubclasserTest, WatchingTheSameMessageTwiceKeepsOneSlot) {
    MessageBoxRecorder boxes;
    Subclass();
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    // A reference to the table is kept, so the later checks read the same table after further
    // watch and unwatch calls.
    const MessageTable& before = hub.BlockOf(Window())->before;
    EXPECT_EQ(before.count, 1);

    // Also when a freed slot comes first: the message keeps the slot it has.
    hub.WatchMessage(Window(), kSecond, WHEN_BEFORE);
    // Unwatching kFirst leaves slot 0 holding 0; the second watch of kSecond must not move it into
    // that freed slot.
    hub.UnwatchMessage(Window(), kFirst, WHEN_BEFORE);
    hub.WatchMessage(Window(), kSecond, WHEN_BEFORE);
    // count stays 2 because the freed slot still counts among the used ones.
    EXPECT_EQ(before.count, 2);
    EXPECT_EQ(before.slots[0], 0u);
    EXPECT_EQ(before.slots[1], kSecond);

    // One unwatch takes it out completely.
    hub.UnwatchMessage(Window(), kSecond, WHEN_BEFORE);
    // After one unwatch the message gets no before call and no report.
    Send(kSecond);
    EXPECT_EQ(trace, (Trace{L"proc:2"}));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SubclasserTest, ThirtyThirdMessageReportsOverflowAndIsNotWatched) {
    MessageBoxRecorder boxes;
    Subclass();
    // Fills every slot with distinct messages from WM_APP + 10 on; none of these watches may
    // report anything.
    for (UINT i = 0; i < MSG_ENTRIES; ++i) hub.WatchMessage(Window(), WM_APP + 10 + i, WHEN_AFTER);
    EXPECT_TRUE(boxes.Shown().empty());

    // The first watch beyond MSG_ENTRIES reports the overflow under zAddMsg.
    hub.WatchMessage(Window(), kFirst, WHEN_AFTER);
    ExpectReports(boxes, log,
                  {{L"zAddMsg",
                    L"Message table overflow. Either increase the value of Const MSG_ENTRIES or "
                    L"use ALL_MESSAGES instead of specific message values"}});
    Send(kFirst);
    // With MSG_ENTRIES at 32, as the trace expects, this is WM_APP + 41, traced as proc:41; it is
    // still watched while the overflowing kFirst is not.
    Send(WM_APP + 10 + MSG_ENTRIES - 1);
    EXPECT_EQ(trace, (Trace{L"proc:1", L"proc:41", L"after:41"}));

    // A freed slot makes room again.
    hub.UnwatchMessage(Window(), WM_APP + 10, WHEN_AFTER);
    hub.WatchMessage(Window(), kFirst, WHEN_AFTER);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    trace.clear();
    Send(kFirst);
    EXPECT_EQ(trace, (Trace{L"proc:1", L"after:1"}));
}

TEST_F(SubclasserTest, UnwatchingAnAbsentMessageReportsItsHexadecimalNumber) {
    MessageBoxRecorder boxes;
    Subclass();
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    // Each absent message is reported under zDelMsg with its number in upper-case hexadecimal
    // after &H: kFirst is WM_APP + 1, which is 0x8001.
    hub.UnwatchMessage(Window(), kFirst, WHEN_AFTER);       // never in the after-table
    hub.UnwatchMessage(Window(), 0xC0DE, WHEN_BEFORE);
    // A number near the top of the UINT range is shown as all eight hexadecimal digits.
    hub.UnwatchMessage(Window(), 0xFFFFFFFE, WHEN_BEFORE);
    hub.UnwatchMessage(Window(), kFirst, WHEN_BEFORE);      // present: no report
    hub.UnwatchMessage(Window(), kFirst, WHEN_BEFORE);      // gone now
    ExpectReports(boxes, log,
                  {{L"zDelMsg", L"Message &H8001 not found in table"},
                   {L"zDelMsg", L"Message &HC0DE not found in table"},
                   {L"zDelMsg", L"Message &HFFFFFFFE not found in table"},
                   {L"zDelMsg", L"Message &H8001 not found in table"}});
}

TEST_F(SubclasserTest, AllMessagesWatchesEveryMessageUntilASpecificOneIsWatched) {
    Subclass();
    // With ALL_MESSAGES every message gets the before call, whether watched specifically or not.
    hub.WatchMessage(Window(), ALL_MESSAGES, WHEN_BEFORE);
    Send(kFirst);
    Send(kThird);
    EXPECT_EQ(trace, (Trace{L"before:1", L"proc:1", L"before:3", L"proc:3"}));

    // Watching one specific message ends the all-messages mode: kFirst no longer gets a before
    // call, while kThird still does.
    hub.WatchMessage(Window(), kThird, WHEN_BEFORE);
    trace.clear();
    Send(kFirst);
    Send(kThird);
    EXPECT_EQ(trace, (Trace{L"proc:1", L"before:3", L"proc:3"}));

    // Unwatching ALL_MESSAGES also drops the specific kThird entry, as the trace below expects.
    hub.UnwatchMessage(Window(), ALL_MESSAGES, WHEN_BEFORE);
    trace.clear();
    Send(kThird);
    EXPECT_EQ(trace, (Trace{L"proc:3"}));
}

TEST_F(SubclasserTest, UnsubclassingInsideTheCallbackKeepsTheWindowWorking) {
    MessageBoxRecorder boxes;
    Subclass();
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE | WHEN_AFTER);
    hub.WatchMessage(Window(), kSecond, WHEN_BEFORE);
    callback.react = [&](bool bBefore, bool&, LRESULT&, HWND hWnd, UINT uMsg, LONG_PTR&) {
        // Unsubclasses from within the before call of the very message being handled.
        if (bBefore && uMsg == kFirst) hub.Unsubclass(hWnd);
    };

    // The message itself still reaches the previous procedure; its after call is gone.
    EXPECT_EQ(Send(kFirst), OwnResult(kFirst));
    EXPECT_EQ(trace, (Trace{L"before:1", L"proc:1"}));
    // The block is already released once the message has returned.
    EXPECT_EQ(hub.LiveBlockCount(), 0u);

    trace.clear();
    EXPECT_EQ(Send(kFirst), OwnResult(kFirst));
    EXPECT_EQ(Send(kSecond), OwnResult(kSecond));
    EXPECT_EQ(trace, (Trace{L"proc:1", L"proc:2"}));

    EXPECT_EQ(hub.BlockOf(Window()), nullptr);
    // Exactly one report is expected over the whole test.
    ExpectReports(boxes, log, {{L"zMap_hWnd", L"Window handle isn't subclassed"}});
}

TEST_F(SubclasserTest, UnsubclassedInANestedMessageTheStubStaysUntilTheOutermostReturns) {
    Subclass();
    hub.WatchMessage(Window(), kFirst, WHEN_AFTER);
    hub.WatchMessage(Window(), kSecond, WHEN_BEFORE);
    hub.WatchMessage(Window(), kThird, WHEN_BEFORE);
    // A value no real count matches, so a nested handler that never ran fails the check.
    size_t blocksAfterNested = 99;
    window.onMessage = [&](UINT uMsg, WPARAM, LPARAM) -> LRESULT {
        if (uMsg == kFirst) {
            // The nested kSecond passes through the subclasser, whose before call unsubclasses the
            // window while the outer kFirst is still running.
            SendMessageW(Window(), kSecond, 0, 0);  // unsubclasses from inside
            blocksAfterNested = hub.LiveBlockCount();
            SendMessageW(Window(), kThird, 0, 0);   // still through the stub, no longer watched
        }
        return OwnResult(uMsg);
    };
    callback.react = [&](bool bBefore, bool&, LRESULT&, HWND hWnd, UINT uMsg, LONG_PTR&) {
        if (uMsg == kSecond) hub.Unsubclass(hWnd);
    };

    EXPECT_EQ(Send(kFirst), OwnResult(kFirst));
    // While the outer message is still inside the stub, its block stays alive.
    EXPECT_EQ(blocksAfterNested, 1u);
    EXPECT_EQ(hub.LiveBlockCount(), 0u);
    // kFirst gets no after call, because the window was unsubclassed before that stage, and the
    // nested kThird reaches only the window's own procedure.
    EXPECT_EQ(trace, (Trace{L"proc:1", L"before:2", L"proc:2", L"proc:3"}));

    trace.clear();
    EXPECT_EQ(Send(kThird), OwnResult(kThird));
    EXPECT_EQ(trace, (Trace{L"proc:3"}));
}

TEST_F(SubclasserTest, UnsubclassedWindowKeepsItsStubUntilItsNextMessage) {
    Subclass();
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    // Unsubclassing outside any message keeps the block until the next message reaches the stub.
    hub.Unsubclass(Window());
    EXPECT_EQ(hub.LiveBlockCount(), 1u);
    EXPECT_EQ(Send(kFirst), OwnResult(kFirst));
    EXPECT_EQ(hub.LiveBlockCount(), 0u);
    EXPECT_EQ(trace, (Trace{L"proc:1"}));

    // The window can be subclassed again.
    Subclass();
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    trace.clear();
    Send(kFirst);
    EXPECT_EQ(trace, (Trace{L"before:1", L"proc:1"}));
}

TEST_F(SubclasserTest, FailuresReportTheirTextAndLeaveTheWindowAsItWas) {
    MessageBoxRecorder boxes;
    // Before the first subclassing.
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    hub.Unsubclass(Window());
    EXPECT_EQ(hub.CallPreviousProcedure(Window(), kFirst, 0, 0), 0);

    // The temporary window is destroyed at the end of this statement, leaving a handle to a
    // destroyed window.
    HWND destroyed = TraceWindow(trace).Handle();
    EXPECT_FALSE(hub.Subclass(destroyed, 0, &callback));
    EXPECT_FALSE(hub.Subclass(nullptr, 0, &callback));
    // A null callback is reported as "Callback method not found".
    EXPECT_FALSE(hub.Subclass(Window(), 0, nullptr));
    Subclass();
    EXPECT_FALSE(hub.Subclass(Window(), 0, &callback));
    TraceWindow other(trace);
    // Once subclassing has started, unsubclassing an unknown window reports under zMap_hWnd rather
    // than sc_UnSubclass.
    hub.Unsubclass(other.Handle());
    ExpectReports(boxes, log,
                  {{L"zMap_hWnd", L"Subclassing hasn't been started"},
                   {L"sc_UnSubclass", L"Window handle isn't subclassed"},
                   {L"zMap_hWnd", L"Subclassing hasn't been started"},
                   {L"sc_Subclass", L"Invalid window handle"},
                   {L"sc_Subclass", L"Invalid window handle"},
                   {L"sc_Subclass", L"Callback method not found"},
                   {L"sc_Subclass", L"Window handle is already subclassed"},
                   {L"zMap_hWnd", L"Window handle isn't subclassed"}});

    // The refused second subclassing left the first one alone.
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    trace.clear();
    Send(kFirst);
    EXPECT_EQ(trace, (Trace{L"before:1", L"proc:1"}));
    // Only the accepted subclassing made a block; the refused ones made none.
    EXPECT_EQ(hub.LiveBlockCount(), 1u);
}

TEST_F(SubclasserTest, AThrowingCallbackIsReportedAndTheWindowKeepsAnswering) {
    // A failed before call leaves the message to the previous procedure, whatever it had
    // set; a failed after call keeps that procedure's result.
    const bool throwBeforeCases[] = {true, false};
    MessageBoxRecorder boxes;
    Subclass();
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE | WHEN_AFTER);
    for (bool throwBefore : throwBeforeCases) {
        SCOPED_TRACE(throwBefore ? "before" : "after");
        trace.clear();
        boxes.Clear();
        callback.react = [&](bool bBefore, bool& bHandled, LRESULT& lReturn, HWND, UINT, LONG_PTR&) {
            // Only the stage under test sets values and throws; the other stage does nothing.
            if (bBefore != throwBefore) return;
            bHandled = true;
            lReturn = 4321;
            throw AppError(RuntimeError::InvalidCall, L"test", L"Invalid call");
        };
        // The previous procedure's result is returned although the callback set bHandled and 4321
        // before throwing.
        EXPECT_EQ(Send(kFirst), OwnResult(kFirst));
        EXPECT_EQ(trace, (Trace{L"before:1", L"proc:1", L"after:1"}));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // The box comes from AppError's own report, with error 5 for RuntimeError::InvalidCall and
        // the routine zWndProc, not from the subclasser's report.
        EXPECT_EQ(boxes.Shown()[0].text,
                  L"Error 5 (Invalid call) in procedure zWndProc of Klassenmodul frmSettings");
        EXPECT_EQ(boxes.Shown()[0].caption, L"Hexaplane");

        callback.react = nullptr;
        trace.clear();
        // kSecond is unwatched and still answered normally, and kFirst still gets both calls, so
        // the subclassing survived the exception.
        EXPECT_EQ(Send(kSecond), OwnResult(kSecond));
        EXPECT_EQ(Send(kFirst), OwnResult(kFirst));
        EXPECT_EQ(trace, (Trace{L"proc:2", L"before:1", L"proc:1", L"after:1"}));
    }
    EXPECT_TRUE(log.entries.empty()) << "the failure report is not a subclasser error";
}

TEST_F(SubclasserTest, UserValueReachesTheCallbackAndKeepsItsChanges) {
    // The user value starts at 41 instead of the fixture's 0.
    ASSERT_TRUE(hub.Subclass(Window(), 41, &callback));
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE | WHEN_AFTER);
    std::vector<LONG_PTR> seen;
    callback.react = [&](bool, bool&, LRESULT&, HWND, UINT, LONG_PTR& userValue) {
        seen.push_back(userValue);
        ++userValue;
    };
    Send(kFirst);
    // The before call sees 41 and leaves 42, and the after call sees 42 and leaves 43, which the
    // subclasser keeps.
    EXPECT_EQ(seen, (std::vector<LONG_PTR>{41, 42}));
    EXPECT_EQ(hub.UserValue(Window()), 43);
    // Setting 7 makes the next before call see 7 and leave 8, so the after call records 8.
    hub.UserValue(Window(), 7);
    Send(kFirst);
    EXPECT_EQ(seen.back(), 8);
}

TEST_F(SubclasserTest, CallPrevProcReachesThePreviousProcedure) {
    Subclass();
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    callback.react = [&](bool bBefore, bool& bHandled, LRESULT& lReturn, HWND hWnd, UINT uMsg, LONG_PTR&) {
        // Calling the previous procedure from inside the callback returns its result, and bHandled
        // keeps the subclasser from calling it a second time.
        lReturn = hub.CallPreviousProcedure(hWnd, uMsg, 0, 0) + 1;
        bHandled = true;
    };
    EXPECT_EQ(Send(kFirst), OwnResult(kFirst) + 1);
    EXPECT_EQ(trace, (Trace{L"before:1", L"proc:1"}));

    // Outside any message the callback is not involved.
    trace.clear();
    // Called directly, it reaches the window's own procedure with no before or after call.
    EXPECT_EQ(hub.CallPreviousProcedure(Window(), kFirst, 0, 0), OwnResult(kFirst));
    EXPECT_EQ(trace, (Trace{L"proc:1"}));
}

TEST_F(SubclasserTest, UnSubclassAllReleasesEveryWindowAndEndsTheCollection) {
    MessageBoxRecorder boxes;
    TraceWindow second(trace);
    Subclass();
    ASSERT_TRUE(hub.Subclass(second.Handle(), 0, &callback));
    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    hub.WatchMessage(second.Handle(), kFirst, WHEN_BEFORE);

    EXPECT_TRUE(hub.IsSubclassed(Window()));
    EXPECT_TRUE(hub.IsSubclassed(second.Handle()));
    // Windows count as unsubclassed at once, but their blocks stay until each window's next
    // message.
    hub.UnsubclassAll();
    EXPECT_FALSE(hub.IsSubclassed(Window()));
    EXPECT_FALSE(hub.IsSubclassed(second.Handle()));
    EXPECT_EQ(hub.LiveBlockCount(), 2u);
    SendMessageW(Window(), kFirst, 0, 0);
    SendMessageW(second.Handle(), kFirst, 0, 0);
    EXPECT_EQ(trace, (Trace{L"proc:1", L"proc:1"}));
    EXPECT_EQ(hub.LiveBlockCount(), 0u);

    hub.WatchMessage(Window(), kFirst, WHEN_BEFORE);
    // UnsubclassAll also ends the collection, so a later watch reports that subclassing hasn't
    // been started.
    ExpectReports(boxes, log, {{L"zMap_hWnd", L"Subclassing hasn't been started"}});
}

TEST_F(SubclasserTest, DestroyedWindowGivesUpItsBlock) {
    MessageBoxRecorder boxes;
    auto doomed = std::make_unique<TraceWindow>(trace);
    HWND handle = doomed->Handle();
    ASSERT_TRUE(hub.Subclass(handle, 0, &callback));
    // Destroying the window releases its block by the time reset returns.
    doomed.reset();
    EXPECT_EQ(hub.LiveBlockCount(), 0u);
    // The destroyed window's handle is then unknown to the subclasser.
    hub.Unsubclass(handle);
    ExpectReports(boxes, log, {{L"zMap_hWnd", L"Window handle isn't subclassed"}});
}

TEST_F(SubclasserTest, EndingTheSubclasserGivesWindowsTheirOwnProcedureBack) {
    {
        // This subclasser is destroyed at the closing brace while the window lives on.
        WindowSubclasser shortLived(L"frmSettings", log);
        ASSERT_TRUE(shortLived.Subclass(Window(), 0, &callback));
        shortLived.WatchMessage(Window(), kFirst, WHEN_BEFORE);
        Send(kFirst);
    }
    Send(kFirst);
    // The second kFirst reaches only the window's own procedure, so the destructor restored it.
    EXPECT_EQ(trace, (Trace{L"before:1", L"proc:1", L"proc:1"}));
}

TEST(SubclasserReport, ProgramLogTakesTheEntryAndTheBoxStillShows) {
    MessageBoxRecorder boxes;
    // Without a log argument the application event log takes the entry, so only the box is
    // checked.
    WindowSubclasser hub(L"frmSettings");  // the application event log
    hub.Report(L"sc_Subclass", L"Invalid window handle");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, L"Invalid window handle.");
    EXPECT_EQ(boxes.Shown()[0].caption, L"Error in frmSettings.sc_Subclass");
}
