#pragma once
// The About box's actions as a test sees them: every address opened and every program
// started is recorded instead of run; an opening can be made to fail.
#include "AboutBox.h"
#include "AppError.h"

#include <optional>
#include <string>
#include <vector>

class RecordingAboutActions final : public AboutActions {
public:
    struct Opened {
        HWND owner;
        std::wstring address;
    };

    void OpenAddress(HWND owner, const std::wstring& address) override {
        if (openFailure) throw *openFailure;
        opened.push_back({owner, address});
    }
    bool StartProgram(const std::wstring& path) override {
        started.push_back(path);
        return startSucceeds;
    }

    std::vector<Opened> opened;
    std::vector<std::wstring> started;
    bool startSucceeds = true;
    std::optional<AppError> openFailure;
};
