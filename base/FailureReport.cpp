/*
 * Builds the failure report text from an AppError and a FailureSite and shows it through
 * ShowMessageBox. It also turns whatever exception is in flight into an AppError for that report.
 */
#include "FailureReport.h"

#include "MessageBoxSeam.h"

#include <new>

std::wstring_view ModuleKindName(ModuleKind kind) {
    switch (kind) {
    case ModuleKind::Module: return L"Modul";
    case ModuleKind::Form: return L"Formular";
    case ModuleKind::ClassModule: return L"Klassenmodul";
    case ModuleKind::UserControl: return L"Benutzersteuerelement";
    }
    // Reached only for a value outside the enumeration, which reads as the first kind.
    return L"Modul";
}

std::wstring FormatFailureReport(const AppError& error, const FailureSite& site) {
    std::wstring text = L"Error " + std::to_wstring(error.Number()) + L" (" + error.Description() +
                        L") in procedure ";
    text += site.procedure;
    text += L" of ";
    text += ModuleKindName(site.kind);
    text += L" ";
    text += site.module;
    return text;
}

void ShowFailureReport(const AppError& error, const FailureSite& site) {
    ShowMessageBox(FormatFailureReport(error, site), kProgramTitle, MB_OK);
}

AppError CurrentExceptionAsError() {
    try {
        // Must run inside a catch block: the bare throw rethrows the current exception so it can
        // be sorted by type. With no exception in flight, it calls std::terminate.
        throw;
    } catch (const AppError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return RuntimeFailure(RuntimeError::OutOfMemory);
    } catch (const std::exception& e) {
        std::string what = e.what();
        // Each byte of what() is widened to one wchar_t unchanged.
        return AppError(RuntimeError::InvalidCall, {}, std::wstring(what.begin(), what.end()));
    } catch (...) {
        return RuntimeFailure(RuntimeError::InvalidCall);
    }
}
