#pragma once
// What a call of the bad-argument test leaves behind, seen from inside the calling thread:
// the modal windows it opened (closed again by a thread timer that runs in every modal
// loop) and the GDI and USER objects and windows of the process.
#include "GuiObjectCounts.h"

#include <windows.h>

#include <string>
#include <vector>

// Closes every visible window of this thread other than form that appears while it lives,
// and remembers each as "<class> \"<title>\"". One at a time in a program.
class ModalWindowWatch {
public:
    explicit ModalWindowWatch(HWND form);
    ~ModalWindowWatch();
    ModalWindowWatch(const ModalWindowWatch&) = delete;
    ModalWindowWatch& operator=(const ModalWindowWatch&) = delete;

    size_t Closed() const;
    const std::wstring& ClosedWindow(size_t index) const;

    struct Windows {
        HWND form = nullptr;
        std::vector<std::wstring> closed;
    };

private:
    Windows windows_;
    UINT_PTR timer_;
};

struct ObjectCounts {
    GuiObjectCounts gui;
    long windows = 0;  // of this thread, with their children
};

ObjectCounts CurrentObjectCounts();
// " GDI +2 windows +1", or empty when nothing grew.
std::wstring GrowthOf(const ObjectCounts& before, const ObjectCounts& after);
