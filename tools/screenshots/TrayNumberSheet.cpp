/*
 * Shows a window that paints a grid of desktop-number icons. There is one row per size in kSizes
 * and one column per number in kNumbers. Each cell holds the icon at its own size and, to its
 * right, the same icon enlarged kEnlarged times. The constructor registers the class and creates
 * the visible window, each WM_PAINT creates every icon afresh, and the destructor destroys the
 * window.
 */
#include "TrayNumberSheet.h"

#include "DesktopNumberIcon.h"
#include "WindowClass.h"

#include <iterator>
#include <string>

namespace {

constexpr wchar_t kSheetClass[] = L"HexaplaneTrayNumberSheet";
constexpr int kNumbers[] = {1, 2, 10, 1024};
constexpr int kSizes[] = {16, 20, 24, 32};
constexpr int kEnlarged = 4;
constexpr int kMargin = 12;
constexpr int kLabelWidth = 150;
// 32 * 4 + 12 = 140 pixels: the largest enlarged icon plus a margin.
constexpr int kRowHeight = 32 * kEnlarged + kMargin;
// 32 + 12 + 128 + 24 = 196: a slot for the icon at its own size, a gap, the enlarged icon and two
// margins.
constexpr int kCellWidth = 32 + kMargin + 32 * kEnlarged + 2 * kMargin;

}  // namespace

TrayNumberSheet::TrayNumberSheet() : WindowBase(FailureSite{L"TrayNumberSheet", ModuleKind::Form, L"screenshots"}) {
    RegisterWindowClass(kSheetClass, WindowBase::Procedure,
                        WindowClassOptions{.background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))});
    RECT frame = {0, 0, kLabelWidth + static_cast<LONG>(std::size(kNumbers)) * kCellWidth,
                  kMargin + static_cast<LONG>(std::size(kSizes)) * kRowHeight};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE;
    // The client size is 150 + 4 * 196 = 934 by 12 + 4 * 140 = 572; this call grows it to the
    // outer size that includes the caption and border.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    CreateOwnWindow(0, kSheetClass, L"The desktop's number in the tray", style, 0, 0, frame.right - frame.left,
                    frame.bottom - frame.top, nullptr);
    if (Window()) UpdateWindow(Window());
}

TrayNumberSheet::~TrayNumberSheet() {
    if (Window()) DestroyWindow(Window());
}

LRESULT TrayNumberSheet::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return WindowBase::OnMessage(message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Window(), &paint);
    Paint(dc);
    EndPaint(Window(), &paint);
    return 0;
}

void TrayNumberSheet::Paint(HDC dc) const {
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (size_t row = 0; row < std::size(kSizes); ++row) {
        const int size = kSizes[row];
        const int top = kMargin + static_cast<int>(row) * kRowHeight;
        const std::wstring label = std::to_wstring(size) + L" pixels";
        // Puts the label at about mid-height of the enlarged icon, with 6 pixels for half the
        // text: 16 pixels gives top + 26.
        TextOutW(dc, kMargin, top + size * kEnlarged / 2 - 6, label.c_str(), static_cast<int>(label.size()));
        for (size_t column = 0; column < std::size(kNumbers); ++column) {
            const ScopedIcon icon = CreateDesktopNumberIcon(kNumbers[column], size);
            if (!icon) continue;
            const int left = kLabelWidth + static_cast<int>(column) * kCellWidth;
            // Centres the small icon against the enlarged one: 16 pixels gives (64 - 16) / 2 = 24
            // below the row's top.
            DrawIconEx(dc, left, top + (size * kEnlarged - size) / 2, icon.Get(), size, size, 0, nullptr, DI_NORMAL);
            DrawIconEx(dc, left + 32 + kMargin, top, icon.Get(), size * kEnlarged, size * kEnlarged, 0, nullptr,
                       DI_NORMAL);
        }
    }
}
