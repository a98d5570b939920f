// The main form's tray icon as it shows the desktop on screen: the desktop's number drawn
// as the icon (or the classic icon), and its name in the tip.
#include "MainForm.h"

#include "AppError.h"
#include "DesktopInTray.h"
#include "DesktopModel.h"
#include "DesktopNumberIcon.h"
#include "EngineLocations.h"
#include "LanguageStrings.h"

#include <utility>

namespace {

constexpr int kViewingTipPrefix = 79;  // "Polyplane: Viewing Desktop "

}  // namespace

void MainForm::ShowDesktopInTray() {
    if (!trayIcon_) return;
    const int16_t desktop = TheDesktopModel().currentDesktop;
    std::wstring name;
    try {
        name = registry_.ValueRead(HKEY_CURRENT_USER, DesktopSettingKey(CurrentEngineLocations(), L"Name"),
                                   std::to_wstring(desktop), L"", REG_SZ);
    } catch (const AppError&) {
        // A name that cannot be read is no name: the tip shows the number alone.
    }
    const std::wstring tip = DesktopTip(LanguageText(kViewingTipPrefix), desktop, name);
    if (tip != trayIcon_->Tip()) trayIcon_->Tip(tip);
    ShowTrayImage();
}

void MainForm::ShowTrayImage() {
    if (!trayIcon_) return;
    bool classic = false;
    try {
        classic = ClassicTrayIconChosen(
            registry_.ValueRead(HKEY_CURRENT_USER, CurrentEngineLocations().appKey, kClassicTrayIconValue, L"0", REG_SZ));
    } catch (const AppError&) {
        // Unreadable: the default, the number.
    }
    HICON image = icon_.Get();
    // The number drawn before goes once the tray shows the new image (the shell copies it).
    ScopedIcon replaced;
    if (!classic) {
        const int shown = TheDesktopModel().currentDesktop + 1;
        if (!numberIcon_ || numberIconShows_ != shown || numberIconSize_ != trayImageSize_) {
            ScopedIcon drawn = CreateDesktopNumberIcon(shown, trayImageSize_);
            if (drawn) {
                replaced = std::exchange(numberIcon_, std::move(drawn));
                numberIconShows_ = shown;
                numberIconSize_ = trayImageSize_;
            }
        }
        // Should drawing fail, the classic icon stands in rather than another desktop's number.
        if (numberIcon_ && numberIconShows_ == shown) image = numberIcon_.Get();
    }
    if (image != trayIcon_->Icon()) trayIcon_->Icon(image);
}
