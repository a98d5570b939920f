#pragma once
// The splash screen (frmSplash): a borderless window with the program icon, the product
// name, the version line ("Version 1.0.31", from the program's own version resource) and
// the notice line inside a frame. It is shown modeless, so the start goes on at once, and
// it closes on the first of: its 5-second timer, a key press while it has the focus, a
// click into it. It never shows a second time. Moved to a monitor of another scale it
// takes the suggested rectangle and draws its fonts and logo for that scale.
#include "ScopedHandle.h"
#include "Startup.h"
#include "WindowBase.h"

#include <string>

class SplashWindow final : public WindowBase, public SplashScreen {
public:
    SplashWindow();
    ~SplashWindow() override;

    // Shows the window unless it has been shown before. A splash that cannot be shown
    // leaves the start alone.
    void ShowAtStart() override;
    // Closes the window; nothing when it is not open.
    void Close();

    // What the window shows.
    const std::wstring& ProductName() const { return productName_; }
    const std::wstring& VersionLine() const { return versionLine_; }
    const std::wstring& Notice() const { return notice_; }
    bool HasLogo() const { return static_cast<bool>(logo_); }
    HICON Logo() const { return logo_.Get(); }
    HFONT ProductFont() const { return static_cast<HFONT>(productFont_.Get()); }
    HFONT TextFont() const { return static_cast<HFONT>(textFont_.Get()); }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Create();
    void PutTexts();
    void Paint(HDC dc) const;
    // The fonts and the logo for the scale of dpi.
    void MakeImages(UINT dpi);
    int Scaled(int pixelsAt100Percent) const;

    bool shown_ = false;
    std::wstring productName_;
    std::wstring versionLine_;
    std::wstring notice_;
    ScopedIcon logo_;
    GdiObject productFont_;
    GdiObject textFont_;
    UINT dpi_ = 96;
};
