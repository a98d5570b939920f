#include "PlexorAboutBox.h"

#include "ProgramImages.h"

namespace {
constexpr int kPictureSize = 32;
}  // namespace

PlexorAboutBox::PlexorAboutBox(AboutActions& actions)
    : actions_(actions), picture_(CreateFormIcon(kPictureSize)) {
    content_.Copyright = L"Copyright \u00a9 Brannock";
}

void PlexorAboutBox::Show(HWND owner) {
    content_.ProduktName = L"Hexaplane";
    content_.Typ = 1;
    content_.Language = 1;
    // The box empties its comment when it closes, so the note is appended anew each time.
    content_.Comment += L"Achtung: diese Version ist nur eine BETA -Version!\r\n";
    content_.ApplicationPicture = AboutPicture::Icon(picture_.Get());
    ShowAboutBox(owner, content_, actions_);
}
