/*
 * Builds and reads list-view item records in the byte layout of the target process's width, and
 * finds out the width of this system and of a given process.
 */
#include "ItemRecordLayout.h"

#include <cstring>

namespace {

void Put(std::vector<uint8_t>& record, size_t offset, const void* value, size_t bytes) {
    std::memcpy(record.data() + offset, value, bytes);
}

}  // namespace

// A 64-bit build can only run on 64-bit Windows; a 32-bit build asks whether it runs under WOW64,
// and a failed query counts as 32-bit Windows.
bool SystemIs64Bit() {
#if defined(_WIN64)
    return true;
#else
    BOOL wow = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow) && wow;
#endif
}

ProcessWidth WidthOfProcess(HANDLE process) {
    if (!SystemIs64Bit()) return ProcessWidth::Bits32;
    BOOL wow = FALSE;
    // A WOW64 process is 32-bit on 64-bit Windows; when the query fails, the process counts as
    // 64-bit.
    if (IsWow64Process(process, &wow) && wow) return ProcessWidth::Bits32;
    return ProcessWidth::Bits64;
}

std::vector<uint8_t> ItemRequestRecord(ProcessWidth width, UINT mask, int index, uint64_t textAddress,
                                       int textChars) {
    const ItemRecordLayout& layout = ItemRecordLayoutOf(width);
    std::vector<uint8_t> record(layout.size, 0);
    const uint32_t mask32 = mask;
    const int32_t item = index;
    const int32_t chars = textChars;
    // mask and iItem sit at offsets 0 and 4 in both layouts, so the own build's LVITEMA offsets
    // serve for either width.
    Put(record, offsetof(LVITEMA, mask), &mask32, 4);
    Put(record, offsetof(LVITEMA, iItem), &item, 4);
    // The address travels as uint64_t so that a 32-bit build can name memory in a 64-bit process;
    // a 32-bit target gets only its low 4 bytes, at offset 20 instead of 24.
    if (layout.pointerBytes == 8) {
        Put(record, layout.textPointer, &textAddress, 8);
    } else {
        const uint32_t address32 = static_cast<uint32_t>(textAddress);
        Put(record, layout.textPointer, &address32, 4);
    }
    Put(record, layout.textChars, &chars, 4);
    return record;
}

int ItemRecordImage(ProcessWidth width, const std::vector<uint8_t>& record) {
    const ItemRecordLayout& layout = ItemRecordLayoutOf(width);
    // A 36-byte record read with the 64-bit layout (image at 36) would need 40 bytes, so it gives
    // 0 instead of reading past the end.
    if (record.size() < layout.image + 4) return 0;
    int32_t image = 0;
    std::memcpy(&image, record.data() + layout.image, 4);
    return image;
}
