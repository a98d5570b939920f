#pragma once
// Task windows: the visible, bordered, titled top-level windows a desktop hides when it
// is left.
#include "DesktopModel.h"
#include "WindowCloaking.h"

#include <windows.h>
#include <optional>
#include <string>
#include <vector>

// True when a window's style has every bit of kTaskWindowStyle.
bool IsTaskWindowStyle(LONG_PTR style);

// A top-level window as the switch sees it. The title is read for task windows only.
struct TopLevelWindow {
    HWND hwnd = nullptr;
    LONG_PTR style = 0;
    DWORD processId = 0;
    std::wstring title;
};

// Every top-level window, in Z order from the top. A cloaked window is listed as not
// visible: the user does not see it, so it is no task window.
std::vector<TopLevelWindow> ListTopLevelWindows(const WindowCloaking& cloaking);

// The windows leaving a desktop hides: task windows with a title, other than the main
// form's window and the windows on every desktop (pinned, or not to be hidden), in Z
// order. Only the first 1024 get a slot; the rest stay visible.
std::vector<RecordedWindow> ChooseWindowsToHide(const std::vector<TopLevelWindow>& windows, HWND mainForm,
                                                const std::vector<RecordedWindow>& onEveryDesktop);
// A window as it is now, recorded with its process and caption when it is a titled task
// window; nothing otherwise (closed, hidden, cloaked, untitled).
std::optional<RecordedWindow> TaskWindowNow(HWND hwnd, const WindowCloaking& cloaking);
