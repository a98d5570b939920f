// The fonts Plexor's dialogs ask for are there: every dialog's controls are drawn in the
// face its template names (or the face the system registers as its substitute), its
// caption text has a width, and the caption buttons' symbol font Marlett exists. Without
// them the dialogs show no text and the title bars letters instead of their buttons.
#include "ExitDialogIds.h"
#include "LanguageDialogIds.h"
#include "LoginDialogIds.h"
#include "OptionsIds.h"
#include "ScopedHandle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

INT_PTR CALLBACK InertDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

bool IsIconStatic(HWND control) {
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    return _wcsicmp(className, L"Static") == 0 && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The face the system puts in place of a face name (FontSubstitutes), or empty.
std::wstring SubstituteOf(const std::wstring& face) {
    wchar_t value[LF_FACESIZE] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                     face.c_str(), RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    std::wstring substitute = value;
    return substitute.substr(0, substitute.find(L','));  // "Face,charset"
}

struct Realized {
    std::wstring face;
    SIZE extent{};
};

// The face a device context really uses for font, and the size of text drawn with it.
Realized Realize(HFONT font, const std::wstring& text) {
    Realized realized;
    MemoryDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ before = SelectObject(dc.Get(), font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc.Get(), LF_FACESIZE, face);
    realized.face = face;
    GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &realized.extent);
    SelectObject(dc.Get(), before);
    return realized;
}

TEST(DialogFonts, EveryDialogShowsItsTextInTheFaceItAsksFor) {
    const int templates[] = {IDD_LANGUAGESELECT, IDD_FRMLOGIN, IDD_FRMEXIT, IDD_OPTIONS};
    for (int id : templates) {
        SCOPED_TRACE(id);
        HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), nullptr, InertDialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW asked = {};
        ASSERT_NE(GetObjectW(font, sizeof asked, &asked), 0);
        // Every control that shows text is drawn with the dialog's font.
        int controls = 0;
        for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            if (IsIconStatic(control)) continue;
            ++controls;
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), font);
        }
        EXPECT_GT(controls, 0);

        Realized realized = Realize(font, L"Sprache w\x00E4hlen");
        std::wstring substitute = SubstituteOf(asked.lfFaceName);
        EXPECT_TRUE(realized.face == asked.lfFaceName || (!substitute.empty() && realized.face == substitute))
            << "asked for \"" << Narrow(asked.lfFaceName) << "\" (substitute \"" << Narrow(substitute)
            << "\"), drawn in \"" << Narrow(realized.face) << "\"";
        EXPECT_GT(realized.extent.cx, 0);
        EXPECT_GT(realized.extent.cy, 0);
        DestroyWindow(dialog);
    }
}

TEST(DialogFonts, TheCaptionButtonsSymbolFontIsThere) {
    GdiObject marlett(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Marlett"));
    ASSERT_NE(marlett.Get(), nullptr);
    // "r" is the close button's cross in Marlett.
    Realized realized = Realize(static_cast<HFONT>(marlett.Get()), L"r");
    EXPECT_EQ(realized.face, L"Marlett");
    EXPECT_GT(realized.extent.cx, 0);
}

}  // namespace
