#pragma once
// The maker's About window "About_frm", one component shared by Plexor and the control
// libraries: the caller fills an AboutBoxContent and shows it modally. The window shows the
// product name with the version and build date of the process's executable, the comment,
// a legal warning in German or English, the notice line, up to three pictures in one of
// three layouts, the homepage and mail labels, and the buttons "&OK" and "&Systeminfo...".
#include <windows.h>

#include <string>

// A picture the box shows: a bitmap or an icon. The box never owns it; the caller keeps it
// alive while the box is shown and frees it afterwards.
struct AboutPicture {
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;

    static AboutPicture Bitmap(HBITMAP bitmap) { return {bitmap, nullptr}; }
    static AboutPicture Icon(HICON icon) { return {nullptr, icon}; }
    bool IsSet() const { return bitmap || icon; }
};

struct AboutBoxContent {
    std::wstring ProduktName;   // shown as the product name and at the start of the caption
    std::wstring Comment;       // free text below the name; emptied when the window unloads
    std::wstring Copyright;     // the notice line
    std::wstring HyperLink;     // homepage address without scheme ("www.example.com")
    std::wstring MailLink;      // mail address
    long Language = 0;          // the legal warning: 1 German, 2 English, any other none
    long Typ = 1;               // layout: 2, 9, anything else is 1
    AboutPicture ApplicationPicture;
    AboutPicture KundenPicture;       // customer logo (layouts 2 and 9)
    AboutPicture IndividualPicture;   // layout 9 only
};

// The component's own version (`Version`).
inline constexpr wchar_t kAboutBoxVersion[] = L"01.00.02";

// What the box starts outside the process: opening an address with the shell and starting
// the system information program. A seam, because neither can run unattended in a test
// (they would start a browser, a mail program or msinfo outside the test's sandbox).
class AboutActions {
public:
    // Opens address ("http://.../", "mailto:...") with the shell verb "open", owned by
    // owner, shown normally. A failure may raise an AppError.
    virtual void OpenAddress(HWND owner, const std::wstring& address) = 0;
    // Starts the program at path with a normal window; false when it cannot be started.
    virtual bool StartProgram(const std::wstring& path) = 0;

protected:
    ~AboutActions() = default;
};

// The real actions: ShellExecuteW "open" for both.
AboutActions& ShellAboutActions();

// Shows the box modally over owner. systemInformationRoot is the registry root the
// "&Systeminfo..." button looks the tool up under (HKEY_LOCAL_MACHINE but in tests).
// content.Comment is empty again afterwards. Raises an AppError when the window cannot be
// created.
void ShowAboutBox(HWND owner, AboutBoxContent& content, AboutActions& actions,
                  HKEY systemInformationRoot = HKEY_LOCAL_MACHINE);
