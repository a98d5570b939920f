// The file-icon list under a long run: 10,000 look-ups through its automation members
// (2,500 file types, each asked for twice, in the open state and beside a folder), timed,
// with the process's GDI and USER objects counted before and after. Prints its figures;
// the last line reads "objects left behind: gdi <n>, user <n>".
#include "ComPtr.h"
#include "GuiObjectCounts.h"
#include "LateBound.h"
#include "PathRoutines.h"
#include "ScopedHandle.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <string>

namespace {

// The control's class and its automation interface's numbers of a look-up.
constexpr CLSID kQuillonClsid = {0xBB64F4C3, 0x2A23, 0x44F5, {0x8A, 0xDB, 0xBF, 0x32, 0xF4, 0x62, 0x68, 0x58}};
// Each of these types is looked up four times in the timed round, so 2,500 × 4 = 10,000 look-ups.
constexpr int kTypes = 2500;

using GetClassObjectProc = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

// Wraps the path in a by-reference BSTR VARIANT, calls the named automation member and returns the
// long it answers.
long LookUp(IDispatch* control, const wchar_t* member, const std::wstring& path) {
    BSTR text = SysAllocString(path.c_str());
    VARIANT reference;
    reference.vt = VT_BSTR | VT_BYREF;
    reference.pbstrVal = &text;
    const long index = CallMember(control, member, {Variant(reference)}).AsLong();
    // The BSTR is freed only after the call has returned, so the VARIANT borrows it for the call's
    // length.
    SysFreeString(text);
    return index;
}

// Reads the named property as a long, widens it through LONG_PTR to an image-list handle, and asks
// the common controls for its image count.
int ImageCount(IDispatch* control, const wchar_t* handle) {
    return ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(
        static_cast<LONG_PTR>(GetProperty(control, handle).AsLong())));
}

}  // namespace

int wmain() {
    CoInitialize(nullptr);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The DLL is looked for beside the running executable, whatever the current folder is.
    const std::wstring library = PathFolderPart(self) + L"Quillon.dll";
    LoadedModule quillon(LoadLibraryW(library.c_str()));
    if (!quillon) {
        std::printf("Quillon.dll not found beside the benchmark\n");
        return 1;
    }
    auto getClassObject = reinterpret_cast<GetClassObjectProc>(
        reinterpret_cast<void*>(GetProcAddress(quillon.Get(), "DllGetClassObject")));
    ComPtr<IClassFactory> factory;
    ComPtr<IDispatch> control;
    // The short-circuit order matters: factory is dereferenced only after DllGetClassObject has
    // been found and has succeeded.
    if (!getClassObject || FAILED(getClassObject(kQuillonClsid, IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateInstance(nullptr, IID_PPV_ARGS(&control)))) {
        std::printf("the control cannot be made\n");
        return 1;
    }

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = temp;
    const auto round = [&](int first, int count) {
        long lookups = 0;
        for (int i = first; i < first + count; ++i) {
            // Each i gives its own extension, e.g. i = 7 gives c:\bench\file7.qbench7, so every
            // pass asks about a new file type.
            const std::wstring file = L"c:\\bench\\file" + std::to_wstring(i) + L".qbench" + std::to_wstring(i);
            LookUp(control.Get(), L"FileIconNumGet", file);
            LookUp(control.Get(), L"FileIconNumGet", file);
            LookUp(control.Get(), L"FileOpenIconNumGet", file);
            LookUp(control.Get(), L"FileIconNumGet", folder);
            lookups += 4;
        }
        return lookups;
    };

    // Types 2500 to 2502 lie outside the timed range 0 to 2499, so caches filled once and kept are
    // filled before the counts are taken.
    round(kTypes, 3);  // what the shell and the lists keep for good
    const GuiObjectCounts before = CurrentGuiObjectCounts();
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const long lookups = round(0, kTypes);
    QueryPerformanceCounter(&end);
    const GuiObjectCounts after = CurrentGuiObjectCounts();

    // Ticks over ticks per second, e.g. 25,000,000 ticks at 10,000,000 per second give 2.5 s, or
    // 250 us each over 10,000 look-ups.
    const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    std::printf("look-ups: %ld in %.2f s, %.1f us each\n", lookups, seconds, seconds * 1e6 / lookups);
    std::printf("images per list: large %d, small %d, tile %d\n", ImageCount(control.Get(), L"himl"),
                ImageCount(control.Get(), L"hsiml"), ImageCount(control.Get(), L"htiml"));
    std::printf("gdi objects: %lu before, %lu after\n", before.gdi, after.gdi);
    std::printf("user objects: %lu before, %lu after\n", before.user, after.user);
    std::printf("objects left behind: gdi %ld, user %ld\n", static_cast<long>(after.gdi) - static_cast<long>(before.gdi),
                static_cast<long>(after.user) - static_cast<long>(before.user));
    // Both interfaces are released before CoUninitialize, so no COM object outlives the apartment.
    control.Reset();
    factory.Reset();
    CoUninitialize();
    // Exit code 2 when either count changed tells a script that objects were left behind, apart
    // from the 1 returned when the control cannot be made.
    return after == before ? 0 : 2;
}
