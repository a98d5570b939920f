#pragma once
// The picture kept of a desktop that was left: a preview, not a full screen. A screen's
// worth of pixels per visited desktop would use up a 32-bit process's address space after
// a few hundred desktops, and copying a screen's worth before every switch would keep the
// user waiting for the windows to move.
#include "ComPtr.h"
#include "ScopedHandle.h"

#include <oaidl.h>

// Longest side of a desktop's preview, in pixels.
inline constexpr int kDesktopPreviewSide = 320;

// The screen as it is now, read quickly for a preview: its pixels picked (not averaged)
// into a bitmap of twice the preview's size, so that the windows of a switch wait only
// for the screen to be read. No screen-sized bitmap is ever made. Empty when the screen
// cannot be read.
struct ScreenCapture {
    GdiObject bitmap;
    int width = 0;
    int height = 0;
};
ScreenCapture CaptureScreenForPreview(int longestSide = kDesktopPreviewSide);

// A picture object (IPictureDisp) of a capture, averaged down to at most longestSide
// pixels on its long side (text and thin lines stay readable); done once the windows
// have moved. Nothing for an empty capture.
ComPtr<IDispatch> PreviewOfCapture(const ScreenCapture& capture, int longestSide = kDesktopPreviewSide);

// A picture object (IPictureDisp) of a bitmap picture scaled down to at most longestSide
// pixels on its long side, keeping its proportions; a picture no larger than that is
// returned itself. Nothing for a picture that is no bitmap or cannot be scaled.
ComPtr<IDispatch> PreviewOfPicture(IDispatch* picture, int longestSide = kDesktopPreviewSide);
