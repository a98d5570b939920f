#pragma once
// The picture kept of a desktop that was left: a preview, not a full screen. A screen's
// worth of pixels per visited desktop would use up a 32-bit process's address space after
// a few hundred desktops, and copying a screen's worth before every switch would keep the
// user waiting for the windows to move.
#include "ComPtr.h"

#include <oaidl.h>

// Longest side of a desktop's preview, in pixels.
inline constexpr int kDesktopPreviewSide = 320;

// A picture object (IPictureDisp) of the screen as it is now, taken at preview size: at
// most longestSide pixels on its long side, in the screen's proportions. The pixels are
// scaled while they are copied, so no screen-sized bitmap is ever made. Nothing when the
// screen cannot be read.
ComPtr<IDispatch> PreviewOfScreen(int longestSide = kDesktopPreviewSide);

// A picture object (IPictureDisp) of a bitmap picture scaled down to at most longestSide
// pixels on its long side, keeping its proportions; a picture no larger than that is
// returned itself. Nothing for a picture that is no bitmap or cannot be scaled.
ComPtr<IDispatch> PreviewOfPicture(IDispatch* picture, int longestSide = kDesktopPreviewSide);
