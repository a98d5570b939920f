#pragma once
// The program's help object (HTMLHelp_cls): opens the compiled HTML help file through the
// platform's HTML Help viewer and remembers the viewer windows it opened, so that the
// contents, index or search window can be closed when the program ends.
//
// ShowContents, ShowIndex and ShowSearch say "Help File '<file>' not found." in a box
// (information icon) when the help file cannot be opened for reading, and report any
// other failure for their procedure of "Klassenmodul HTMLHelp_cls". The two topic
// displays end silently when the file is missing or anything fails.
#include <windows.h>

#include <string>

class CompiledHtmlHelp {
public:
    CompiledHtmlHelp() = default;
    // Closes the contents, index or search window it opened (not a topic window).
    ~CompiledHtmlHelp();
    CompiledHtmlHelp(const CompiledHtmlHelp&) = delete;
    CompiledHtmlHelp& operator=(const CompiledHtmlHelp&) = delete;

    // CHMFile: full path of the help file; empty at first.
    const std::wstring& HelpFile() const { return helpFile_; }
    void SetHelpFile(std::wstring path) { helpFile_ = std::move(path); }
    // HHWindow: a window type defined in the help file; empty means the file's default window.
    const std::wstring& WindowType() const { return windowType_; }
    void SetWindowType(std::wstring name) { windowType_ = std::move(name); }
    // HHTopicURL: the topic inside the help file that DisplayTopicUrl shows.
    const std::wstring& TopicUrl() const { return topicUrl_; }
    void SetTopicUrl(std::wstring url) { topicUrl_ = std::move(url); }
    // HHTopicID: the context number that DisplayTopicId shows.
    long TopicId() const { return topicId_; }
    void SetTopicId(long id) { topicId_ = id; }
    // HHShowOnTop: true makes the caller of a topic display the owner of the topic window,
    // so that it stays above the caller; false opens it without an owner.
    bool ShowOnTop() const { return showOnTop_; }
    void SetShowOnTop(bool onTop) { showOnTop_ = onTop; }

    // HHWndHandle: the window of the last topic display, or nullptr once that window no
    // longer exists (it is then forgotten).
    HWND TopicWindow();
    // The window of the last contents, index or search display; nullptr when none.
    HWND NavigationWindow() const { return navigationWindow_; }

    // The help file's table of contents, index and full-text search; parent owns the
    // viewer window (nullptr: no owner).
    void ShowContents(HWND parent);
    void ShowIndex(HWND parent);
    void ShowSearch(HWND parent);
    // The topic TopicUrl or TopicId, in the window type WindowType when one is set.
    void DisplayTopicUrl(HWND caller);
    void DisplayTopicId(HWND caller);

    // Asks the contents, index or search window to close when it still exists, and
    // forgets it either way. A topic window stays open.
    void CloseHelpWindow();

    // FileExist: the name, without leading and trailing blanks, is not empty and the file
    // opens for reading (it is closed again at once).
    static bool FileExists(const std::wstring& name);
    // ValidHHFile: the name, without trailing blanks, ends in "chm" (in any case). The
    // help displays do not ask: whether a file is a help file is left to the viewer.
    static bool IsHelpFileName(const std::wstring& name);

private:
    void ShowNavigation(HWND parent, UINT command, DWORD_PTR data);
    void DisplayTopic(HWND caller, DWORD_PTR topic, UINT command);

    std::wstring helpFile_;
    std::wstring windowType_;
    std::wstring topicUrl_;
    long topicId_ = 0;
    bool showOnTop_ = false;
    HWND topicWindow_ = nullptr;
    HWND navigationWindow_ = nullptr;
};
