#pragma once
// Lets this thread's window messages run until condition holds; false when it still does
// not after a generous limit. A passing test never waits for the limit.
#include <windows.h>

template <typename Condition>
bool PumpUntil(Condition&& condition, DWORD limitMs = 30000) {
    const ULONGLONG limit = GetTickCount64() + limitMs;
    while (!condition()) {
        if (GetTickCount64() > limit) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}
