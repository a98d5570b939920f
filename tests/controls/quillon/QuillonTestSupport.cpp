/*
 * Implements the helpers the file-icon list tests share: loading the registered test build, a form
 * hosting one control, a by-reference look-up, and reading the three native image lists.
 * QuillonForm loads the library before it creates its window and control, and it drains the
 * message queue so start-up messages are handled before a test uses the control. Its destructor
 * releases the control before destroying the window the control sits in. LookUp owns the string it
 * passes and reads back what the callee left in both referenced variables. CountsOf reads each
 * list through ListHandle.
 */
#include "QuillonTestSupport.h"

#include "LateBound.h"
#include "WindowClass.h"

#include <gtest/gtest.h>
#include <shellapi.h>

namespace {

constexpr wchar_t kFormClass[] = L"QuillonTestForm";

// Handles every queued message without waiting, then returns once the queue is empty.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

HMODULE LoadRegisteredQuillon() { return LoadRegisteredControlLibrary(kQuillonTestBuild); }

QuillonForm::QuillonForm() {
    EXPECT_NE(LoadRegisteredQuillon(), nullptr);
    RegisterWindowClass(kFormClass, DefWindowProcW);
    form_ = CreateWindowExW(0, kFormClass, L"Form", WS_POPUP | WS_CLIPCHILDREN, 100, 100, 420, 320, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    // Shown without taking the focus from tests that run beside these ones.
    ShowWindow(form_, SW_SHOWNOACTIVATE);
    AmbientProperties ambient;
    ambient.userMode = true;
    ambient.displayName = L"Quillon1";
    control_ = std::make_unique<AxControl>(kQuillonProgId, form_, RECT{10, 10, 310, 210}, ambient);
    PumpMessages();
}

QuillonForm::~QuillonForm() {
    // The control goes first, while its parent window still exists.
    control_.reset();
    DestroyWindow(form_);
}

LookUpResult LookUp(IDispatch* control, const wchar_t* member, const std::wstring& path) {
    // The BSTR is built with an explicit length, so the whole std::wstring is copied even if it
    // holds a null.
    BSTR text = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
    VARIANT_BOOL added = VARIANT_FALSE;
    VARIANT pathReference;
    // Passed by reference, the callee may free this BSTR and store another in text. The one freed
    // at the end is whatever text holds after the call.
    pathReference.vt = VT_BSTR | VT_BYREF;
    pathReference.pbstrVal = &text;
    VARIANT addedReference;
    addedReference.vt = VT_BOOL | VT_BYREF;
    addedReference.pboolVal = &added;
    LookUpResult result{-1, false, L""};
    try {
        result.index = CallMember(control, member, {Variant(pathReference), Variant(addedReference)}).AsLong();
    } catch (...) {
        SysFreeString(text);
        throw;
    }
    // Any non-zero VARIANT_BOOL the callee wrote counts as true.
    result.added = added != VARIANT_FALSE;
    result.pathAfter.assign(text, SysStringLen(text));
    SysFreeString(text);
    return result;
}

HIMAGELIST ListHandle(IDispatch* control, const wchar_t* property) {
    Variant value = GetProperty(control, property);
    // The handle may come back as a 64-bit VT_I8 or as a 32-bit long, and both are widened through
    // LONG_PTR.
    if (value.Type() == VT_I8) return reinterpret_cast<HIMAGELIST>(static_cast<LONG_PTR>(value.Get().llVal));
    return reinterpret_cast<HIMAGELIST>(static_cast<LONG_PTR>(value.AsLong()));
}

ListCounts CountsOf(IDispatch* control) {
    return {ImageList_GetImageCount(ListHandle(control, L"himl")), ImageList_GetImageCount(ListHandle(control, L"hsiml")),
            ImageList_GetImageCount(ListHandle(control, L"htiml"))};
}

HIMAGELIST ShellAnswer(const std::wstring& name, UINT flags) {
    SHFILEINFOW info{};
    const DWORD_PTR list = SHGetFileInfoW(name.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, flags);
    // Only the list handle is returned, so the icon the shell may have made is destroyed here.
    if (info.hIcon) DestroyIcon(info.hIcon);
    return reinterpret_cast<HIMAGELIST>(list);
}
