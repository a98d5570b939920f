#pragma once
// What the tab strip's tests share: the library's test build loaded and registered, and
// a form that hosts one tab strip through the project's control container and writes
// down the events it raises.
#include "AxControl.h"
#include "ControlLibraryUnderTest.h"

#include <ocidl.h>
#include <olectl.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

inline constexpr wchar_t kTabStripProgId[] = L"Lintel.q_lintel6_ctl";
inline constexpr wchar_t kTabStripClsid[] = L"{3DAD1AD2-0C0D-470F-9B5B-81A0346C0A17}";
inline constexpr wchar_t kLintelLibId[] = L"{3FDEE87E-0654-47BD-975A-3135A072E37D}";
inline constexpr wchar_t kGeneralPageClsid[] = L"{3DA48E56-3AED-4AAB-BC71-E99BB9A55482}";
inline constexpr wchar_t kTabsPageClsid[] = L"{E7A11941-621C-44B8-931F-79EAACB621FD}";
inline constexpr wchar_t kLintelTestBuild[] = L"LintelTestSeam.dll";

HMODULE LoadRegisteredLintel();

// A form window with one tab strip on it, at (10, 10) of the form, 300 x 200 pixels
// unless said otherwise; the form is shown before the control is placed on it, unless
// formShown is false (then ShowForm shows it, as a host shows its form after loading it).
class TabStripForm {
public:
    explicit TabStripForm(bool userMode = true, IPropertyBag* bag = nullptr, RECT position = {10, 10, 310, 210},
                          bool formShown = true);
    ~TabStripForm();
    TabStripForm(const TabStripForm&) = delete;
    TabStripForm& operator=(const TabStripForm&) = delete;

    AxControl& Control() { return *control_; }
    HWND FormWindow() const { return form_; }
    void ShowForm();
    // The native tab window (the control's hWnd).
    HWND TabWindow() const;

    void AddTabs(const std::vector<std::wstring>& captions);
    // The events raised so far, as "BeforeClick 1", "TabClick 2", "TabRightClick 5 7".
    const std::vector<std::wstring>& Events() const { return events_; }
    void ForgetEvents() { events_.clear(); }
    // A handler that runs after an event is written down, e.g. to change its by-reference
    // arguments.
    void OnEvent(ControlEventHandler handler) { handler_ = std::move(handler); }
    // The next BeforeClick handler sets bCancel.
    void CancelNextBeforeClick() { cancelNext_ = true; }

private:
    HWND form_;
    std::unique_ptr<AxControl> control_;
    std::vector<std::wstring> events_;
    bool cancelNext_ = false;
    ControlEventHandler handler_;
};

// Processes the window messages waiting for this thread.
void PumpMessages();

// A key argument for the tab strip's members.
Variant Key(long position);

// Name and size of a font object made for name at points: the system may give a font
// object another face or size than asked for (Wine without the face installed), so a
// stored font is compared with what an equal font object reports.
struct FontAsMade {
    std::wstring name;
    double points;
};
FontAsMade FontObjectFor(const wchar_t* name, double points, bool bold = false);
ComPtr<IFontDisp> MakeFont(const wchar_t* name, double points, bool bold = false);

// Puts the mouse pointer at screen and waits until the system reports it there: the
// display may still deliver the movements of earlier moves after SetCursorPos.
void MoveCursorTo(POINT screen);

// The center of native tab index in screen coordinates.
POINT TabCenterOnScreen(HWND tabWindow, int index);
