#pragma once
// How the engine sees and hides other programs' windows: the two ways in which Windows
// 10 and 11 keep a window from what its style says (cloaking, and windows of elevated
// programs that cannot be hidden). The program's composition root gives the system's own.
#include "WindowCloaking.h"
#include "WindowHiding.h"

struct SystemWindows {
    const WindowCloaking& cloaking;
    WindowHiding& hiding;
};
