#pragma once
// On 64-bit Windows the heap, and with it every image list handle, lies above 2^32;
// Wine's 64-bit heap stays below, so a handle cut to 32 bits would pass every test there.
// This stand-in makes the process's heap behave as Windows does: the free address space
// below 2^32 is reserved and the heap's free blocks below are used up, so every block the
// heap hands out from then on (image lists made by comctl32 among them) lies above 2^32.
// For the rest of the test process; each test runs in a process of its own.
#include <windows.h>

// True when new heap blocks now lie above 2^32; false in a 32-bit process, where handles
// are 32 bits wide.
bool MoveNewHeapBlocksAboveFourGigabytes();

inline bool IsAboveFourGigabytes(const void* handle) {
    return (static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(handle)) >> 32) != 0;
}
