/*
 * Support for the desktop icon tests. IconPlaces points the engine's store root at a fresh
 * temporary folder and empties the list of located desktop windows, then restores the old
 * locations and empties the list again when it goes away. MainFormIcons creates a hidden window,
 * subclasses it with itself as the callback, and builds a DesktopIconTweaking over that window,
 * its mirror and either the caller's timer or its own recording timer. The free functions write
 * layout files byte for byte and read them back through the profile API, independently of the code
 * under test.
 */
#include "IconTestSupport.h"

#include "SubclassBlock.h"

#include <vector>

// The current locations are saved before the store root is replaced, so the destructor can put
// them back unchanged.
IconPlaces::IconPlaces() : previous_(CurrentEngineLocations()) {
    EngineLocations locations = previous_;
    locations.storeRoot = store_.Path();
    UseEngineLocations(locations);
    // Clearing here and in the destructor keeps windows located by one test from reaching the
    // next.
    TheDesktopViewWindows() = {};
}

IconPlaces::~IconPlaces() {
    UseEngineLocations(previous_);
    TheDesktopViewWindows() = {};
}

// Desktop 2 gives the store path followed by "2.twk".
std::wstring IconPlaces::LayoutFile(int desktop) const { return store_.Path() + std::to_wstring(desktop) + L".twk"; }

MainFormIcons::MainFormIcons(RebuildTimer* timer, std::wstring hookLibrary) {
    window_ = CreateWindowExW(0, L"STATIC", L"Brannock's Polyplane Settings", WS_OVERLAPPED, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
    // The subclass is in place before tweaking is built, so messages arriving during setup already
    // reach the callback.
    subclasser_.Subclass(window_, 0, this);
    if (hookLibrary.empty()) hookLibrary = DesktopIconTweaking::DefaultHookLibraryPath();
    // The tweaking object is given the window, the mirror, a timer and the subclasser, so it is
    // built last here and released first in the destructor.
    tweaking_ = std::make_unique<DesktopIconTweaking>(window_, mirror_, timer ? *timer : recordingTimer_, &subclasser_,
                                                      hookLibrary);
}

MainFormIcons::~MainFormIcons() {
    // Released before unsubclassing and destroying the window it was given.
    tweaking_.reset();
    subclasser_.UnsubclassAll();
    DestroyWindow(window_);
}

void MainFormIcons::OnSubclassedMessage(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND, UINT uMsg, WPARAM wParam,
                             LPARAM lParam, LONG_PTR&) {
    // Only the hook's message is watched: after a release it still arrives here if the
    // hook went on reporting.
    if (!bBefore) return;
    // Every message seen before its handler is counted and logged as "wParam:lParam", not only the
    // hook's message.
    ++reportsSeen_;
    reportLog_ += std::to_wstring(static_cast<int32_t>(wParam)) + L":" + std::to_wstring(static_cast<int32_t>(lParam)) + L" ";
    // Forwarded only while tweaking exists and the message equals tweakMessage, which is 0 when no
    // hook was installed.
    if (tweaking_ && uMsg == tweaking_->tweakMessage()) tweaking_->OnTweakReport(wParam, lParam, bHandled, lReturn);
}

void WriteRawFile(const std::wstring& path, const std::string& text) {
    // CREATE_ALWAYS replaces any earlier file, so the bytes written are the whole file.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::wstring LayoutValue(const std::wstring& file, const std::wstring& section, const std::wstring& key) {
    wchar_t buffer[1024] = {};
    // The "<absent>" default lets a test tell a missing key from an empty value.
    GetPrivateProfileStringW(section.c_str(), key.c_str(), L"<absent>", buffer, 1024, file.c_str());
    return buffer;
}

std::vector<std::wstring> LayoutKeys(const std::wstring& file, const std::wstring& section) {
    std::vector<wchar_t> buffer(32768);
    // With a null key name, the API fills the buffer with every key name in the section, each
    // ending in NUL, and returns the characters copied.
    DWORD length = GetPrivateProfileStringW(section.c_str(), nullptr, L"", buffer.data(),
                                            static_cast<DWORD>(buffer.size()), file.c_str());
    std::vector<std::wstring> keys;
    for (DWORD start = 0; start < length;) {
        std::wstring key(buffer.data() + start);
        // An empty name marks the final double NUL and ends the walk.
        if (key.empty()) break;
        start += static_cast<DWORD>(key.size()) + 1;
        keys.push_back(key);
    }
    return keys;
}
