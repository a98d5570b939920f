/*
 * Tests the calling thread's message hook service by hooking pairs of a window and a message and
 * sending messages to them. The test window's own procedure counts the application messages it
 * answers, and the recording handler logs each delivery along with the message the service reports
 * as current. Each test compares three things: the handler's log, the window's own counts and what
 * SendMessageW returns. Together they cover duplicate attachment, both response modes, handler
 * order, detaching during a delivery, restoring the window procedure, nested sends, window
 * destruction, thrown errors, and windows the service must refuse.
 */
#include "AppError.h"
#include "MessageBoxRecorder.h"
#include "MessageHookService.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <thread>
#include <vector>

namespace {

// Two distinct application messages, and two answers that differ, so a result shows whether the
// handler or the window's own procedure produced it.
constexpr UINT kFirst = WM_APP + 1;
constexpr UINT kSecond = WM_APP + 2;
constexpr LRESULT kOwnAnswer = 4242;
constexpr LRESULT kHandlerAnswer = 7;

// Every test and handler uses this one per-thread instance, so a pair left attached would carry
// over into the next test on the thread.
MessageHookService& Service() { return MessageHookService::OfThisThread(); }

// A top-level window of the calling thread whose own procedure counts the application
// messages it receives and answers each with kOwnAnswer.
class CountingWindow {
public:
    // Registering again fails once the class exists, but creation still succeeds with the class
    // already registered; this is passed as the creation parameter for OwnProcedure to store.
    CountingWindow() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = OwnProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, kClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), this);
    }
    // A test may already have destroyed the window (or made its handle stale), so only a live
    // window is destroyed; child check boxes go with their parent.
    ~CountingWindow() {
        if (IsWindow(window_)) DestroyWindow(window_);
    }
    CountingWindow(const CountingWindow&) = delete;
    CountingWindow& operator=(const CountingWindow&) = delete;

    HWND Handle() const { return window_; }
    // A message the own procedure never answered counts as 0.
    int OwnCalls(UINT message) const {
        auto at = ownCalls_.find(message);
        return at == ownCalls_.end() ? 0 : at->second;
    }
    // A native check box as child of this window.
    HWND AddCheckBox() {
        // The native button procedure answers BM_GETCHECK itself, which shows whether the previous
        // procedure ran. The handle may be null, so callers assert on it.
        return CreateWindowExW(0, L"BUTTON", L"check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 100, 20, window_,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    }

private:
    static constexpr wchar_t kClassName[] = L"HexaplaneSubclassingTestWindow";

    static LRESULT CALLBACK OwnProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // WM_NCCREATE arrives before any application message, so the object pointer is in
        // GWLP_USERDATA by the time the counting branch reads it.
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        // Every message at or above WM_APP is counted and answered with kOwnAnswer; anything lower
        // goes to the default procedure.
        if (message >= WM_APP) {
            auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            ++self->ownCalls_[message];
            return kOwnAnswer;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    std::map<UINT, int> ownCalls_;
};

// Defaulted equality lets whole vectors of deliveries be compared with EXPECT_EQ.
struct Seen {
    HWND window;
    UINT message;
    UINT currentMessage;  // CurrentMessage() as the handler saw it
    bool operator==(const Seen&) const = default;
};

// Records what it is handed; answers with its response and kHandlerAnswer unless
// onMessage decides otherwise. Lets go of every pair when it goes away.
class RecordingHandler : public MessageHandler {
public:
    explicit RecordingHandler(MessageResponse response = MessageResponse::HandlerFirst) : response_(response) {}
    // Detaching every pair on destruction keeps the shared service from calling a handler that has
    // gone out of scope, which matters for the loops that make a new handler each round.
    ~RecordingHandler() { Service().DetachAll(*this); }
    RecordingHandler(const RecordingHandler&) = delete;
    RecordingHandler& operator=(const RecordingHandler&) = delete;

    MessageResponse ResponseFor(UINT) override { return response_; }
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        // The current message is sampled during the call, so nested deliveries can be checked
        // against it.
        seen.push_back({window, message, Service().CurrentMessage()});
        return onMessage ? onMessage(window, message, wParam, lParam) : kHandlerAnswer;
    }

    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> onMessage;
    std::vector<Seen> seen;

private:
    MessageResponse response_;
};

TEST(MessageHookService, DeliversOnlyTheAttachedPairs) {
    CountingWindow window;
    HWND checkBox = window.AddCheckBox();
    ASSERT_TRUE(checkBox);
    RecordingHandler handler;
    // The second Attach of the same pair must not lead to a second delivery.
    Service().Attach(handler, window.Handle(), kFirst);
    Service().Attach(handler, window.Handle(), kFirst);
    Service().Attach(handler, checkBox, BM_GETCHECK);
    EXPECT_TRUE(Service().IsAttached(handler, checkBox, BM_GETCHECK));
    EXPECT_FALSE(Service().IsAttached(handler, checkBox, BM_SETCHECK));

    EXPECT_EQ(SendMessageW(window.Handle(), kFirst, 0, 0), kOwnAnswer);
    // kSecond is not attached and goes straight to the window's own procedure.
    EXPECT_EQ(SendMessageW(window.Handle(), kSecond, 0, 0), kOwnAnswer);
    SendMessageW(checkBox, BM_SETCHECK, BST_CHECKED, 0);
    // The handler answers 7 without calling the previous procedure, yet under HandlerFirst the
    // result is the check state the native procedure returns.
    EXPECT_EQ(SendMessageW(checkBox, BM_GETCHECK, 0, 0), BST_CHECKED) << "the native procedure answers after the handler";

    const std::vector<Seen> expected{{window.Handle(), kFirst, kFirst}, {checkBox, BM_GETCHECK, BM_GETCHECK}};
    EXPECT_EQ(handler.seen, expected) << "attached twice, delivered once; nothing unattached";
    EXPECT_EQ(window.OwnCalls(kFirst), 1);
    EXPECT_EQ(window.OwnCalls(kSecond), 1);
    // Outside any delivery the service reports 0 as the current message.
    EXPECT_EQ(Service().CurrentMessage(), 0u);
}

TEST(MessageHookService, TheResponseDecidesTheResultAndThePreviousProcedureRunsOnce) {
    struct Case {
        MessageResponse response;
        bool handlerCallsPrevious;
        LRESULT result;
        int previousCalls;
    };
    // HandlerOnly returns the handler's 7 and runs the own procedure only if the handler calls it.
    // HandlerFirst always runs it exactly once: the service calls it afterwards unless the handler
    // already did, and in that case the handler's 7 wins.
    const Case cases[] = {
        {MessageResponse::HandlerOnly, false, kHandlerAnswer, 0},
        {MessageResponse::HandlerOnly, true, kHandlerAnswer, 1},
        {MessageResponse::HandlerFirst, false, kOwnAnswer, 1},
        {MessageResponse::HandlerFirst, true, kHandlerAnswer, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "response " << static_cast<int>(c.response) << ", handler calls previous "
                                        << c.handlerCallsPrevious);
        CountingWindow window;
        RecordingHandler handler(c.response);
        handler.onMessage = [&](HWND hooked, UINT message, WPARAM wParam, LPARAM lParam) {
            if (c.handlerCallsPrevious) {
                // During a delivery, the previous procedure is the window's own one and gives
                // 4242.
                EXPECT_EQ(Service().CallPreviousProcedure(hooked, message, wParam, lParam), kOwnAnswer);
            }
            return kHandlerAnswer;
        };
        Service().Attach(handler, window.Handle(), kFirst);

        EXPECT_EQ(SendMessageW(window.Handle(), kFirst, 0, 0), c.result);
        EXPECT_EQ(handler.seen.size(), 1u);
        EXPECT_EQ(window.OwnCalls(kFirst), c.previousCalls);
    }
    CountingWindow window;
    // Without a delivery in progress the call returns 0 and the own procedure is not run.
    EXPECT_EQ(Service().CallPreviousProcedure(window.Handle(), kFirst, 0, 0), 0)
        << "outside a delivery there is no previous procedure";
    EXPECT_EQ(window.OwnCalls(kFirst), 0);
}

TEST(MessageHookService, HandlersRunInAttachOrderAndOneDetachedMeanwhileIsNotCalled) {
    CountingWindow window;
    std::vector<int> calls;
    RecordingHandler first(MessageResponse::HandlerOnly);
    RecordingHandler second(MessageResponse::HandlerOnly);
    bool firstDetachesSecond = false;
    first.onMessage = [&](HWND hooked, UINT message, WPARAM, LPARAM) -> LRESULT {
        calls.push_back(1);
        if (firstDetachesSecond) Service().Detach(second, hooked, message);
        return 1;
    };
    second.onMessage = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        calls.push_back(2);
        return 2;
    };
    Service().Attach(first, window.Handle(), kFirst);
    Service().Attach(second, window.Handle(), kFirst);

    // With two HandlerOnly handlers on one pair, they run in attach order and the result is the
    // answer of the last one called.
    EXPECT_EQ(SendMessageW(window.Handle(), kFirst, 0, 0), 2) << "the last handler's answer";
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    calls.clear();
    firstDetachesSecond = true;
    // second is detached while first runs, so it is skipped within the same delivery and the
    // result is first's 1.
    EXPECT_EQ(SendMessageW(window.Handle(), kFirst, 0, 0), 1);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_FALSE(Service().IsAttached(second, window.Handle(), kFirst));
    // HandlerOnly never reaches the own procedure here.
    EXPECT_EQ(window.OwnCalls(kFirst), 0);
}

TEST(MessageHookService, DetachingTheLastPairGivesTheWindowItsOwnProcedureBack) {
    CountingWindow window;
    CountingWindow other;
    // The window's own procedure address, saved before any attach replaces it.
    const LONG_PTR ownProcedure = GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC);
    RecordingHandler handler;
    Service().Attach(handler, window.Handle(), kFirst);
    Service().Attach(handler, window.Handle(), kSecond);
    EXPECT_NE(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC), ownProcedure);

    Service().Detach(handler, window.Handle(), kFirst);
    // Detaching a pair that is already gone, or one that was never attached to other, changes
    // nothing.
    Service().Detach(handler, window.Handle(), kFirst);
    Service().Detach(handler, other.Handle(), kSecond);
    EXPECT_NE(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC), ownProcedure) << "one pair is left";
    SendMessageW(window.Handle(), kFirst, 0, 0);
    SendMessageW(window.Handle(), kSecond, 0, 0);
    EXPECT_EQ(handler.seen, (std::vector<Seen>{{window.Handle(), kSecond, kSecond}}));

    Service().Detach(handler, window.Handle(), kSecond);
    // Once the last pair of the window is detached, GWLP_WNDPROC holds the saved procedure again.
    EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC), ownProcedure);
    EXPECT_EQ(SendMessageW(window.Handle(), kSecond, 0, 0), kOwnAnswer);
    EXPECT_EQ(handler.seen.size(), 1u);
    // Two own answers: one at the send of kSecond while hooked (HandlerFirst, and the handler did
    // not call the previous procedure) and one after the restore.
    EXPECT_EQ(window.OwnCalls(kSecond), 2);
}

TEST(MessageHookService, AMessageSentFromInsideAHandlerIsDeliveredWithItsOwnCurrentMessage) {
    CountingWindow window;
    RecordingHandler handler;
    UINT currentAfterNested = 0;
    handler.onMessage = [&](HWND hooked, UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == kFirst) {
            // The nested kSecond goes through the handler too and still yields kOwnAnswer under
            // HandlerFirst.
            EXPECT_EQ(SendMessageW(hooked, kSecond, 0, 0), kOwnAnswer);
            // After the nested delivery returns, the current message is kFirst again, not 0 or
            // kSecond.
            currentAfterNested = Service().CurrentMessage();
        }
        return kHandlerAnswer;
    };
    Service().Attach(handler, window.Handle(), kFirst);
    Service().Attach(handler, window.Handle(), kSecond);

    EXPECT_EQ(SendMessageW(window.Handle(), kFirst, 0, 0), kOwnAnswer);
    const std::vector<Seen> expected{{window.Handle(), kFirst, kFirst}, {window.Handle(), kSecond, kSecond}};
    EXPECT_EQ(handler.seen, expected);
    EXPECT_EQ(currentAfterNested, kFirst);
    EXPECT_EQ(window.OwnCalls(kFirst), 1);
    EXPECT_EQ(window.OwnCalls(kSecond), 1);
    EXPECT_EQ(Service().CurrentMessage(), 0u);
}

TEST(MessageHookService, ADestroyedWindowIsForgottenAfterItsHandlersSawWmDestroy) {
    // A native child watched for WM_DESTROY and WM_NCDESTROY; the handler either lets go of
    // everything on WM_DESTROY or stays until the window itself is gone.
    for (bool detachOnDestroy : {true, false}) {
        SCOPED_TRACE(detachOnDestroy ? "detaches on WM_DESTROY" : "stays attached");
        CountingWindow window;
        HWND checkBox = window.AddCheckBox();
        RecordingHandler handler;
        handler.onMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
            // DetachAll from inside the WM_DESTROY delivery means WM_NCDESTROY is never delivered
            // to this handler.
            if (message == WM_DESTROY && detachOnDestroy) Service().DetachAll(handler);
            return 0;
        };
        Service().Attach(handler, checkBox, WM_DESTROY);
        Service().Attach(handler, checkBox, WM_NCDESTROY);

        ASSERT_TRUE(DestroyWindow(checkBox));
        std::vector<Seen> expected{{checkBox, WM_DESTROY, WM_DESTROY}};
        if (!detachOnDestroy) expected.push_back({checkBox, WM_NCDESTROY, WM_NCDESTROY});
        EXPECT_EQ(handler.seen, expected);
        // Either way, no pair of the destroyed check box remains attached.
        EXPECT_FALSE(Service().IsAttached(handler, checkBox, WM_DESTROY));
        EXPECT_FALSE(Service().IsAttached(handler, checkBox, WM_NCDESTROY));

        // The service goes on serving other windows.
        Service().Attach(handler, window.Handle(), kFirst);
        SendMessageW(window.Handle(), kFirst, 0, 0);
        EXPECT_EQ(handler.seen.back().message, kFirst);
    }
}

TEST(MessageHookService, AFailingHandlerIsReportedAndTheWindowAnswersOnce) {
    struct Case {
        MessageResponse response;
        bool handlerCallsPrevious;
    };
    const Case cases[] = {
        {MessageResponse::HandlerOnly, false},
        {MessageResponse::HandlerOnly, true},
        {MessageResponse::HandlerFirst, false},
        {MessageResponse::HandlerFirst, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "response " << static_cast<int>(c.response) << ", handler calls previous "
                                        << c.handlerCallsPrevious);
        MessageBoxRecorder boxes;
        CountingWindow window;
        RecordingHandler handler(c.response);
        // The handler throws in all four cases, after calling the previous procedure in two of
        // them.
        handler.onMessage = [&](HWND hooked, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (c.handlerCallsPrevious) Service().CallPreviousProcedure(hooked, message, wParam, lParam);
            throw AppError(RuntimeError::TypeMismatch, L"test", L"Type mismatch");
        };
        Service().Attach(handler, window.Handle(), kFirst);

        // In every case the window's own procedure answers exactly once and its 4242 is the
        // result, as if the handler had never answered.
        EXPECT_EQ(SendMessageW(window.Handle(), kFirst, 0, 0), kOwnAnswer);
        EXPECT_EQ(window.OwnCalls(kFirst), 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // The failure is reported as a single message box naming the error, the handler method and
        // the service.
        EXPECT_EQ(boxes.Shown()[0].text, L"Error 13 (Type mismatch) in procedure WindowProc of Klassenmodul MessageHookService");
        // The current message is reset even though the handler threw.
        EXPECT_EQ(Service().CurrentMessage(), 0u);
    }
}

TEST(MessageHookService, RefusesWindowsItCannotSubclass) {
    std::promise<HWND> created;
    // The window belongs to a second thread, which pumps messages so that the window stays alive
    // and the thread can be told to quit.
    std::thread owner([&created] {
        CountingWindow window;
        created.set_value(window.Handle());
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    });
    // Blocks until the other thread has created its window.
    const HWND foreign = created.get_future().get();
    ASSERT_TRUE(IsWindow(foreign));

    RecordingHandler handler;
    // Attach throws for a window of another thread and records no pair.
    EXPECT_THROW(Service().Attach(handler, foreign, kFirst), AppError) << "a window of another thread";
    EXPECT_FALSE(Service().IsAttached(handler, foreign, kFirst));
    // The temporary is destroyed at the end of the statement, leaving a stale handle.
    HWND gone = CountingWindow().Handle();
    EXPECT_THROW(Service().Attach(handler, gone, kFirst), AppError) << "a destroyed window";

    // WM_QUIT makes GetMessageW return 0, which ends the loop; the window is then destroyed on its
    // own thread before join returns.
    PostThreadMessageW(GetWindowThreadProcessId(foreign, nullptr), WM_QUIT, 0, 0);
    owner.join();
}

}  // namespace
