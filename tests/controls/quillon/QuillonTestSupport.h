#pragma once
// What the file-icon list's tests share: the library's test build loaded and registered,
// a form that hosts one control through the project's control container, a look-up
// through a member with the path and the "added" flag passed by reference as a host's
// variables are, and the image counts of the three native lists.
#include "AxControl.h"
#include "ControlLibraryUnderTest.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

inline constexpr wchar_t kQuillonProgId[] = L"Quillonlib.Quillon";
inline constexpr wchar_t kQuillonClsid[] = L"{BB64F4C3-2A23-44F5-8ADB-BF32F4626858}";
inline constexpr wchar_t kQuillonLibId[] = L"{B309602F-A16C-45D6-B276-1C72A6B974C9}";
inline constexpr wchar_t kQuillonTestBuild[] = L"QuillonTestSeam.dll";

HMODULE LoadRegisteredQuillon();

// A form window with one file-icon list on it, offered 300 x 200 pixels at (10, 10).
class QuillonForm {
public:
    QuillonForm();
    ~QuillonForm();
    QuillonForm(const QuillonForm&) = delete;
    QuillonForm& operator=(const QuillonForm&) = delete;

    AxControl& Control() { return *control_; }

private:
    HWND form_;
    std::unique_ptr<AxControl> control_;
};

struct LookUpResult {
    long index;
    bool added;
    std::wstring pathAfter;  // the caller's path variable after the call
};

// Calls member (FileIconNumGet, FileIconNumGetEx or FileOpenIconNumGet) with path and an
// added flag that starts false, both by reference.
LookUpResult LookUp(IDispatch* control, const wchar_t* member, const std::wstring& path);

struct ListCounts {
    int large;
    int small;
    int tile;
};

// The image counts of the native lists behind himl, hsiml and htiml.
ListCounts CountsOf(IDispatch* control);

// A native handle read from a property of control.
HIMAGELIST ListHandle(IDispatch* control, const wchar_t* property);

// What the shell itself answers for name with flags (UTF-16 query): its system image
// list, or nullptr when it refuses.
HIMAGELIST ShellAnswer(const std::wstring& name, UINT flags);
