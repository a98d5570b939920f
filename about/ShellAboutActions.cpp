// The About box's real actions: the shell opens addresses and starts programs.
#include "AboutBox.h"

#include <shellapi.h>

namespace {

class ShellActions final : public AboutActions {
public:
    void OpenAddress(HWND owner, const std::wstring& address) override {
        // What the shell answers is not examined: it tells the user itself.
        ShellExecuteW(owner, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    bool StartProgram(const std::wstring& path) override {
        return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr,
                                                       SW_SHOWNORMAL)) > 32;
    }
};

}  // namespace

AboutActions& ShellAboutActions() {
    static ShellActions actions;
    return actions;
}
