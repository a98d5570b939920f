#pragma once
// The desktop model: which windows each desktop hid when it was last left, which desktop
// is shown, and the few settings taken at start. One instance per process (TheDesktopModel),
// owned by the engine and read by the tray, the options and the exit dialog.
//
// Up to 1024 desktops with up to 1024 recorded windows each are allowed, but only what
// was recorded costs memory: a desktop's row exists once it has been left with windows,
// and rows are only as long as the windows recorded in them.
//
// Besides the rows the model holds the pinned windows: windows the user keeps on every
// desktop. A pinned window is in no desktop's row; a switch never hides it. Windows
// whose hide did not take (an elevated program's windows, which a program without
// elevation cannot hide) are kept on every desktop the same way, but unlike pins no
// journal lists them: nothing of theirs is hidden.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kDesktopLimit = 1024;   // desktops 0 … 1023
inline constexpr int kWindowSlotLimit = 1024; // slots 0 … 1023 per desktop
// Style bits every task window has: visible and bordered (every caption bar has a border).
inline constexpr LONG_PTR kTaskWindowStyle = WS_VISIBLE | WS_BORDER;

// A window hidden when its desktop was left. The process id and caption tell a later
// recovery whether the handle still names the same window.
struct RecordedWindow {
    HWND hwnd = nullptr;
    DWORD processId = 0;
    std::wstring caption;
};

class DesktopModel {
public:
    // Number of valid slots of a desktop. A desktop outside 0 … 1023 raises error 9.
    int32_t windowCount(int desktop) const;
    // The valid slots of a desktop, slot order. A desktop outside 0 … 1023 raises error 9.
    const std::vector<RecordedWindow>& Recorded(int desktop) const;

    // The windows hidden when a desktop is left; replaces what the desktop held.
    // More than 1024 windows or a desktop outside 0 … 1023 raise error 9 and change nothing.
    void RecordLeftDesktop(int desktop, std::vector<RecordedWindow> windows);
    // Appends a window to a desktop's row (a window sent there from the desktop on
    // screen). It leaves every other row and loses its pin. A full row or a desktop
    // outside 0 … 1023 raise error 9 and change nothing.
    void AddToDesktop(int desktop, RecordedWindow window);
    // Takes a window out of every desktop's row.
    void ForgetWindow(HWND hwnd);
    // Forgets every recorded window, pinned ones included.
    void ForgetAllWindows();
    // Keeps only the recorded and pinned windows for which keep is true.
    template <typename Keep>
    void KeepOnly(Keep&& keep);

    // The pinned windows, in the order they were pinned.
    const std::vector<RecordedWindow>& Pinned() const { return pinned_; }
    // The window is pinned (same handle, same process).
    bool IsPinned(HWND hwnd, DWORD processId) const;
    // Pins a window: it leaves every desktop's row. Pinning it again renews its caption.
    void Pin(RecordedWindow window);
    void Unpin(HWND hwnd);

    // The windows whose hide did not take, in the order it was found.
    const std::vector<RecordedWindow>& Unhideable() const { return unhideable_; }
    // Notes that a window's hide did not take: it leaves every desktop's row and stays
    // on every desktop. A window noted before changes nothing.
    void MarkUnhideable(RecordedWindow window);
    bool IsUnhideable(HWND hwnd, DWORD processId) const;
    // The windows noted since the last call, each once, for telling the user.
    std::vector<RecordedWindow> TakeNewlyUnhideable();
    // The pinned windows and those that cannot be hidden: what no switch hides.
    std::vector<RecordedWindow> OnEveryDesktop() const;

    // Bytes the model holds, including the text of its captions.
    size_t MemoryInUse() const;

    int16_t currentDesktop = 0;
    int16_t previousDesktop = 0;
    int32_t desktopCount = 1;
    std::wstring installationKey;
    bool useIcons = false;
    std::wstring startWallpaper;

private:
    std::vector<std::vector<RecordedWindow>> rows_;  // index = desktop; grows on demand
    std::vector<RecordedWindow> pinned_;
    std::vector<RecordedWindow> unhideable_;
    size_t unhideableTold_ = 0;  // unhideable_[0 … unhideableTold_ − 1] were taken
};

template <typename Keep>
void DesktopModel::KeepOnly(Keep&& keep) {
    auto drop = [&](std::vector<RecordedWindow>& windows) {
        std::erase_if(windows, [&](const RecordedWindow& window) { return !keep(window); });
    };
    for (auto& row : rows_) drop(row);
    drop(pinned_);
    size_t told = 0;
    for (size_t i = 0; i < unhideableTold_; ++i) told += keep(unhideable_[i]) ? 1 : 0;
    drop(unhideable_);
    unhideableTold_ = told;
}

// The model of this process.
DesktopModel& TheDesktopModel();

// Raises error 9 unless the desktop number is 0 … 1023.
void CheckDesktopNumber(int desktop);
