#pragma once
// Which tab a key names: a value that reads as a number names the tab at that 1-based
// position; anything else names no tab.
#include <oaidl.h>

// The 1-based position key names among tabCount tabs; 0 when it names none.
long TabPositionOf(const VARIANT& key, long tabCount);
