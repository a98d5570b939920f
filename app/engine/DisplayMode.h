#pragma once
// The display mode a desktop keeps: only a mode the display lists and accepts in a test
// change is ever applied, so a damaged or foreign stored value cannot put the screen into
// a mode it cannot show.
#include <windows.h>

// True when EnumDisplaySettings lists a mode of the same width, height and bits per pixel
// and ChangeDisplaySettings accepts it with CDS_TEST.
bool DisplayOffersMode(const DEVMODEW& mode);

// True when the display shows that width, height and bits per pixel now.
bool IsCurrentDisplayMode(const DEVMODEW& mode);

// Applies a desktop's display mode and stores it as the display's registry mode. A mode
// the display already has is not set again (a change costs a flicker of the screen and a
// broadcast to every window); a mode it does not offer is left alone.
void ApplyDisplayMode(DEVMODEW mode);
