#pragma once
// The item record (LVITEMA up to and including lParam) that a list view of another
// process reads and fills. Its layout follows the width of that process, not of this
// program: in a 64-bit process the text pointer and lParam are 8 bytes wide and the
// pointer is aligned to 8, so the record is 48 bytes instead of 36. A 32-bit Plexor on
// 64-bit Windows meets a 64-bit Explorer, and a 64-bit Plexor may meet a 32-bit list view.
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

enum class ProcessWidth { Bits32, Bits64 };

struct ItemRecordLayout {
    size_t size;           // bytes up to and including lParam
    size_t textPointer;    // offset of pszText
    size_t pointerBytes;   // width of pszText and lParam
    size_t textChars;      // offset of cchTextMax
    size_t image;          // offset of iImage
};

inline constexpr ItemRecordLayout kItemRecord32{36, 20, 4, 24, 28};
inline constexpr ItemRecordLayout kItemRecord64{48, 24, 8, 32, 36};
inline constexpr size_t kLargestItemRecord = 48;

constexpr const ItemRecordLayout& ItemRecordLayoutOf(ProcessWidth width) {
    return width == ProcessWidth::Bits64 ? kItemRecord64 : kItemRecord32;
}

// The width of this program's own build; its record is the compiler's LVITEMA.
#if defined(_WIN64)
inline constexpr ProcessWidth kOwnWidth = ProcessWidth::Bits64;
#else
inline constexpr ProcessWidth kOwnWidth = ProcessWidth::Bits32;
#endif
static_assert(ItemRecordLayoutOf(kOwnWidth).size == offsetof(LVITEMA, iIndent));
static_assert(ItemRecordLayoutOf(kOwnWidth).textPointer == offsetof(LVITEMA, pszText));
static_assert(ItemRecordLayoutOf(kOwnWidth).pointerBytes == sizeof(LVITEMA::pszText));
static_assert(ItemRecordLayoutOf(kOwnWidth).textChars == offsetof(LVITEMA, cchTextMax));
static_assert(ItemRecordLayoutOf(kOwnWidth).image == offsetof(LVITEMA, iImage));

// The width of the process behind handle (opened with PROCESS_QUERY_LIMITED_INFORMATION):
// 32-bit on 32-bit Windows and for a WOW64 process, else 64-bit.
ProcessWidth WidthOfProcess(HANDLE process);
// True on 64-bit Windows, whatever this program's own width.
bool SystemIs64Bit();

// The bytes of a record that asks for the text (into textAddress, an address in the list
// view's process, of at most textChars characters) and the image of item index.
std::vector<uint8_t> ItemRequestRecord(ProcessWidth width, UINT mask, int index, uint64_t textAddress,
                                       int textChars);
// The image index in a record the list view filled; 0 when the bytes are too few.
int ItemRecordImage(ProcessWidth width, const std::vector<uint8_t>& record);
