// The file-icon list library as a standard host and an installer meet it: the control in
// the system's ATL control window, and its per-user registration, which unregistering
// takes away completely.
#include "LateBound.h"
#include "MessageBoxRecorder.h"
#include "QuillonTestSupport.h"
#include "RegistrySnapshot.h"
#include "ScopedHandle.h"
#include "StandardHost.h"

#include <gtest/gtest.h>

namespace {

TEST(QuillonRegistration, PerUserRegistrationWritesTheControlAndUnregisteringRemovesEveryKey) {
    HMODULE quillon = LoadRegisteredQuillon();
    ASSERT_NE(quillon, nullptr);
    const std::wstring classes = kUserClasses;
    // The snapshot is taken before installing, so the last check proves the user classes are
    // exactly as before, not only that the keys named here are gone.
    const RegistrySnapshot before = UserClassesSnapshot();

    // InstallForUser with true registers for the current user; the call with false further down
    // unregisters.
    ASSERT_HRESULT_SUCCEEDED(InstallForUser(quillon, true));
    const std::wstring path = PathBesideTests(kQuillonTestBuild);
    EXPECT_EQ(TextValue(HKEY_CURRENT_USER, classes + L"\\Quillonlib.Quillon\\CLSID"), kQuillonClsid);
    const std::wstring server =
        TextValue(HKEY_CURRENT_USER, classes + L"\\CLSID\\" + kQuillonClsid + L"\\InprocServer32");
    // The registered server path is compared ordinally and case-insensitively with the test build
    // beside the tests, so a difference in letter case alone does not fail.
    EXPECT_EQ(CompareStringOrdinal(server.c_str(), -1, path.c_str(), -1, TRUE), CSTR_EQUAL);
    EXPECT_EQ(TextValue(HKEY_CURRENT_USER, classes + L"\\CLSID\\" + kQuillonClsid + L"\\InprocServer32",
                        L"ThreadingModel"),
              L"Apartment");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, classes + L"\\CLSID\\" + kQuillonClsid + L"\\Control"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, classes + L"\\TypeLib\\" + kQuillonLibId + L"\\1.0"));

    ASSERT_HRESULT_SUCCEEDED(InstallForUser(quillon, false));
    // Every key written above, and any other one added, must be gone again.
    EXPECT_TRUE(UserClassesAsBefore(before));
}

TEST(QuillonStandardHost, RunsInTheSystemsAtlControlWindowAndAnswersLookUps) {
    // The recorder exists before the control is made, so any box shown while it is hosted or torn
    // down is caught. It is checked only after the parent is destroyed.
    MessageBoxRecorder boxes;
    ASSERT_NE(LoadRegisteredQuillon(), nullptr);
    // WS_EX_NOACTIVATE keeps the host window from taking the focus.
    HWND parent = CreateWindowExW(WS_EX_NOACTIVATE, L"STATIC", L"Standard host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    {
        // The inner scope ends the host before its parent window is destroyed.
        StandardHost host(kQuillonProgId, parent, RECT{0, 0, 300, 200});
        ASSERT_NE(host.Control(), nullptr);
        ComPtr<IDispatch> control;
        ASSERT_HRESULT_SUCCEEDED(host.Control()->QueryInterface(IID_PPV_ARGS(&control)));
        const ListCounts fresh = CountsOf(control.Get());
        EXPECT_EQ(fresh.small, 3);
        // An empty path is answered with index 1 from the list's first three images, without
        // adding one.
        EXPECT_EQ(LookUp(control.Get(), L"FileIconNumGet", L"").index, 1);
        const LookUpResult first = LookUp(control.Get(), L"FileIconNumGet", L"C:\\Host\\One.QHOST");
        const LookUpResult second = LookUp(control.Get(), L"FileIconNumGet", L"c:\\host\\two.qhost");
        // The path variable is passed by reference, and the look-up leaves it lowered.
        EXPECT_EQ(first.pathAfter, L"c:\\host\\one.qhost");
        EXPECT_EQ(second.index, first.index);
        // A second file of the same type, differing only in case, reuses the index and adds
        // nothing.
        EXPECT_FALSE(second.added);
        const ListCounts counts = CountsOf(control.Get());
        EXPECT_EQ(counts.large, counts.small);
        EXPECT_EQ(counts.tile, counts.small);
        // The three lists stay the same length, and they grow by exactly one only when the first
        // look-up reported an addition.
        EXPECT_EQ(counts.small, first.added ? 4 : 3);
    }
    DestroyWindow(parent);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
