/*
 * Posts the registered exit message to every running copy of this program, then waits for their
 * processes within one shared time budget. IsExitRequest accepts "/exit" or "-exit" in any case,
 * with spaces or tabs around it.
 */
#include "ExitRequest.h"

#include "MainForm.h"
#include "RunningCopies.h"

#include <cwctype>
#include <string>
#include <vector>

namespace {

std::wstring Trimmed(const wchar_t* text) {
    std::wstring result = text ? text : L"";
    const size_t first = result.find_first_not_of(L" \t");
    // An all-blank argument, or no argument at all, gives an empty string, which never matches.
    if (first == std::wstring::npos) return {};
    return result.substr(first, result.find_last_not_of(L" \t") - first + 1);
}

std::wstring LowerCase(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
    return text;
}

}  // namespace

bool IsExitRequest(const wchar_t* arguments) {
    const std::wstring argument = LowerCase(Trimmed(arguments));
    return argument == L"/exit" || argument == L"-exit";
}

int RequestRunningCopiesToExit(DWORD waitMs) {
    const std::vector<RunningCopy> copies = RunningCopiesOfThisProgram();
    const UINT request = RegisterWindowMessageA(kExitShowingEveryWindowMessageName);
    for (const RunningCopy& copy : copies) PostMessageW(copy.window, request, 0, 0);
    const DWORD start = GetTickCount();
    int result = 0;
    for (const RunningCopy& copy : copies) {
        const DWORD waited = GetTickCount() - start;
        // All copies share one budget: with waitMs 30000 and 25000 ms already spent, the next copy
        // gets 5000 ms. Once the budget is used up, each later copy is only polled with a zero
        // wait.
        const DWORD left = waited < waitMs ? waitMs - waited : 0;
        if (WaitForSingleObject(copy.process.Get(), left) != WAIT_OBJECT_0) result = 1;
    }
    return result;
}
