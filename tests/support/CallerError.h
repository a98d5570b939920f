#pragma once
// What a caller of an automation member learns when the call fails: the error that the
// late-bound call (LateBound.h) raised, with the number as the caller receives it (the
// HRESULT; a runtime number n arrives as 0x800A0000 + n), its source and description.
#include "AppError.h"
#include "ComError.h"

// The error call raised; number 0 when it succeeded.
template <typename Call>
AppError ErrorOf(Call&& call) {
    try {
        call();
    } catch (const AppError& error) {
        return error;
    }
    return AppError(0, {}, {});
}

// The number a caller receives for runtime error number.
inline long CallerNumberOf(long number) { return static_cast<long>(HResultOf(AppError(number, {}, {}))); }
