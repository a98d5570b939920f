#pragma once
// The desktop icons part of the main form: the desktop icon hook, the icon mirror shown in
// the form's list view with its rebuild timer, and the per-desktop icon layouts. The
// mirror, timer and hook come to life when the form sets up icon tweaking and go when it
// releases it.
#include "DesktopIconTweaking.h"
#include "IconMirror.h"
#include "MainFormParts.h"
#include "RebuildTimer.h"

#include <memory>

class IconLayoutWiring final : public DesktopIconControl {
public:
    IconLayoutWiring() = default;
    ~IconLayoutWiring();
    IconLayoutWiring(const IconLayoutWiring&) = delete;
    IconLayoutWiring& operator=(const IconLayoutWiring&) = delete;

    UINT SetUpIconTweaking(HWND mainWindow, HWND mirrorList) override;
    void ReleaseIconTweaking() override;
    void LocateDesktopWindows() override;
    void ReadAllDesktopIcons() override;
    void SaveIconLayout(int16_t desktop) override;
    void RestoreIconLayout(int16_t desktop) override;
    void IconHookReport(WPARAM wParam, LPARAM lParam, bool& handled, LRESULT& result) override;
    bool RebuildRunning() const override;

    const IconMirror& Mirror() const { return mirror_; }

private:
    IconMirror mirror_;
    std::unique_ptr<WindowRebuildTimer> rebuildTimer_;
    std::unique_ptr<DesktopIconTweaking> tweaking_;
};
