#include "ProgramInstance.h"

#include <windows.h>

#include <cwchar>

namespace {

// The id of the logon session this process runs in; empty when the token does not say.
std::wstring LogonSessionId() {
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive())) return {};
    TOKEN_STATISTICS statistics = {};
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenStatistics, &statistics, sizeof statistics, &size)) return {};
    wchar_t text[32];
    swprintf(text, 32, L"%08lx%08lx", static_cast<unsigned long>(statistics.AuthenticationId.HighPart),
             static_cast<unsigned long>(statistics.AuthenticationId.LowPart));
    return text;
}

}  // namespace

std::wstring ProgramInstanceMutexName(const std::wstring& appKey) {
    std::wstring name = L"Local\\" + appKey + L"#" + LogonSessionId();
    for (size_t i = 6; i < name.size(); ++i)
        if (name[i] == L'\\') name[i] = L'/';
    return name;
}

ProgramInstance::ProgramInstance(const std::wstring& appKey) {
    mutex_.Reset(CreateMutexW(nullptr, TRUE, ProgramInstanceMutexName(appKey).c_str()));
    // Without a mutex at all nothing can be told: the program runs as it always did.
    onlyOne_ = !mutex_ || GetLastError() != ERROR_ALREADY_EXISTS;
}
