/*
 * Holds, for each desktop, the windows hidden when it was last left, plus two lists of windows
 * kept on every desktop: the pinned ones and those whose hide did not take. Rows are created only
 * by RecordLeftDesktop, which AddToDesktop also goes through. A desktop that was never left with
 * windows has no row, and reading it returns a shared empty list. The methods that add a window
 * first take its handle out of the other rows, so a handle is not recorded twice across desktops.
 * MemoryInUse adds up what these containers and their captions hold.
 */
#include "DesktopModel.h"

#include "AppError.h"

namespace {

// A static empty list lets Recorded return a reference for desktops without a row. It lives as
// long as the process.
const std::vector<RecordedWindow>& NoWindows() {
    static const std::vector<RecordedWindow> none;
    return none;
}

// Heap bytes of a text beyond the object itself (short texts live inside the object).
size_t TextHeapBytes(const std::wstring& text) {
    // A default string's capacity is its inline buffer, so any larger capacity means a heap block.
    // For example, a capacity of 20 counts (20 + 1) × 2 = 42 bytes with Windows' 2-byte wchar_t,
    // the + 1 being the terminator.
    static const size_t inlineCapacity = std::wstring().capacity();
    return text.capacity() > inlineCapacity ? (text.capacity() + 1) * sizeof(wchar_t) : 0;
}

}  // namespace

void CheckDesktopNumber(int desktop) {
    // Error 9 is raised for any number outside 0 … kDesktopLimit − 1.
    if (desktop < 0 || desktop >= kDesktopLimit) throw RuntimeFailure(RuntimeError::SubscriptOutOfRange);
}

const std::vector<RecordedWindow>& DesktopModel::Recorded(int desktop) const {
    CheckDesktopNumber(desktop);
    // A valid desktop past the end of rows_ has never been recorded, so it reads as empty.
    return static_cast<size_t>(desktop) < rows_.size() ? rows_[desktop] : NoWindows();
}

int32_t DesktopModel::windowCount(int desktop) const { return static_cast<int32_t>(Recorded(desktop).size()); }

void DesktopModel::RecordLeftDesktop(int desktop, std::vector<RecordedWindow> windows) {
    CheckDesktopNumber(desktop);
    // Checked before anything changes, so a failure leaves the model as it was.
    if (windows.size() > static_cast<size_t>(kWindowSlotLimit))
        throw RuntimeFailure(RuntimeError::SubscriptOutOfRange);
    // An empty list for a desktop without a row creates no row, so memory grows only for desktops
    // that hold windows.
    if (windows.empty() && static_cast<size_t>(desktop) >= rows_.size()) return;
    // Growing fills the rows between with empty lists. For example, 2 rows and desktop 5 give 6
    // rows.
    if (static_cast<size_t>(desktop) >= rows_.size()) rows_.resize(desktop + 1);
    // Trims spare capacity so the row costs only its windows, which is what MemoryInUse counts.
    windows.shrink_to_fit();
    rows_[desktop] = std::move(windows);
}

void DesktopModel::AddToDesktop(int desktop, RecordedWindow window) {
    CheckDesktopNumber(desktop);
    // Works on a copy so that the full-row check below can throw with the stored row untouched.
    std::vector<RecordedWindow> row = Recorded(desktop);
    // Dropping an earlier entry of the same handle first avoids a duplicate, and that entry does
    // not count against the limit.
    std::erase_if(row, [&](const RecordedWindow& recorded) { return recorded.hwnd == window.hwnd; });
    if (row.size() >= static_cast<size_t>(kWindowSlotLimit)) throw RuntimeFailure(RuntimeError::SubscriptOutOfRange);
    // The handle is kept before window is moved from.
    const HWND hwnd = window.hwnd;
    row.push_back(std::move(window));
    // ForgetWindow and Unpin must run before the row is stored, or ForgetWindow would erase the
    // entry just added.
    ForgetWindow(hwnd);
    Unpin(hwnd);
    RecordLeftDesktop(desktop, std::move(row));
}

void DesktopModel::ForgetWindow(HWND hwnd) {
    for (auto& row : rows_)
        std::erase_if(row, [hwnd](const RecordedWindow& recorded) { return recorded.hwnd == hwnd; });
}

void DesktopModel::ForgetAllWindows() {
    // Swapping with empty vectors frees their capacity, which clear would keep.
    std::vector<std::vector<RecordedWindow>>().swap(rows_);
    std::vector<RecordedWindow>().swap(pinned_);
    std::vector<RecordedWindow>().swap(unhideable_);
    // Starts the told count again so the next TakeNewlyUnhideable sees any later entries from the
    // first.
    unhideableTold_ = 0;
}

// Handle and process must both match, since a freed handle may name another program's window
// later.
bool DesktopModel::IsPinned(HWND hwnd, DWORD processId) const {
    for (const RecordedWindow& pinned : pinned_)
        if (pinned.hwnd == hwnd && pinned.processId == processId) return true;
    return false;
}

void DesktopModel::Pin(RecordedWindow window) {
    // Unpinning first makes a repeated pin replace the old entry, renewing its caption, instead of
    // adding a second one.
    Unpin(window.hwnd);
    ForgetWindow(window.hwnd);
    pinned_.push_back(std::move(window));
}

void DesktopModel::Unpin(HWND hwnd) {
    std::erase_if(pinned_, [hwnd](const RecordedWindow& pinned) { return pinned.hwnd == hwnd; });
}

void DesktopModel::MarkUnhideable(RecordedWindow window) {
    ForgetWindow(window.hwnd);
    // The window leaves every row even when it was noted before.
    if (IsUnhideable(window.hwnd, window.processId)) return;
    unhideable_.push_back(std::move(window));
}

bool DesktopModel::IsUnhideable(HWND hwnd, DWORD processId) const {
    for (const RecordedWindow& window : unhideable_)
        if (window.hwnd == hwnd && window.processId == processId) return true;
    return false;
}

std::vector<RecordedWindow> DesktopModel::TakeNewlyUnhideable() {
    // Returns the entries from unhideableTold_ on. For example, with 5 entries and 3 told, entries
    // 3 and 4 come back and the told count becomes 5.
    std::vector<RecordedWindow> news(unhideable_.begin() + static_cast<std::ptrdiff_t>(unhideableTold_),
                                     unhideable_.end());
    unhideableTold_ = unhideable_.size();
    return news;
}

std::vector<RecordedWindow> DesktopModel::OnEveryDesktop() const {
    // Pinned windows come first, then the unhideable ones. No entry is dropped when a handle is in
    // both lists.
    std::vector<RecordedWindow> windows = pinned_;
    windows.insert(windows.end(), unhideable_.begin(), unhideable_.end());
    return windows;
}

// The estimate counts the object, each vector by its capacity rather than its size, and the heap
// text of every caption.
size_t DesktopModel::MemoryInUse() const {
    size_t bytes = sizeof(*this) + TextHeapBytes(installationKey) + TextHeapBytes(startWallpaper);
    bytes += rows_.capacity() * sizeof(std::vector<RecordedWindow>);
    for (const auto& row : rows_) {
        bytes += row.capacity() * sizeof(RecordedWindow);
        for (const auto& window : row) bytes += TextHeapBytes(window.caption);
    }
    bytes += pinned_.capacity() * sizeof(RecordedWindow);
    for (const auto& window : pinned_) bytes += TextHeapBytes(window.caption);
    bytes += unhideable_.capacity() * sizeof(RecordedWindow);
    for (const auto& window : unhideable_) bytes += TextHeapBytes(window.caption);
    return bytes;
}

// Created on the first call and shared by every caller after that.
DesktopModel& TheDesktopModel() {
    static DesktopModel model;
    return model;
}
