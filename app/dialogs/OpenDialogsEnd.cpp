#include "OpenDialogsEnd.h"

#include <string>
#include <vector>

namespace {

BOOL CALLBACK CollectShownDialog(HWND window, LPARAM param) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // "#32770" is the class of every dialog and message box.
    if (IsWindowVisible(window) && std::wstring(className) == L"#32770")
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

}  // namespace

void CloseOpenDialogsForProgramEnd() {
    std::vector<HWND> dialogs;
    EnumThreadWindows(GetCurrentThreadId(), CollectShownDialog, reinterpret_cast<LPARAM>(&dialogs));
    // Each modal loop ends once the message that reached it has been handled.
    for (HWND dialog : dialogs) EndDialog(dialog, kClosedByProgramEnd);
    EndMenu();
}
