#pragma once
// The boundary of every procedure the system calls back (window, dialog, subclass, hook
// and timer procedures): nothing thrown inside ever reaches user32. A failure is shown
// through the failure report and the callback returns its safe result instead.
#include "FailureReport.h"

// Runs body for a callback; on any exception reports it for site and returns safeResult.
// The report itself cannot throw out of here either.
template <typename Result, typename Body>
Result CallbackBoundary(const FailureSite& site, Result safeResult, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        try {
            ShowFailureReport(CurrentExceptionAsError(), site);
        } catch (...) {
        }
        return safeResult;
    }
}

template <typename Body>
void CallbackBoundary(const FailureSite& site, Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        try {
            ShowFailureReport(CurrentExceptionAsError(), site);
        } catch (...) {
        }
    }
}

// For callbacks that run inside another program's process (a hook library loaded into
// Explorer): a failure is swallowed there, never shown, and safeResult returned.
template <typename Result, typename Body>
Result SilentCallbackBoundary(Result safeResult, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return safeResult;
    }
}
