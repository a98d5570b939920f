/*
 * Fills the options dialog's wallpaper and icon pages for one desktop and keeps them drawn and
 * laid out. LoadFor runs the preview, then the task list, then the file list. The preview comes
 * from a new screenshot, a kept picture, the stored wallpaper file or the desktop colour, and
 * DrawPreview paints whichever was chosen. Two hidden embedded controls take the screenshot and
 * give the file icons; the file-icon control also owns the icon list's image list. The task image
 * list, taskWindows_ and the task list's items share one order, and FollowDpi and ChosenTask rely
 * on it.
 */
#include "DesktopContents.h"

#include "AppError.h"
#include "Background.h"
#include "DesktopModel.h"
#include "DpiScale.h"
#include "EngineLocations.h"
#include "FailureReport.h"
#include "FileRoutines.h"
#include "LanguageStrings.h"
#include "OptionsIds.h"
#include "Registry.h"
#include "TaskWindows.h"

#include <commctrl.h>
#include <olectl.h>
#include <shellapi.h>

#include <cwctype>
#include <utility>
#include <vector>

namespace {

constexpr int kColumnWidth = 120;
constexpr int kProcessColumnText = 70;
constexpr int kPinnedColumnText = 75;  // "Fenster auf allen Desktops"
constexpr const wchar_t* kIconColumns[] = {L"Icon", L"Typ", L"Caption", L"Datei", L"Position"};
constexpr UINT kIconAnswerMilliseconds = 200;

// Strips spaces only, at both ends: "  Mail  " becomes "Mail", and a caption of spaces alone
// becomes empty.
std::wstring Trimmed(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// Returns the text after the last dot, without the dot: "a.b.txt" gives "txt", and a name without
// a dot gives an empty extension.
std::wstring ExtensionOf(const std::wstring& fileName) {
    const size_t dot = fileName.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : fileName.substr(dot + 1);
}

// Empties the list, then deletes column 0 until the call fails, which removes every column. Each
// header is copied first because the column structure takes a writable pointer.
void ResetColumns(HWND list, const std::vector<std::wstring>& headers) {
    ListView_DeleteAllItems(list);
    while (ListView_DeleteColumn(list, 0)) {
    }
    for (size_t i = 0; i < headers.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = kColumnWidth;
        std::wstring text = headers[i];
        column.pszText = text.data();
        ListView_InsertColumn(list, static_cast<int>(i), &column);
    }
}

// HeadersAutoSize: every column as wide as its content.
void SizeColumnsToContent(HWND list) {
    const int columns = Header_GetItemCount(ListView_GetHeader(list));
    for (int c = 0; c < columns; ++c) SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), LVSCW_AUTOSIZE);
}

// Appends at the end, since the index asked for is the current count, so items keep the order they
// were added in. The returned index is where the item went, or -1 when the insert fails.
int AddItem(HWND list, const std::wstring& text, int image) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = ListView_GetItemCount(list);
    std::wstring buffer = text;
    item.pszText = buffer.data();
    item.iImage = image;
    return ListView_InsertItem(list, &item);
}

// The small icon a window shows, without waiting on a program that does not answer.
HICON WindowIcon(HWND window) {
    // Asks the window for its small icons, then its big one, waiting at most 200 ms for each and
    // giving up on a hung program, so one window costs at most about 600 ms here. It then tries
    // the class's icons, and last the system's application icon.
    DWORD_PTR answer = 0;
    for (WPARAM kind : {static_cast<WPARAM>(ICON_SMALL2), static_cast<WPARAM>(ICON_SMALL), static_cast<WPARAM>(ICON_BIG)})
        if (SendMessageTimeoutW(window, WM_GETICON, kind, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kIconAnswerMilliseconds,
                                &answer) &&
            answer)
            return reinterpret_cast<HICON>(answer);
    if (HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM))) return icon;
    if (HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON))) return icon;
    return LoadIconW(nullptr, IDI_APPLICATION);
}

// Null in gives an empty pointer out; so does an object without the picture interface, which the
// preview then draws as plain background.
ComPtr<IPicture> PictureOf(IDispatch* picture) {
    ComPtr<IPicture> result;
    if (picture) picture->QueryInterface(IID_PPV_ARGS(&result));
    return result;
}

}  // namespace

// The comparison ignores case: "Mail.LNK" shows as "Mail", while "notes.txt" stays as it is.
std::wstring ShownFileName(const std::wstring& fileName) {
    const std::wstring extension = ExtensionOf(fileName);
    if (CompareStringOrdinal(extension.c_str(), -1, L"lnk", -1, TRUE) == CSTR_EQUAL)
        return fileName.substr(0, fileName.size() - extension.size() - 1);
    return fileName;
}

std::wstring FileTypeName(const std::wstring& fileName) {
    SHFILEINFOW info{};
    // SHGFI_USEFILEATTRIBUTES makes the shell judge by the name alone, so the file need not exist
    // and a bare name without its folder works.
    if (SHGetFileInfoW(fileName.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                       SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES) &&
        info.szTypeName[0])
        return info.szTypeName;
    // The fallback: "report.xyz" with no type name from the shell gives "XYZ File".
    std::wstring extension = ExtensionOf(fileName);
    if (extension.empty()) return L"File";
    for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towupper(c));
    return extension + L" File";
}

DesktopContents::DesktopContents(OptionsHost& host, HWND form, OptionsPage& wallpaperPage, OptionsPage& iconsPage)
    : host_(host), form_(form), wallpaperPage_(wallpaperPage), iconsPage_(iconsPage), dpi_(DpiOfWindow(form)) {
    // Both controls are created on the dialog and hidden at once; the rectangles given here only
    // set their first size.
    AmbientProperties ambient;
    ambient.displayName = L"ScreenShot";
    screenShot_ = std::make_unique<AxControl>(L"Snaplib.ScreenShot", form, RECT{0, 0, 1, 1}, ambient);
    ShowWindow(screenShot_->Window(), SW_HIDE);
    ambient.displayName = L"Quillon1";
    fileIcons_ = std::make_unique<AxControl>(L"Quillonlib.Quillon", form, RECT{0, 0, 33, 33}, ambient);
    ShowWindow(fileIcons_->Window(), SW_HIDE);

    // Builds the task image list at the dialog's scale before any window is listed, so AddTask has
    // a list to add to.
    FollowDpi(dpi_);
    // The list handle at its full width: on 64-bit Windows it lies above 2^32.
    ListView_SetImageList(iconsPage_.Item(IDC_ICONS), fileIcons_->Get(L"hsiml").AsHandleOf<HIMAGELIST>(),
                          LVSIL_SMALL);
}

// No step here catches. A throw in the preview leaves the task and file lists showing what they
// held before.
void DesktopContents::LoadFor(int desktop) {
    LoadPreview(desktop);
    LoadTasks(desktop);
    LoadIcons(desktop);
}

// ---- Preview ------------------------------------------------------------------------

void DesktopContents::LoadPreview(int desktop) {
    // The colour area is hidden first; the branch taken below shows the area its result needs.
    ShowWindow(wallpaperPage_.Item(IDC_PREVIEW_COLOUR), SW_HIDE);
    if (desktop == TheDesktopModel().currentDesktop) {
        // The live desktop: a new screenshot, kept as the desktop's picture.
        // The control returns a failed shot to its caller: the user sees its report and
        // the preview shows no picture.
        Variant shot;
        RunReported(FailureSite{L"Shot", ModuleKind::UserControl, L"ScreenShot"},
                    [&] { shot = screenShot_->Call(L"Shot"); });
        host_.StoreDesktopPicture(desktop, shot.Type() == VT_DISPATCH ? shot.Get().pdispVal : nullptr);
        RunReported(FailureSite{L"Clear", ModuleKind::UserControl, L"ScreenShot"},
                    [&] { screenShot_->Call(L"Clear"); });
        // The picture is shown from the host's store rather than from shot, so the display matches
        // what the desktop keeps.
        ShowPicture(host_.DesktopPicture(desktop));
        return;
    }
    // For another desktop, the picture the host keeps for it comes first, then its stored
    // wallpaper file, then the desktop colour.
    if (IDispatch* kept = host_.DesktopPicture(desktop)) {
        ShowPicture(kept);
        return;
    }
    const std::wstring wallpaper = Registry().ValueRead(
        HKEY_CURRENT_USER, DesktopSettingKey(CurrentEngineLocations(), L"Wallpaper"), std::to_wstring(desktop), L"",
        REG_SZ);
    // A wallpaper file that cannot be loaded throws to the caller, so the task and file lists of
    // this desktop are not loaded.
    if (!MeansNoWallpaper(wallpaper)) {
        ComPtr<IDispatch> loaded;
        const HRESULT hr = OleLoadPicturePath(const_cast<LPOLESTR>(wallpaper.c_str()), nullptr, 0, 0, IID_IDispatch,
                                              reinterpret_cast<void**>(loaded.GetAddressOf()));
        if (FAILED(hr) || !loaded) throw AppError(53, L"LoadPicture", L"File not found: " + wallpaper);
        ShowPicture(loaded.Get());
        return;
    }
    ShowColour(static_cast<COLORREF>(CurrentDesktopColour()));
}

void DesktopContents::ShowPicture(IDispatch* picture) {
    // Replacing picture_ releases the previous picture; invalidating the area makes DrawPreview
    // paint the new one.
    picture_ = PictureOf(picture);
    ShowWindow(wallpaperPage_.Item(IDC_PREVIEW), SW_SHOW);
    InvalidateRect(wallpaperPage_.Item(IDC_PREVIEW), nullptr, TRUE);
}

void DesktopContents::ShowColour(COLORREF colour) {
    // The picture is dropped, so a later paint of the picture area draws background only.
    picture_.Reset();
    colour_ = colour;
    ShowWindow(wallpaperPage_.Item(IDC_PREVIEW_COLOUR), SW_SHOW);
    InvalidateRect(wallpaperPage_.Item(IDC_PREVIEW_COLOUR), nullptr, TRUE);
}

bool DesktopContents::DrawPreview(const DRAWITEMSTRUCT& item) {
    if (item.CtlID == IDC_PREVIEW_COLOUR) {
        // A brush is created for each paint and freed when brush goes out of scope.
        GdiObject brush(CreateSolidBrush(colour_));
        FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(brush.Get()));
        return true;
    }
    if (item.CtlID != IDC_PREVIEW) return false;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    // With no picture, the area stays filled in button face.
    if (!picture_) return true;
    // The picture stretched to the area.
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture_->get_Width(&width);
    picture_->get_Height(&height);
    const RECT& r = item.rcItem;
    // The source starts at the picture's height and runs a negative height, the usual way to have
    // IPicture draw a HIMETRIC picture upright. The whole picture is stretched into the item's
    // rectangle, and its shape is not kept.
    picture_->Render(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, height, width, -height, &r);
    return true;
}

// ---- Task windows -------------------------------------------------------------------

void DesktopContents::FollowDpi(UINT dpi) {
    dpi_ = dpi;
    const int size = SystemMetricForDpi(SM_CXSMICON, dpi);
    // A new list is filled from taskWindows_ in order, so icon i still belongs to item i. It
    // replaces taskIcons_, and so frees the old list, only after the list view has been given the
    // new one.
    ScopedImageList icons(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8));
    for (HWND window : taskWindows_) ImageList_AddIcon(icons.Get(), WindowIcon(window));
    HWND list = wallpaperPage_.Item(IDC_TASKS);
    ListView_SetImageList(list, icons.Get(), LVSIL_SMALL);
    taskIcons_ = std::move(icons);
    // Column widths follow the new icon size and fonts; an empty list keeps the widths it was
    // given.
    if (ListView_GetItemCount(list) > 0) SizeColumnsToContent(list);
    if (HWND files = iconsPage_.Item(IDC_ICONS); ListView_GetItemCount(files) > 0) SizeColumnsToContent(files);
}

void DesktopContents::AddTask(HWND window, const std::wstring& caption, int index, bool pinned) {
    // The icon, the window and the item are appended together, which keeps all three in one order.
    // The index passed in is the image position, equal to the count of icons added before.
    ImageList_AddIcon(taskIcons_.Get(), WindowIcon(window));
    taskWindows_.push_back(window);
    HWND list = wallpaperPage_.Item(IDC_TASKS);
    const int item = AddItem(list, Trimmed(caption), index);
    if (!pinned) return;
    // The mark is copied because the item text call takes a writable pointer.
    std::wstring mark = kPinnedMark;
    ListView_SetItemText(list, item, 1, mark.data());
}

void DesktopContents::LoadTasks(int desktop) {
    HWND list = wallpaperPage_.Item(IDC_TASKS);
    // Icons and windows are cleared along with the columns, so positions start again at 0 for this
    // desktop.
    ImageList_RemoveAll(taskIcons_.Get());
    taskWindows_.clear();
    ResetColumns(list, {LanguageText(kProcessColumnText), LanguageText(kPinnedColumnText)});
    const DesktopModel& model = TheDesktopModel();
    int index = 0;
    if (desktop != model.currentDesktop) {
        // Every window recorded when the desktop was left, whatever its caption, and the
        // pinned windows, which are on that desktop too.
        for (const RecordedWindow& recorded : model.Recorded(desktop))
            AddTask(recorded.hwnd, recorded.caption, index++, false);
        // Pinned windows that no longer exist are left out.
        for (const RecordedWindow& pinned : model.Pinned()) {
            if (IsWindow(pinned.hwnd)) AddTask(pinned.hwnd, pinned.caption, index++, true);
        }
    } else {
        // On the live desktop, every top-level window the host's cloaking lists is shown, except
        // the program's main window, windows without a task style and windows with no title.
        for (const TopLevelWindow& window : ListTopLevelWindows(host_.Cloaking())) {
            if (window.hwnd == host_.MainWindow() || !IsTaskWindowStyle(window.style)) continue;
            // The buffer has room for the terminator. It is then cut to the count actually copied,
            // which is shorter if the title changed in between.
            std::wstring title(static_cast<size_t>(GetWindowTextLengthW(window.hwnd)) + 1, L'\0');
            title.resize(static_cast<size_t>(GetWindowTextW(window.hwnd, title.data(), static_cast<int>(title.size()))));
            if (title.empty()) continue;
            AddTask(window.hwnd, title, index++, model.IsPinned(window.hwnd, window.processId));
        }
    }
    if (ListView_GetItemCount(list) > 0) SizeColumnsToContent(list);
    // The button is disabled after every load.
    EnableWindow(wallpaperPage_.Item(IDC_ALWAYS_HERE), FALSE);
}

HWND DesktopContents::ChosenTask() const {
    // The item index is used directly as a position in taskWindows_. This holds because items are
    // only ever appended in step with that vector.
    const int chosen = ListView_GetNextItem(wallpaperPage_.Item(IDC_TASKS), -1, LVNI_SELECTED);
    return chosen >= 0 && static_cast<size_t>(chosen) < taskWindows_.size() ? taskWindows_[static_cast<size_t>(chosen)]
                                                                            : nullptr;
}

// ---- Desktop files ------------------------------------------------------------------

void DesktopContents::LoadIcons(int desktop) {
    HWND list = iconsPage_.Item(IDC_ICONS);
    ResetColumns(list, std::vector<std::wstring>(std::begin(kIconColumns), std::end(kIconColumns)));
    const EngineLocations& where = CurrentEngineLocations();
    // The current desktop lists the desktop folder itself; another desktop lists the store folder
    // kept for it.
    const std::wstring pattern = desktop == TheDesktopModel().currentDesktop ? where.desktopFolder + L"\\*.*"
                                                                            : StoreFolderOf(where, desktop) + L"*.*";
    ListDir(pattern, kDesktopFileSizeLimit);
    if (ListView_GetItemCount(list) > 0) SizeColumnsToContent(list);
}

void DesktopContents::ListDir(const std::wstring& pattern, long long sizeLimit) {
    HWND list = iconsPage_.Item(IDC_ICONS);
    // The folder is the pattern up to its last backslash or colon, so C:\Desk\*.* gives C:\Desk\.
    // The icon lookup needs that folder to form a full path.
    const size_t cut = pattern.find_last_of(L"\\:");
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : pattern.substr(0, cut + 1);
    // A failure ends the listing without a word; what was listed stays.
    try {
        for (const PlainFile& file : ListPlainFiles(pattern)) {
            // The embedded control returns an index into the image list it owns, which the
            // constructor gave this list view, so the number goes straight into the item.
            const long icon = fileIcons_->Call(L"FileIconNumGetEx", {Variant(folder + file.name)}).AsLong();
            const int index = AddItem(list, ShownFileName(file.name), static_cast<int>(icon));
            std::wstring type = FileTypeName(file.name);
            ListView_SetItemText(list, index, 1, type.data());
            // A negative limit turns the check off. Otherwise larger files are shown dimmed as cut
            // items: with the limit at 100000, a file of 150000 bytes is dimmed.
            if (sizeLimit >= 0 && static_cast<long long>(file.size) > sizeLimit)
                ListView_SetItemState(list, index, LVIS_CUT, LVIS_CUT);
        }
    } catch (...) {
    }
}

// ---- Layout -------------------------------------------------------------------------

void DesktopContents::LayOutPages() {
    RECT page{};
    GetClientRect(wallpaperPage_.Dialog(), &page);
    const int h = page.bottom, w = page.right;
    // The preview keeps its shape, 1.3 times as wide as high, at the top right: as high as
    // the page, unless that would take more than half the page's width (on a page higher
    // than wide it would cover the task list).
    const int pictureWidth = std::min(h * 13 / 10, w / 2);
    // On a 600 by 400 page the width is min(520, 300) = 300, the height is 300 * 10 / 13 = 230,
    // and the picture sits at x = 300.
    const int pictureHeight = pictureWidth * 10 / 13;
    // Twenty twips at 1440 per inch, rounded: 1 pixel at 96 dpi and 2 pixels at 144 dpi.
    const int gap = MulDiv(20, static_cast<int>(dpi_), 1440);
    for (int id : {IDC_PREVIEW, IDC_PREVIEW_COLOUR})
        MoveWindow(wallpaperPage_.Item(id), w - pictureWidth, 0, pictureWidth, pictureHeight, TRUE);
    // Below the task list, its "always on this desktop" button: 120 by 14 dialog units,
    // 4 below the list.
    RECT button{0, 0, 120, 14};
    // Dialog units become pixels for this dialog's font, so the button keeps its size relative to
    // the text.
    MapDialogRect(wallpaperPage_.Dialog(), &button);
    RECT spacing{0, 0, 0, 4};
    MapDialogRect(wallpaperPage_.Dialog(), &spacing);
    // Sizes are held at 0 or more, so a page smaller than the picture and button gives no negative
    // sizes; the button is never wider than the list.
    const int listWidth = std::max(0, w - pictureWidth - gap);
    const int buttonHeight = static_cast<int>(button.bottom);
    const int buttonWidth = std::min(listWidth, static_cast<int>(button.right));
    const int listHeight = std::max(0, h - buttonHeight - static_cast<int>(spacing.bottom));
    MoveWindow(wallpaperPage_.Item(IDC_TASKS), 0, 0, listWidth, listHeight, TRUE);
    MoveWindow(wallpaperPage_.Item(IDC_ALWAYS_HERE), 0, h - buttonHeight, buttonWidth, buttonHeight, TRUE);
    RECT icons{};
    GetClientRect(iconsPage_.Dialog(), &icons);
    // The icon list fills its whole page.
    MoveWindow(iconsPage_.Item(IDC_ICONS), 0, 0, icons.right, icons.bottom, TRUE);
}
