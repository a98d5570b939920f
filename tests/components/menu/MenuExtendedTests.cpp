/*
 * Tests MenuExtended, which, once attached to an owner window, draws images from a KeyedImageList
 * next to popup items whose caption names a key after |#, raises menu help events and keeps a menu
 * style per program path. Each test builds a real visible owner window and popup menu. A thread
 * timer in MenuDriver then acts from inside the modal menu loop: it finds the open menu window,
 * reads pixels and posts keys. Pixel checks compare the colour at the image position with the red
 * of a solid icon. Failing help events are reported by message box and collected by
 * MessageBoxRecorder. The chosen style is stored under the current user's registry, and the
 * fixture deletes it afterwards.
 */
#include "KeyedImageList.h"
#include "MenuCaption.h"
#include "MenuExtended.h"
#include "MenuStyleDialog.h"
#include "AppError.h"
#include "DialogDriver.h"
#include "MessageBoxRecorder.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The text is what comes before the |, and a key exists only when # directly follows it: a|b drops
// b and gives no key, and x|# gives an empty key.
TEST(MenuCaption, TextAndImageKey) {
    struct Case {
        const wchar_t *caption, *text, *key;
    } cases[] = {
        {L"&New Desktop|#q_Key1", L"&New Desktop", L"q_Key1"},
        {L"Goto Desktop 1", L"Goto Desktop 1", L""},
        {L"a|b", L"a", L""},
        {L"|#none", L"", L"none"},
        {L"x|#", L"x", L""},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        MenuCaption parsed = ParseMenuCaption(c.caption);
        EXPECT_EQ(parsed.text, c.text);
        EXPECT_EQ(parsed.imageKey, c.key);
    }
}

// CreateIconIndirect copies both bitmaps, so the mask and the colour bitmap are deleted right
// after the icon is made.
HICON SolidIcon(COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HBITMAP colourBits = CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, colourBits);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, 16, 16};
    FillRect(dc, &all, brush);
    // The original bitmap is selected back before DeleteDC, which frees colourBits for use in the
    // icon.
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    std::vector<BYTE> maskBits(16 * 16 / 8, 0);  // all opaque
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, maskBits.data());
    // TRUE marks an icon, whose hotspot fields are ignored; the mask bitmap comes before the
    // colour bitmap.
    ICONINFO info = {TRUE, 0, 0, mask, colourBits};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colourBits);
    return icon;
}

// A top-level window that records the commands it receives.
class OwnerWindow {
public:
    OwnerWindow() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MenuTestOwner";
        RegisterClassW(&wc);
        // Messages sent during CreateWindowExW arrive before GWLP_USERDATA is set, which is why
        // Proc checks self for null.
        window = CreateWindowExW(0, L"MenuTestOwner", L"owner", WS_OVERLAPPEDWINDOW, 100, 100, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), this);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
    }
    ~OwnerWindow() { DestroyWindow(window); }

    HWND window;
    std::vector<UINT> commands;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto self = reinterpret_cast<OwnerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Only the command id, taken from the low word of wParam, is kept.
        if (self && message == WM_COMMAND) self->commands.push_back(LOWORD(wParam));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

class HelpRecorder : public MenuEventSink {
public:
    // Records each help text with its enabled flag; the second string is not kept.
    void MenuHelp(const std::wstring& text, const std::wstring&, bool enabled) override {
        texts.push_back(text);
        enabledFlags.push_back(enabled);
    }
    std::vector<std::wstring> texts;
    std::vector<bool> enabledFlags;
};

// A sink whose every menu help event fails.
class FailingHelp : public MenuEventSink {
public:
    // Counts every call before throwing, so the test can match exactly one report to each failed
    // event.
    void MenuHelp(const std::wstring&, const std::wstring&, bool) override {
        ++calls;
        throw AppError(RuntimeError::InvalidPropertyValue, L"test", L"Invalid property value");
    }
    int calls = 0;
};

// Colour of the screen point (x, y) as the menu window shows it, once it has painted.
COLORREF PixelOf(HWND menuWindow, int x, int y) {
    // UpdateWindow flushes pending paint first, so that GetPixel sees the drawn menu.
    UpdateWindow(menuWindow);
    POINT at = {x, y};
    // Callers pass screen coordinates taken from GetMenuItemRect, and the menu window's DC needs
    // client coordinates.
    ScreenToClient(menuWindow, &at);
    HDC dc = GetDC(menuWindow);
    COLORREF colour = GetPixel(dc, at.x, at.y);
    ReleaseDC(menuWindow, dc);
    return colour;
}

// Runs action on the popup menu window once it is open, from inside the menu's loop.
class MenuDriver {
public:
    // Starts a 50 ms thread timer whose callback runs inside the menu's modal loop; since current_
    // is static, only one driver can be live at a time.
    explicit MenuDriver(std::function<void(HWND menuWindow)> action) : action_(std::move(action)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 50, OnTimer);
    }
    // Kills the timer if it never fired, so that a later test gets no stray callback.
    ~MenuDriver() {
        if (timer_) KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    bool ran = false;

private:
    // FindWindowW looks up the popup menu window by its system class; until that window is visible
    // the callback returns and the timer keeps firing.
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
        HWND menu = FindWindowW(L"#32768", nullptr);
        if (!current_ || !menu || !IsWindowVisible(menu)) return;
        // The timer is killed and timer_ zeroed before the action, so the action runs once and the
        // destructor does not kill the timer again.
        KillTimer(nullptr, id);
        current_->timer_ = 0;
        current_->ran = true;
        current_->action_(menu);
    }
    static inline MenuDriver* current_ = nullptr;
    std::function<void(HWND)> action_;
    UINT_PTR timer_ = 0;
};

void PressKey(HWND window, UINT key) {
    // Keys are posted, not sent, so the menu loop handles them in order after the action returns;
    // the up message sets bits 30 and 31 of lParam, as a key release does.
    PostMessageW(window, WM_KEYDOWN, key, 0);
    PostMessageW(window, WM_KEYUP, key, 0xC0000000);
}

std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t text[256] = {};
    // Reads the raw caption by position, so the check can show whether the |# part survived.
    GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return text;
}

class MenuExtendedTest : public testing::Test {
protected:
    // Both keys map to the same red icon, and the list's 16x16 size matches SolidIcon.
    MenuExtendedTest() : images(16, 16) {
        red = SolidIcon(RGB(255, 0, 0));
        images.Add(L"none", red);
        images.Add(L"q_Key1", red);
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 1, L"Goto Desktop 1");
        // Position 1 holds item 2, which has an image key; the separator sits at position 2, and
        // position 3 is grayed and carries tab-separated accelerator text.
        AppendMenuW(menu, MF_STRING, 2, L"&New Desktop|#q_Key1");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 3, L"Hilfe\tF1");
        AppendMenuW(menu, MF_STRING, 4, L"E&nde");
        // The process id makes the program path unique, so the style stored for it cannot clash
        // with other runs.
        programPath = L"C:\\Programs\\MenuTest" + std::to_wstring(GetCurrentProcessId());
    }
    ~MenuExtendedTest() override {
        DestroyMenu(menu);
        DestroyIcon(red);
        // Deletes the registry value named after programPath, so the stored style does not outlive
        // the test.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Hexaplane\\MenuExtended", programPath.c_str());
    }

    OwnerWindow owner;
    KeyedImageList images;
    HICON red;
    HMENU menu;
    std::wstring programPath;
    HelpRecorder help;
};

TEST_F(MenuExtendedTest, PopupDrawsImagesDeliversTheChosenItemAndKeepsCaptions) {
    MenuExtended component;
    ASSERT_TRUE(component.Attach(owner.window, programPath, &images, 2, &help));
    COLORREF imagePixel = 0, plainPixel = 0;
    MenuDriver driver([&](HWND menuWindow) {
        RECT withImage, withoutImage;
        // GetMenuItemRect with a null window works for a popup menu and gives screen coordinates,
        // which PixelOf then converts.
        GetMenuItemRect(nullptr, menu, 1, &withImage);
        GetMenuItemRect(nullptr, menu, 0, &withoutImage);
        // Samples one pixel 11 pixels right of the item's left edge, at mid height, and compares
        // it below with the icon's red.
        imagePixel = PixelOf(menuWindow, withImage.left + 3 + 8, (withImage.top + withImage.bottom) / 2);
        plainPixel = PixelOf(menuWindow, withoutImage.left + 3 + 8, (withoutImage.top + withoutImage.bottom) / 2);
        // The first down selects position 0 and the second selects position 1, which is item 2;
        // Return then chooses it.
        PressKey(menuWindow, VK_DOWN);
        PressKey(menuWindow, VK_DOWN);
        PressKey(menuWindow, VK_RETURN);
    });
    // Popup returns the chosen id, and the owner also receives that id as WM_COMMAND.
    UINT chosen = component.Popup(owner.window, menu);
    ASSERT_TRUE(driver.ran);
    EXPECT_EQ(chosen, 2u);
    EXPECT_EQ(owner.commands, std::vector<UINT>{2});
    EXPECT_EQ(imagePixel, RGB(255, 0, 0));
    EXPECT_NE(plainPixel, RGB(255, 0, 0));
    // After the menu has been drawn, the captions are unchanged, still holding their |# part and
    // their tab.
    EXPECT_EQ(MenuText(menu, 1), L"&New Desktop|#q_Key1");
    EXPECT_EQ(MenuText(menu, 3), L"Hilfe\tF1");
    ASSERT_FALSE(help.texts.empty());
    // The help text raised for the item is the text part of the caption, without the image key.
    EXPECT_NE(std::find(help.texts.begin(), help.texts.end(), L"&New Desktop"), help.texts.end());
}

TEST_F(MenuExtendedTest, AFailingHelpEventIsReportedAndTheMenuStillDeliversTheChosenItem) {
    MessageBoxRecorder boxes;
    FailingHelp failing;
    MenuExtended component;
    ASSERT_TRUE(component.Attach(owner.window, programPath, &images, 2, &failing));
    MenuDriver driver([&](HWND menuWindow) {
        PressKey(menuWindow, VK_DOWN);
        PressKey(menuWindow, VK_DOWN);
        PressKey(menuWindow, VK_RETURN);
    });
    EXPECT_EQ(component.Popup(owner.window, menu), 2u);
    ASSERT_TRUE(driver.ran);
    EXPECT_EQ(owner.commands, std::vector<UINT>{2});
    ASSERT_GE(failing.calls, 1);
    // One box per failed help event, each naming error 380 in SubclassProc of MenuExtended.
    ASSERT_EQ(boxes.Shown().size(), static_cast<size_t>(failing.calls));
    for (const MessageBoxRequest& box : boxes.Shown())
        EXPECT_EQ(box.text,
                  L"Error 380 (Invalid property value) in procedure SubclassProc of Klassenmodul MenuExtended");
    EXPECT_EQ(MenuText(menu, 1), L"&New Desktop|#q_Key1");
}

TEST_F(MenuExtendedTest, DismissedMenuDeliversNothing) {
    MenuExtended component;
    component.Attach(owner.window, programPath, &images, 2, &help);
    // Escape closes the menu with no choice, so Popup gives 0 and no WM_COMMAND arrives.
    MenuDriver driver([&](HWND menuWindow) { PressKey(menuWindow, VK_ESCAPE); });
    EXPECT_EQ(component.Popup(owner.window, menu), 0u);
    EXPECT_TRUE(driver.ran);
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(MenuExtendedTest, DetachedWindowGetsPlainMenus) {
    MenuExtended component;
    component.Attach(owner.window, programPath, &images, 2, &help);
    // Detach takes the same window, images and sink that Attach was given.
    component.Detach(owner.window, &images, &help);
    EXPECT_FALSE(component.IsAttached());
    COLORREF imagePixel = 0;
    MenuDriver driver([&](HWND menuWindow) {
        RECT withImage;
        GetMenuItemRect(nullptr, menu, 1, &withImage);
        imagePixel = PixelOf(menuWindow, withImage.left + 3 + 8, (withImage.top + withImage.bottom) / 2);
        PressKey(menuWindow, VK_ESCAPE);
    });
    component.Popup(owner.window, menu);
    EXPECT_TRUE(driver.ran);
    // After Detach no image is drawn and no help event is raised.
    EXPECT_NE(imagePixel, RGB(255, 0, 0));
    EXPECT_TRUE(help.texts.empty());
}

TEST_F(MenuExtendedTest, StyleDialogChoiceIsKeptPerProgram) {
    MenuExtended component;
    component.Attach(owner.window, programPath, &images, 2, &help);
    // Flat is the style before any choice has been made for this program path.
    EXPECT_EQ(component.Style(), MenuStyle::Flat);
    // DialogDriver clicks inside the modal dialog; choosing Classic and then OK makes StyleDialog
    // return true and apply the choice.
    DialogDriver choose([](HWND dialog) {
        ClickButton(dialog, IDC_MENUSTYLE_CLASSIC);
        ClickButton(dialog, IDOK);
    });
    EXPECT_TRUE(component.StyleDialog(owner.window));
    EXPECT_EQ(component.Style(), MenuStyle::Classic);

    DialogDriver cancel([](HWND dialog) {
        ClickButton(dialog, IDC_MENUSTYLE_FLAT);
        ClickButton(dialog, IDCANCEL);
    });
    // Cancel makes StyleDialog return false and discards the Flat click.
    EXPECT_FALSE(component.StyleDialog(owner.window));
    EXPECT_EQ(component.Style(), MenuStyle::Classic);

    // A new component attached with the same program path reads the stored Classic, so the choice
    // outlives the first instance.
    MenuExtended later;
    later.Attach(owner.window, programPath, &images, 2, &help);
    EXPECT_EQ(later.Style(), MenuStyle::Classic);
}

}  // namespace
