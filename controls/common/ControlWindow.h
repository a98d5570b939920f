#pragma once
// The window a control owns while it is in-place active: a child of the container's
// window whose messages go to the control. Its procedure catches everything at its
// boundary and reports a failure for the control (its window procedure, "WindowProc").
#include <windows.h>

class ActiveXControl;

// Registers the class of this library's module when needed (raising AppError when the
// system refuses) and creates the window; nullptr when the window cannot be created.
HWND CreateControlWindow(ActiveXControl& control, HWND parent, const RECT& position);

// Destroys a control's window without handing its last messages to the control, for a
// control that is going away.
void DestroyDetachedControlWindow(HWND window);

// When the library is unloaded: a later load at another address must not find a class
// whose window procedure points into the old image.
void UnregisterControlWindowClass();
