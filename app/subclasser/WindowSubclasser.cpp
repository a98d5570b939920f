/*
 * Installs one common-control subclass stub per window and routes each watched message through the
 * owner's callback before and after DefSubclassProc. Subclass registers a shared block both in
 * collection_, looked up by handle, and in live_, the blocks whose stub is still installed.
 * Unsubclass only marks the block shut down and empties its tables; the stub calls ReleaseBlock
 * once the window's next message is passed on with no outer message of it still running, or at
 * WM_NCDESTROY. Every misuse goes through Report, which logs and shows a message box.
 */
#include "WindowSubclasser.h"

#include "CallbackBoundary.h"
#include "MessageBoxSeam.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <new>

namespace {

// The subclasser's window procedure in failure reports: zWndProc of the owner's class
// module.
FailureSite StubSite(const SubclassBlock& block) {
    return {L"zWndProc", ModuleKind::ClassModule, block.ownerTypeName};
}

constexpr wchar_t kTableOverflow[] =
    L"Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
    L"ALL_MESSAGES instead of specific message values";

// Uppercase hexadecimal without prefix: 0x0111 gives "111".
std::wstring HexText(UINT value) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%X", value);
    return text;
}

void RunCallbackIfWatched(SubclassBlock& block, const MessageTable& table, bool bBefore,
                          bool& bHandled, LRESULT& lReturn, HWND hWnd, UINT uMsg,
                          WPARAM wParam, LPARAM lParam) {
    // callback is null once the subclasser has been destroyed, so a stub still running then calls
    // nothing.
    if (!table.Matches(uMsg) || block.callback == nullptr) return;
    block.callback->OnSubclassedMessage(bBefore, bHandled, lReturn, hWnd, uMsg, wParam, lParam,
                             block.userValue);
}

}  // namespace

bool MessageTable::Matches(UINT uMsg) const {
    if (count == 0) return false;
    // A negative count is ALL_MESSAGES_COUNT: every message matches, 0 included.
    if (count < 0) return true;
    // 0 marks a free slot, never a watched message.
    if (uMsg == 0) return false;
    // Only the first count slots are searched; slots past it may hold stale messages.
    return std::find(slots.begin(), slots.begin() + count, uMsg) != slots.begin() + count;
}

// The window procedure of every subclassed window, installed once per block. A failure of
// the owner's callback is reported and stops there: one before the previous procedure
// leaves the message to that procedure, one after it keeps the previous procedure's result.
LRESULT CALLBACK SubclassStub(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR refData) {
    // Keeps the block alive for this whole message, even when the callback or a nested
    // message releases it.
    std::shared_ptr<SubclassBlock> block =
        reinterpret_cast<SubclassBlock*>(refData)->shared_from_this();
    const FailureSite site = StubSite(*block);
    LRESULT lReturn = 0;
    bool bHandled = false;

    const bool beforeRan = CallbackBoundary(site, false, [&] {
        RunCallbackIfWatched(*block, block->before, true, bHandled, lReturn, hWnd, uMsg, wParam,
                             lParam);
        return true;
    });
    // A before call that failed loses whatever it set: the message goes on to the previous
    // procedure with result 0.
    if (!beforeRan) {
        bHandled = false;
        lReturn = 0;
    }
    if (!bHandled) {
        // callDepth counts this window's messages inside the previous procedure; a nested message
        // that finds shutdown set must not release while an outer one is still running.
        ++block->callDepth;
        lReturn = DefSubclassProc(hWnd, uMsg, wParam, lParam);
        --block->callDepth;
        // An unsubclassed window gives up its stub once no message of it is being
        // processed further up the call stack.
        if (block->callDepth == 0 && block->shutdown) {
            if (block->owner) block->owner->ReleaseBlock(block.get());
            // A released block skips its after call; Unsubclass has already emptied its tables.
            return lReturn;
        }
    }
    const LRESULT passedOnResult = lReturn;
    const bool afterRan = CallbackBoundary(site, false, [&] {
        RunCallbackIfWatched(*block, block->after, false, bHandled, lReturn, hWnd, uMsg, wParam,
                             lParam);
        return true;
    });
    // After a failed after call, the window gets the result as it stood before that call.
    if (!afterRan) lReturn = passedOnResult;

    // The window is gone: its handle may be reused by a new window, which must not find
    // the old block.
    if (uMsg == WM_NCDESTROY && block->callDepth == 0 && block->owner)
        block->owner->ReleaseBlock(block.get());
    return lReturn;
}

WindowSubclasser::WindowSubclasser(std::wstring ownerTypeName, ErrorEventLog& log)
    : ownerTypeName_(std::move(ownerTypeName)), log_(log) {}

// The stub is removed from each live block, and owner and callback are cleared so that a stub
// still on the stack for one of them neither releases through nor calls into this destroyed
// object.
WindowSubclasser::~WindowSubclasser() {
    for (const std::shared_ptr<SubclassBlock>& block : live_) {
        RemoveWindowSubclass(block->hWnd, SubclassStub, block->SubclassId());
        block->released = true;
        block->owner = nullptr;
        block->callback = nullptr;
    }
}

bool WindowSubclasser::Subclass(HWND hWnd, LONG_PTR userValue, SubclassCallback* callback) {
    const std::wstring routine = L"sc_Subclass";
    // Each check that fails is reported and returns false before the window is touched.
    if (!IsWindow(hWnd)) {
        Report(routine, L"Invalid window handle");
        return false;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    if (processId != GetCurrentProcessId()) {
        Report(routine, L"Window handle belongs to another process");
        return false;
    }
    if (callback == nullptr) {
        Report(routine, L"Callback method not found");
        return false;
    }
    // The collection is created here, before the allocation and duplicate checks, so it can exist
    // even when this call fails.
    if (!collection_) collection_.emplace();

    std::shared_ptr<SubclassBlock> block;
    try {
        block = std::make_shared<SubclassBlock>();
    } catch (const std::bad_alloc&) {
        // An allocation failure is reported with the system's out-of-memory error code.
        Report(routine, L"VirtualAlloc failed, error: " + std::to_wstring(ERROR_NOT_ENOUGH_MEMORY));
        return false;
    }
    if (FindEntry(hWnd) != collection_->end()) {
        Report(routine, L"Window handle is already subclassed");
        return false;
    }
    block->hWnd = hWnd;
    block->owner = this;
    block->ownerTypeName = ownerTypeName_;
    block->callback = callback;
    block->userValue = userValue;
    collection_->emplace_back(hWnd, block);
    live_.push_back(block);

    // The block's address is both the subclass id and the stub's reference data; the stub turns it
    // back into the shared block.
    if (!SetWindowSubclass(hWnd, SubclassStub, block->SubclassId(),
                           reinterpret_cast<DWORD_PTR>(block.get()))) {
        DWORD error = GetLastError();
        // Both registrations are the last elements, so popping them undoes exactly this call's.
        collection_->pop_back();
        live_.pop_back();
        Report(routine, L"SetWindowLong failed, error #" + std::to_wstring(error));
        return false;
    }
    return true;
}

void WindowSubclasser::Unsubclass(HWND hWnd) {
    if (!collection_) {
        Report(L"sc_UnSubclass", L"Window handle isn't subclassed");
        return;
    }
    if (SubclassBlock* block = BlockOf(hWnd)) {
        // The stub stays until the window's next message has been passed on.
        block->shutdown = true;
        // Emptying both tables makes the stub pass every message on until its release; removing
        // ALL_MESSAGES never reports.
        RemoveMessage(ALL_MESSAGES, block->before);
        RemoveMessage(ALL_MESSAGES, block->after);
    }
    auto entry = FindEntry(hWnd);
    // The block leaves the collection now but stays in live_ until the stub releases it.
    if (entry != collection_->end()) collection_->erase(entry);
}

void WindowSubclasser::UnsubclassAll() {
    if (!collection_) return;
    // Unsubclass erases from the collection, so the loop runs over a copy, newest window first.
    std::vector<Entry> newestFirst(collection_->rbegin(), collection_->rend());
    for (const Entry& entry : newestFirst) Unsubclass(entry.second->hWnd);
    collection_.reset();
}

void WindowSubclasser::WatchMessage(HWND hWnd, UINT uMsg, int when) {
    SubclassBlock* block = BlockOf(hWnd);
    if (!block) return;
    // With both bits set, the message goes into both tables.
    if (when & WHEN_BEFORE) AddMessage(uMsg, block->before);
    if (when & WHEN_AFTER) AddMessage(uMsg, block->after);
}

void WindowSubclasser::UnwatchMessage(HWND hWnd, UINT uMsg, int when) {
    SubclassBlock* block = BlockOf(hWnd);
    if (!block) return;
    if (when & WHEN_BEFORE) RemoveMessage(uMsg, block->before);
    if (when & WHEN_AFTER) RemoveMessage(uMsg, block->after);
}

LRESULT WindowSubclasser::CallPreviousProcedure(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (!BlockOf(hWnd)) return 0;
    return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

LONG_PTR WindowSubclasser::UserValue(HWND hWnd) {
    SubclassBlock* block = BlockOf(hWnd);
    return block ? block->userValue : 0;
}

void WindowSubclasser::UserValue(HWND hWnd, LONG_PTR value) {
    if (SubclassBlock* block = BlockOf(hWnd)) block->userValue = value;
}

void WindowSubclasser::AddMessage(UINT uMsg, MessageTable& table) {
    if (uMsg == ALL_MESSAGES) {
        table.count = ALL_MESSAGES_COUNT;
        return;
    }
    // A table of every message that receives a specific one becomes a table of that one.
    if (table.count < 0) table = MessageTable{};
    // With slots {5, 0, 7} and count 3: adding 7 does nothing, adding 9 fills slot 1, and only a
    // table with no free slot grows count.
    auto used = table.slots.begin() + table.count;
    // A message already watched keeps its one slot, even where freed slots come first.
    if (std::find(table.slots.begin(), used, uMsg) != used) return;
    auto freeSlot = std::find(table.slots.begin(), used, 0u);
    if (freeSlot != used) {
        *freeSlot = uMsg;
        return;
    }
    // A full table reports the overflow and leaves the message unwatched.
    if (table.count >= MSG_ENTRIES) {
        Report(L"zAddMsg", kTableOverflow);
        return;
    }
    table.slots[table.count++] = uMsg;
}

void WindowSubclasser::RemoveMessage(UINT uMsg, MessageTable& table) {
    if (uMsg == ALL_MESSAGES) {
        // The slots keep their contents but lie past count, so later additions overwrite them from
        // slot 0.
        table.count = 0;
        return;
    }
    if (table.count > 0) {
        auto used = table.slots.begin() + table.count;
        auto slot = std::find(table.slots.begin(), used, uMsg);
        if (slot != used) {
            *slot = 0;
            return;
        }
    }
    // Reached both for a message not in the table and for a table of every message, which has no
    // specific slot to free.
    Report(L"zDelMsg", L"Message &H" + HexText(uMsg) + L" not found in table");
}

SubclassBlock* WindowSubclasser::BlockOf(HWND hWnd) {
    if (!collection_) {
        Report(L"zMap_hWnd", L"Subclassing hasn't been started");
        return nullptr;
    }
    auto entry = FindEntry(hWnd);
    if (entry == collection_->end()) {
        Report(L"zMap_hWnd", L"Window handle isn't subclassed");
        return nullptr;
    }
    return entry->second.get();
}

bool WindowSubclasser::IsSubclassed(HWND hWnd) const {
    return collection_ && std::any_of(collection_->begin(), collection_->end(),
                                      [hWnd](const Entry& entry) { return entry.first == hWnd; });
}

void WindowSubclasser::Report(const std::wstring& routine, const std::wstring& message) {
    log_.WriteError(ownerTypeName_ + L"." + routine + L": " + message);
    // The box shows the message with a full stop, captioned "Error in" plus owner and routine; the
    // log entry has no full stop.
    ShowMessageBox(message + L".", L"Error in " + ownerTypeName_ + L"." + routine,
                   MB_OK | MB_ICONEXCLAMATION);
}

std::vector<WindowSubclasser::Entry>::iterator WindowSubclasser::FindEntry(HWND hWnd) {
    return std::find_if(collection_->begin(), collection_->end(),
                        [hWnd](const Entry& entry) { return entry.first == hWnd; });
}

void WindowSubclasser::ReleaseBlock(SubclassBlock* block) {
    // released makes any later call do nothing.
    if (block->released) return;
    block->released = true;
    RemoveWindowSubclass(block->hWnd, SubclassStub, block->SubclassId());
    // The block is still in the collection when its window is destroyed without Unsubclass.
    if (collection_) {
        auto entry = std::find_if(collection_->begin(), collection_->end(),
                                  [block](const Entry& e) { return e.second.get() == block; });
        if (entry != collection_->end()) collection_->erase(entry);
    }
    auto live = std::find_if(live_.begin(), live_.end(),
                             [block](const auto& b) { return b.get() == block; });
    // Dropping live_'s reference does not free a block whose stub is still running, because the
    // stub holds its own shared pointer.
    if (live != live_.end()) live_.erase(live);
}
