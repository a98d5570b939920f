#pragma once
// The About window itself: a modal dialog from an in-memory template (so it needs no
// resource of the module it is linked into), whose controls are made at WM_INITDIALOG.
#include "AboutBox.h"
#include "AboutLayout.h"
#include "DialogBase.h"
#include "DpiScale.h"
#include "ScopedHandle.h"

#include <string>
#include <utility>
#include <vector>

class AboutWindow final : private DialogBase {
public:
    AboutWindow(AboutBoxContent& content, AboutActions& actions, HKEY systemInformationRoot);

    // Shows the window over owner until it is closed; raises an AppError when it cannot be
    // created.
    void ShowModal(HWND owner);

private:
    bool OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The fonts for the scale of scale_.
    void CreateFonts();
    // Each text control and its font.
    std::vector<std::pair<int, HFONT>> ControlFonts() const;
    // Moved to a monitor of another scale: fonts, the suggested rectangle and the layout
    // for the new scale.
    void FollowDpiChange(const DpiChange& change);
    void CreateControls();
    HWND CreateChild(const wchar_t* className, const wchar_t* text, DWORD style, int id, HFONT font);
    HWND CreatePicture(int id, const AboutPicture& picture);
    // Load steps 1 to 4: texts, caption line, pictures and warning; a failure is told to
    // the user and the window still opens.
    void LoadContent();
    // Load step 5: the layout by Typ, the window's size and place.
    void ArrangeWindow();
    // The controls by the layout, in the window's inner size.
    void LayOutControls();
    void ApplyTexts();
    SIZE TextExtent(HWND label) const;

    void OnCommand(int id, int code);
    void OpenHomepage();
    void OpenMail();
    void Close();
    INT_PTR ColourStatic(HDC dc, HWND control);
    void DrawMakerLogo(const DRAWITEMSTRUCT& item) const;

    AboutBoxContent& content_;
    AboutActions& actions_;
    HKEY systemInformationRoot_;
    TwipScale scale_;
    std::wstring captionLine_;
    std::wstring warning_;
    SIZE applicationSize_{};
    SIZE customerSize_{};
    SIZE individualSize_{};
    GdiObject productFont_;
    GdiObject textFont_;
    GdiObject smallFont_;
    GdiObject linkFont_;
    GdiObject logoFont_;
    GdiObject greenBrush_;
};
