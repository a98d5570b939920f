#include "UnavailableParts.h"

#include "FailureReport.h"
#include "LanguageStrings.h"
#include "MessageBoxSeam.h"

namespace {

// The text of the string table that says the About box is not available in this version.
constexpr int kAboutNotAvailable = 76;

void SayNotAvailable(int text, HWND owner) {
    ShowMessageBox(LanguageText(text), kProgramTitle, MB_OK | MB_ICONINFORMATION, owner);
}

}  // namespace

void UnavailableAboutBox::Show(HWND owner) { SayNotAvailable(kAboutNotAvailable, owner); }
