#include "UnavailableParts.h"

#include "FailureReport.h"
#include "LanguageStrings.h"
#include "MessageBoxSeam.h"

namespace {

// Texts of the string table that say a part is not available in this version.
constexpr int kOptionsNotAvailable = 74;
constexpr int kAboutNotAvailable = 76;

void SayNotAvailable(int text, HWND owner) {
    ShowMessageBox(LanguageText(text), kProgramTitle, MB_OK | MB_ICONINFORMATION, owner);
}

}  // namespace

void UnavailableOptionsDialog::Show(HWND owner) { SayNotAvailable(kOptionsNotAvailable, owner); }

void UnavailableAboutBox::Show(HWND owner) { SayNotAvailable(kAboutNotAvailable, owner); }
