#include "HighAddressHeap.h"

namespace {

constexpr ULONG_PTR kAllocationGranularity = 0x10000;

// Reserves (never commits) every free range of address space below 2^32.
void ReserveFreeAddressSpaceBelowFourGigabytes() {
    constexpr unsigned long long kLimit = 0x100000000ull;
    unsigned long long address = kAllocationGranularity;
    while (address < kLimit) {
        MEMORY_BASIC_INFORMATION region{};
        if (!VirtualQuery(reinterpret_cast<void*>(static_cast<ULONG_PTR>(address)), &region, sizeof region)) break;
        const unsigned long long end = reinterpret_cast<ULONG_PTR>(region.BaseAddress) + region.RegionSize;
        if (region.State == MEM_FREE) {
            const unsigned long long start = (address + kAllocationGranularity - 1) & ~(kAllocationGranularity - 1);
            const unsigned long long stop = end < kLimit ? end : kLimit;
            if (stop > start)
                VirtualAlloc(reinterpret_cast<void*>(static_cast<ULONG_PTR>(start)), static_cast<SIZE_T>(stop - start),
                             MEM_RESERVE, PAGE_NOACCESS);
        }
        if (end <= address) break;
        address = end;
    }
}

}  // namespace

bool MoveNewHeapBlocksAboveFourGigabytes() {
    if constexpr (sizeof(void*) < 8) {
        return false;
    } else {
        ReserveFreeAddressSpaceBelowFourGigabytes();
        // Small blocks take the heap's free space below 2^32 until the heap has to grow,
        // which it can only do above. The blocks stay taken for the life of the process.
        HANDLE heap = GetProcessHeap();
        for (int i = 0; i < 4'000'000; ++i) {
            void* block = HeapAlloc(heap, 0, 16);
            if (!block) return false;
            if (IsAboveFourGigabytes(block)) return true;
        }
        return false;
    }
}
