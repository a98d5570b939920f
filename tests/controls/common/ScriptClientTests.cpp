// A script host's journey with the three control libraries: a VBScript run by the
// system's cscript creates Lintel, Quillon and Vantor by class name with no container,
// calls members with good and bad arguments under On Error Resume Next and writes
// Err.Number, Err.Description and Err.Source of each call. The script must end by
// itself (a library that shows a box nobody can see makes it hang), each bad argument
// must come back as its error, and the good calls, also with the script's variables
// passed by reference, must give their results. The shipped libraries are used, as a
// script host finds them.
#include "ComPtr.h"
#include "ControlLibraryUnderTest.h"
#include "LateBound.h"
#include "ScopedHandle.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// One shipped library, registered by class name for as long as the test runs.
class RegisteredLibrary {
public:
    explicit RegisteredLibrary(const wchar_t* fileName) : module_(LoadLibraryW(PathBesideTests(fileName).c_str())) {
        if (module_) registered_ = SUCCEEDED(Entry("DllRegisterServer")());
    }
    ~RegisteredLibrary() {
        if (registered_) Entry("DllUnregisterServer")();
        if (module_) FreeLibrary(module_);
    }
    RegisteredLibrary(const RegisteredLibrary&) = delete;
    RegisteredLibrary& operator=(const RegisteredLibrary&) = delete;

    bool Registered() const { return registered_; }

private:
    using ServerEntry = HRESULT(WINAPI*)();
    ServerEntry Entry(const char* name) const {
        return reinterpret_cast<ServerEntry>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

    HMODULE module_;
    bool registered_ = false;
};

struct WindowSearch {
    DWORD processId;
    HWND found = nullptr;
};

BOOL CALLBACK FindVisibleWindowOfProcess(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
    search.found = window;
    return FALSE;
}

BOOL CALLBACK AppendChildText(HWND child, LPARAM context) {
    wchar_t text[512] = {};
    GetWindowTextW(child, text, 512);
    if (text[0]) *reinterpret_cast<std::wstring*>(context) += std::wstring(L" / ") + text;
    return TRUE;
}

// The caption and texts of a window, to say what a box showed.
std::wstring TextsOf(HWND window) {
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    std::wstring texts = caption;
    EnumChildWindows(window, &AppendChildText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// The lines of a UTF-16 text file as the script host writes them (with its byte-order
// mark, lines ended by CR LF).
std::vector<std::wstring> LinesOf(const std::wstring& path) {
    std::string bytes;
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    char block[4096];
    DWORD read = 0;
    while (file && ReadFile(file.Get(), block, sizeof block, &read, nullptr) && read > 0) bytes.append(block, read);
    std::wstring text(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Each call of the script, as <call>|<Err.Number>|<Err.Description>|<Err.Source>|<result>.
const wchar_t* const kExpectedLines[] = {
    L"Lintel CreateObject|0|||_q_lintel6_ctl",
    L"AddTab One|0|||0 1",
    L"TabsCollection.Add Two|0|||2",
    L"TabsCollection.Remove 99|9|Subscript out of range|Lintel.Tabs_col|2",
    L"TabsCollection.Item nine|5|Invalid procedure call or argument|Lintel.Tabs_col|",
    L"TabsCollection.Item of a variable|0|||Two",
    L"TabAlign = 9|380|Invalid property value|Lintel.q_lintel6_ctl|0",
    L"TabAlign = left|13|Type mismatch|Microsoft VBScript runtime error|0",
    L"TabAlign = a variable|0|||3",
    L"AddTab at a used key|457|This key is already associated with an element of this collection|Lintel.Tabs_col|2",
    L"TabsCollection.Remove a variable|0|||1 Two",
    L"Quillon CreateObject|0|||_Quillon",
    L"FileIconNumGetEx of a variable|0|||Integer c:\\hexaplane script\\report.txt",
    L"FileIconNumGetEx of a blank variable|0|||1",
    L"FileIconNumGet with a flag variable|0|||Boolean True c:\\hexaplane script\\notes.hxq",
    L"FileIconNumGetEx of an array|13|Type mismatch|Microsoft VBScript runtime error|",
    L"FileIconNumGetEx of a literal|0|||1",
    L"Vantor CreateObject|0|||_ScreenShot",
    L"ScreenShotMode = 7|380|Invalid property value|ScreenShot.ScreenShotMode|0",
    L"Shot 1, 0|-2147211504|Ungültiges Fenster-Handle: 0|ScreenShot.Shot|True",
    L"Window = 0|-2147211504|Ungültiges Fenster-Handle: 0|ScreenShot.Window|0",
    L"Shot 0|0|||False",
};

// A control created by class name, as a host without a container creates it.
ComPtr<IDispatch> CreatedByClassName(const wchar_t* progId) {
    CLSID clsid{};
    ComPtr<IDispatch> object;
    if (SUCCEEDED(CLSIDFromProgID(progId, &clsid)))
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object));
    return object;
}

HRESULT InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANTARG> reversedArguments,
                     VARIANT* result) {
    DISPID dispid = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid);
    if (FAILED(hr)) return hr;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversedArguments.data(), nullptr, static_cast<UINT>(reversedArguments.size()), 0};
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    return object->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
}

}  // namespace

// Other hosts pass their variables by reference in the variable's own type (a Boolean
// kept as a 16-bit Integer, a Long, a String) or as a variant: each is taken wherever the
// member wants a string or number, by value or by reference, and what the member gives
// back lands in the host's variable in that variable's type.
TEST(ScriptClient, AHostsVariablesByReferenceAreTakenAndGetTheResultsBack) {
    RegisteredLibrary lintel(L"Lintel.dll"), quillon(L"Quillon.dll");
    ASSERT_TRUE(lintel.Registered() && quillon.Registered());
    ComPtr<IDispatch> icons = CreatedByClassName(L"Quillonlib.Quillon");
    ComPtr<IDispatch> tabs = CreatedByClassName(L"Lintel.q_lintel6_ctl");
    ASSERT_TRUE(icons && tabs);

    Variant path(L"C:\\Hexaplane Host\\Notes.HXR");
    VARIANT pathReference{};
    pathReference.vt = VT_BYREF | VT_VARIANT;
    pathReference.pvarVal = &path.Get();
    SHORT added = 0;
    VARIANT addedReference{};
    addedReference.vt = VT_BYREF | VT_I2;
    addedReference.piVal = &added;
    Variant index;
    ASSERT_HRESULT_SUCCEEDED(
        InvokeByName(icons.Get(), L"FileIconNumGet", DISPATCH_METHOD, {addedReference, pathReference}, index.Receive()));
    EXPECT_EQ(index.Type(), VT_I2);
    EXPECT_EQ(path.Type(), VT_BSTR);
    EXPECT_EQ(path.AsText(), L"c:\\hexaplane host\\notes.hxr");
    EXPECT_EQ(added, -1) << "the flag of a new icon did not reach the host's Integer";

    LONG side = 3;
    VARIANT sideReference{};
    sideReference.vt = VT_BYREF | VT_I4;
    sideReference.plVal = &side;
    ASSERT_HRESULT_SUCCEEDED(InvokeByName(tabs.Get(), L"TabAlign", DISPATCH_PROPERTYPUT, {sideReference}, nullptr));
    EXPECT_EQ(GetProperty(tabs.Get(), L"TabAlign").AsLong(), 3);

    Variant collection = GetProperty(tabs.Get(), L"TabsCollection");
    ASSERT_EQ(collection.Type(), VT_DISPATCH);
    CallMember(collection.Get().pdispVal, L"Add", {Variant(L"k"), Variant(0L), Variant(L"A"), Variant(L""),
                                                   Variant(L""), Variant(L"k")});
    BSTR text = SysAllocString(L"Renamed");
    VARIANT textReference{};
    textReference.vt = VT_BYREF | VT_BSTR;
    textReference.pbstrVal = &text;
    Variant item = GetProperty(collection.Get().pdispVal, L"Item", {Variant(L"k")});
    ASSERT_EQ(item.Type(), VT_DISPATCH);
    ASSERT_HRESULT_SUCCEEDED(InvokeByName(item.Get().pdispVal, L"sText", DISPATCH_PROPERTYPUT, {textReference}, nullptr));
    EXPECT_EQ(GetProperty(item.Get().pdispVal, L"sText").AsText(), L"Renamed");
    SysFreeString(text);
}

TEST(ScriptClient, EveryBadArgumentComesBackAsItsErrorAndTheScriptEndsByItself) {
    RegisteredLibrary lintel(L"Lintel.dll"), quillon(L"Quillon.dll"), vantor(L"Vantor.dll");
    ASSERT_TRUE(lintel.Registered() && quillon.Registered() && vantor.Registered());

    TempFolder folder;
    const std::wstring output = folder.Path() + L"calls.txt";
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(system) + L"\\cscript.exe\" //nologo \"" +
                               PathBesideTests(L"ScriptClient.vbs") + L"\" \"" + output + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &started));
    KernelHandle process(started.hProcess), thread(started.hThread);

    // The script either ends or shows a window that nobody in a script host can answer.
    std::wstring shownWindow;
    while (WaitForSingleObject(process.Get(), 100) == WAIT_TIMEOUT) {
        WindowSearch search{started.dwProcessId};
        EnumWindows(&FindVisibleWindowOfProcess, reinterpret_cast<LPARAM>(&search));
        if (!search.found) continue;
        shownWindow = TextsOf(search.found);
        TerminateProcess(process.Get(), 1);
        WaitForSingleObject(process.Get(), INFINITE);
    }
    ASSERT_EQ(shownWindow, L"") << "the script host showed a window: " << Narrow(shownWindow);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);

    const std::vector<std::wstring> lines = LinesOf(output);
    const size_t expected = std::size(kExpectedLines);
    for (size_t i = 0; i < expected; ++i) {
        ASSERT_LT(i, lines.size()) << "the script wrote no line for: " << Narrow(kExpectedLines[i]);
        EXPECT_EQ(Narrow(lines[i]), Narrow(kExpectedLines[i]));
    }
    EXPECT_EQ(lines.size(), expected);
}
