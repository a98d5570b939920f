#pragma once
// Plugs the desktop icon hook, the icon mirror mirrorList with its rebuild timer and the
// per-desktop icon layouts into the main form's hooks. The mirror, timer and hook come to
// life when the form sets up icon tweaking and go when it releases it.
#include "DesktopIconTweaking.h"
#include "IconMirror.h"
#include "MainFormHooks.h"
#include "RebuildTimer.h"

#include <memory>

class IconLayoutWiring : public MainFormHooks {
public:
    // mirrorList: the main form's list view that shows the mirror (may be null).
    explicit IconLayoutWiring(HWND mirrorList = nullptr) : mirrorList_(mirrorList) {}
    ~IconLayoutWiring() override;

    void ShowMirrorIn(HWND mirrorList) { mirrorList_ = mirrorList; }

    UINT SetUpIconTweaking(HWND mainWindow) override;
    void ReleaseIconTweaking() override;
    void LocateDesktopWindows() override;
    void ReadAllDesktopIcons() override;
    void SaveIconLayout(int16_t desktop) override;
    void RestoreIconLayout(int16_t desktop) override;
    void IconHookReport(WPARAM wParam, LPARAM lParam, bool& bHandled, LRESULT& lReturn) override;

    const IconMirror& Mirror() const { return mirror_; }

private:
    HWND mirrorList_;
    IconMirror mirror_;
    std::unique_ptr<WindowRebuildTimer> rebuildTimer_;
    std::unique_ptr<DesktopIconTweaking> tweaking_;
};
