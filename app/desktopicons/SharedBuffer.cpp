/*
 * Allocates and frees buffers that live either in another process or in a file-mapping view, and
 * copies data into and out of them. AllocShared chooses the path and fills the private fields
 * through friendship. Write and Read then use memcpy for a view and Write/ReadProcessMemory
 * otherwise, both bounded by size_. Release and the move operations keep a single owner for the
 * handles.
 */
#include "SharedBuffer.h"

#include <cstring>
#include <utility>

bool IsWindowsNT() {
    // The version is asked once, on the first call; when GetVersionExA fails, the NT family is
    // assumed.
    static const bool nt = [] {
        OSVERSIONINFOA version = {};
        version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        if (!GetVersionExA(&version)) return true;
#pragma GCC diagnostic pop
        return version.dwPlatformId >= VER_PLATFORM_WIN32_NT;
    }();
    return nt;
}

SharedBuffer& SharedBuffer::operator=(SharedBuffer&& other) noexcept {
    if (this != &other) {
        // Frees this buffer's own resources before taking the other's; moving a buffer into itself
        // does nothing.
        Release();
        TakeFrom(other);
    }
    return *this;
}

void SharedBuffer::Release() {
    // remote_ is reset first, while handle_ still holds the process the memory was allocated in.
    remote_.Reset();
    view_.Reset();
    handle_.Reset();
    address_ = nullptr;
    size_ = 0;
    // Back to the defaults, so a released buffer reads as invalid and reports this program's
    // width.
    width_ = kOwnWidth;
    mapped_ = false;
}

void SharedBuffer::TakeFrom(SharedBuffer& other) {
    mapped_ = other.mapped_;
    size_ = other.size_;
    width_ = other.width_;
    // The source keeps no address afterwards, so it reads as invalid.
    address_ = std::exchange(other.address_, nullptr);
    handle_ = std::move(other.handle_);
    remote_ = std::move(other.remote_);
    view_ = std::move(other.view_);
    other.size_ = 0;
    other.mapped_ = false;
}

bool SharedBuffer::Write(const void* data, size_t size, size_t offset) const {
    // The range check avoids overflow by testing the offset first, then the size against what
    // remains: with size_ 48 and offset 40, at most 8 bytes pass.
    if (!Valid() || offset > size_ || size > size_ - offset) return false;
    char* target = static_cast<char*>(address_) + offset;
    if (mapped_) {
        std::memcpy(target, data, size);
        return true;
    }
    SIZE_T written = 0;
    // A partial copy counts as a failure.
    return WriteProcessMemory(handle_.Get(), target, data, size, &written) && written == size;
}

bool SharedBuffer::Read(void* data, size_t size, size_t offset) const {
    if (!Valid() || offset > size_ || size > size_ - offset) return false;
    const char* source = static_cast<const char*>(address_) + offset;
    if (mapped_) {
        std::memcpy(data, source, size);
        return true;
    }
    SIZE_T read = 0;
    return ReadProcessMemory(handle_.Get(), source, data, size, &read) && read == size;
}

SharedBuffer AllocShared(size_t size, const std::string& name, HWND window, bool forceMapping) {
    SharedBuffer buffer;
    if (size == 0) return buffer;
    if (IsWindowsNT() && !forceMapping) {
        DWORD processId = 0;
        // The memory goes into the process that owns the window, where the list view will read it.
        if (!window || !GetWindowThreadProcessId(window, &processId) || processId == 0) return buffer;
        buffer.handle_.Reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                                             PROCESS_QUERY_LIMITED_INFORMATION,
                                         FALSE, processId));
        if (!buffer.handle_) return buffer;
        // The target's width decides which record layout callers write into this buffer.
        buffer.width_ = WidthOfProcess(buffer.handle_.Get());
        void* address = VirtualAllocEx(buffer.handle_.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!address) return SharedBuffer();
        // From here on the allocation has an owner, so the early return below the 4 GB check frees
        // it together with the process handle.
        buffer.remote_.Reset({buffer.handle_.Get(), address});
        // A 32-bit process can only be handed an address below 4 GB.
        if (buffer.width_ == ProcessWidth::Bits32 && reinterpret_cast<uintptr_t>(address) > 0xFFFFFFFFu)
            return SharedBuffer();
        buffer.address_ = address;
    } else {
        // An unnamed or named mapping backed by the paging file; a name lets other processes open
        // the same memory.
        buffer.handle_.Reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                static_cast<DWORD>(size), name.empty() ? nullptr : name.c_str()));
        if (!buffer.handle_) return buffer;
        buffer.view_.Reset(MapViewOfFile(buffer.handle_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (!buffer.view_) return SharedBuffer();
        // mapped_ switches Write and Read to plain memcpy; width_ stays this program's width.
        buffer.mapped_ = true;
        buffer.address_ = buffer.view_.Get();
    }
    buffer.size_ = size;
    return buffer;
}

// Does what the destructor does; the emptied buffer can be assigned again.
void FreeShared(SharedBuffer& buffer) { buffer.Release(); }
