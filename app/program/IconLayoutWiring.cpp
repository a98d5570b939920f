/*
 * Connects the main form to the desktop icon machinery. SetUpIconTweaking fills the mirror's
 * column headers from the string table, attaches the mirror to the form's list view, builds the
 * timer and then the tweaking object over them, and returns the message id the form must watch.
 * Except LocateDesktopWindows, each call forwards only while the tweaking object exists, so calls
 * before setup or after release do nothing.
 */
#include "IconLayoutWiring.h"

#include "DesktopWindows.h"
#include "LanguageStrings.h"

namespace {
constexpr int kFirstColumnText = 45;  // texts 45 to 53 head the mirror's nine columns
}

IconLayoutWiring::~IconLayoutWiring() { ReleaseIconTweaking(); }

UINT IconLayoutWiring::SetUpIconTweaking(HWND mainWindow, HWND mirrorList) {
    // Setting up twice first drops the earlier hook and timer.
    ReleaseIconTweaking();
    IconMirror::ColumnHeaders headers;
    for (size_t i = 0; i < headers.size(); ++i) headers[i] = LanguageText(kFirstColumnText + static_cast<int>(i));
    mirror_.AttachView(mirrorList, headers);
    rebuildTimer_ = std::make_unique<WindowRebuildTimer>(mainWindow, [this] {
        // The timer is built before the tweaking object it calls, so its callback checks tweaking_
        // first.
        if (tweaking_) tweaking_->OnRebuildTimer();
    });
    // The main form watches the hook's message itself and hands its reports on.
    tweaking_ = std::make_unique<DesktopIconTweaking>(mainWindow, mirror_, *rebuildTimer_, nullptr);
    tweaking_->SetupIconTweaking();
    return tweaking_->tweakMessage();
}

void IconLayoutWiring::ReleaseIconTweaking() {
    if (tweaking_) tweaking_->ReleaseIconTweaking();
    // The tweaking object is destroyed before the timer it was created with.
    tweaking_.reset();
    rebuildTimer_.reset();
}

void IconLayoutWiring::LocateDesktopWindows() { ::LocateDesktopWindows(); }

void IconLayoutWiring::ReadAllDesktopIcons() {
    if (tweaking_) tweaking_->ReadAllIcons();
}

void IconLayoutWiring::SaveIconLayout(int16_t desktop) {
    if (tweaking_) tweaking_->SaveIconLayout(desktop);
}

void IconLayoutWiring::RestoreIconLayout(int16_t desktop) {
    if (tweaking_) tweaking_->RestoreIconLayout(desktop);
}

bool IconLayoutWiring::RebuildRunning() const { return tweaking_ && tweaking_->rebuildBusy(); }

void IconLayoutWiring::IconHookReport(WPARAM wParam, LPARAM lParam, bool& handled, LRESULT& result) {
    if (tweaking_) tweaking_->OnTweakReport(wParam, lParam, handled, result);
}
