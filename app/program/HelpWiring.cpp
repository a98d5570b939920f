/*
 * Holds the one help object in an optional. Create builds it, Release destroys it, and every call
 * in between goes through Existing.
 */
#include "HelpWiring.h"

#include "AppError.h"

namespace {

constexpr long kObjectNotSet = 91;

}  // namespace

void HelpWiring::Create() { help_.emplace(); }

CompiledHtmlHelp& HelpWiring::Existing() {
    // Before Create or after Release, each forwarding call throws here instead of reaching an
    // absent object.
    if (!help_) throw AppError(kObjectNotSet, L"Plexor", L"Object variable or With block variable not set");
    return *help_;
}

void HelpWiring::SetHelpFile(const std::wstring& path) { Existing().SetHelpFile(path); }

void HelpWiring::ShowContents(HWND) { Existing().ShowContents(nullptr); }

void HelpWiring::Release() { help_.reset(); }
