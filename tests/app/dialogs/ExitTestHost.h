#pragma once
// The main form as the exit dialog sees it: the switch to desktop 0 is the real switch,
// the rest is recorded in order.
#include "DesktopModel.h"
#include "ExitDialog.h"
#include "SwitchWithoutFrontEnd.h"

#include <functional>
#include <string>
#include <vector>

class ExitTestHost : public ExitDialogHost {
public:
    // Nothing else is under way here: the exit runs at once.
    void ExitWhenIdle(std::function<void()> exit) override { exit(); }
    void SwitchToMainDesktop() override {
        calls.push_back(L"publicCallDesktop");
        SwitchWithoutFrontEnd(TheDesktopModel().currentDesktop, 0);
    }
    void UnloadOtherForms() override { calls.push_back(L"UnloadOtherForms"); }
    void ExitingNormally() override { calls.push_back(L"ExitingNormally"); }
    void RunProgramEndStep() override { calls.push_back(L"ProgramEndStep"); }
    void UnloadMainForm() override { calls.push_back(L"UnloadMainForm"); }

    std::vector<std::wstring> calls;
};
