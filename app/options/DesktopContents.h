#pragma once
// What the chosen desktop holds, shown on the options dialog's "Wallpaper" and "Icons"
// pages: a preview picture of the desktop with the list of its task windows, and the
// list of its desktop files. For the current desktop the live state; for another the
// state kept when the user left it. The lists are read-only views. The task list's second
// column ("Fenster auf allen Desktops") marks the pinned windows, which every desktop's
// list shows.
#include "AxControl.h"
#include "ComPtr.h"
#include "OptionsHost.h"
#include "OptionsPage.h"
#include "ScopedHandle.h"

#include <memory>
#include <string>
#include <vector>

// Files above this size stay on the desktop when it is left; the list shows them apart.
inline constexpr long long kDesktopFileSizeLimit = 100000;
// The task list's mark of a pinned window, in its second column (a check mark).
inline constexpr wchar_t kPinnedMark[] = L"\u2713";

class DesktopContents {
public:
    // form: the options dialog, which holds the hidden screenshot and file-icon controls.
    DesktopContents(OptionsHost& host, HWND form, OptionsPage& wallpaperPage, OptionsPage& iconsPage);
    DesktopContents(const DesktopContents&) = delete;
    DesktopContents& operator=(const DesktopContents&) = delete;

    // Preview, task list and icon list of desktop. Failures are raised to the caller; what
    // was filled so far stays.
    void LoadFor(int desktop);
    // fmeInfo_Resize of the "Wallpaper" page, and the icon list filling its page.
    void LayOutPages();
    // Moved to a monitor of another scale (the dialog has rescaled the lists and their
    // fonts): the task windows' icons drawn anew in the size of that scale.
    void FollowDpi(UINT dpi);
    // The task window chosen in the task list; nullptr when none is.
    HWND ChosenTask() const;
    // The preview's owner-drawn area; true when item was the preview's.
    bool DrawPreview(const DRAWITEMSTRUCT& item);

private:
    void LoadPreview(int desktop);
    void LoadTasks(int desktop);
    void LoadIcons(int desktop);
    void AddTask(HWND window, const std::wstring& caption, int index, bool pinned);
    void ListDir(const std::wstring& pattern, long long sizeLimit);
    void ShowPicture(IDispatch* picture);
    void ShowColour(COLORREF colour);

    OptionsHost& host_;
    HWND form_;
    OptionsPage& wallpaperPage_;
    OptionsPage& iconsPage_;
    std::unique_ptr<AxControl> screenShot_;  // ScreenShot
    std::unique_ptr<AxControl> fileIcons_;   // Quillon1
    ScopedImageList taskIcons_;              // q_ImageList1
    std::vector<HWND> taskWindows_;          // the windows whose icons it holds, in order
    UINT dpi_;
    ComPtr<IPicture> picture_;
    COLORREF colour_ = 0;
};

// The file name a list shows: a link's name without its ".lnk", any other name as it is.
std::wstring ShownFileName(const std::wstring& fileName);
// The shell's type name of a file ("Textdokument"), else the extension in capitals and
// " File", else "File".
std::wstring FileTypeName(const std::wstring& fileName);
