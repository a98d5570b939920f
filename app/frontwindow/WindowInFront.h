#pragma once
// The window in front: the task window of another program that was last in the
// foreground. The tray menu and the hotkeys send it to another desktop or pin it.
#include "DesktopModel.h"

#include <optional>

class WindowInFront {
public:
    // The window with its process and current caption while it still exists, still
    // belongs to the same process and is still a shown, titled task window; nothing
    // otherwise (then it is forgotten).
    virtual std::optional<RecordedWindow> Current() = 0;

protected:
    ~WindowInFront() = default;
};
