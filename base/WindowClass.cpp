/*
 * Registers a window class at most once per module and name, filling unset options with the arrow
 * cursor and button-face brush.
 */
#include "WindowClass.h"

#include "AppError.h"
#include "SystemText.h"

void RegisterWindowClass(const wchar_t* className, WNDPROC procedure, const WindowClassOptions& options) {
    HINSTANCE module = options.module ? options.module : GetModuleHandleW(nullptr);
    WNDCLASSEXW info = {};
    info.cbSize = sizeof info;
    // An existing class is kept with its own procedure and options, even when they differ from
    // these.
    if (GetClassInfoExW(module, className, &info)) return;
    info.style = options.style;
    info.lpfnWndProc = procedure;
    info.hInstance = module;
    info.hIcon = options.icon;
    info.hIconSm = options.icon;
    info.hCursor = options.cursor ? options.cursor : LoadCursorW(nullptr, IDC_ARROW);
    info.hbrBackground = options.background ? options.background : GetSysColorBrush(COLOR_BTNFACE);
    info.lpszClassName = className;
    if (!RegisterClassExW(&info)) {
        DWORD code = GetLastError();
        // Another thread may register the class between the check and this call, which still
        // counts as success.
        if (code != ERROR_CLASS_ALREADY_EXISTS)
            throw AppError(static_cast<long>(code), ProgramName(), SystemErrorText(code));
    }
}
