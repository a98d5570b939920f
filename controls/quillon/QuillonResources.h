#pragma once
// Resource ids of the file-icon image list control library.

// The control's generic file icon (16, 32 and 48 pixels): its face and the lists'
// preloaded images.
#define IDI_GENERIC_ICON 101
