/*
 * Drives the HTML Help viewer for the help object. The contents, index and search displays share
 * ShowNavigation, run under RunReported with their own failure site, and keep the viewer's window
 * for CloseHelpWindow. The topic displays share DisplayTopic, which swallows every failure and
 * keeps its window apart in topicWindow_.
 */
#include "CompiledHtmlHelp.h"

#include "FailureReport.h"
#include "HtmlHelpViewer.h"
#include "MessageBoxSeam.h"
#include "ScopedHandle.h"

#include <htmlhelp.h>

#include <utility>

namespace {

constexpr FailureSite kContentsSite{L"ShowContents", ModuleKind::ClassModule, L"HTMLHelp_cls"};
constexpr FailureSite kIndexSite{L"ShowIndex", ModuleKind::ClassModule, L"HTMLHelp_cls"};
constexpr FailureSite kSearchSite{L"ShowSearch", ModuleKind::ClassModule, L"HTMLHelp_cls"};
constexpr FailureSite kCloseSite{L"CloseHelpWindow", ModuleKind::ClassModule, L"HTMLHelp_cls"};

bool IsBlank(wchar_t c) { return c == L' '; }

// Trims spaces at both ends, so "  a " gives "a"; a text of spaces only gives an empty string,
// because first meets last.
std::wstring WithoutBlanks(const std::wstring& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

CompiledHtmlHelp::~CompiledHtmlHelp() {
    // Any exception from closing is dropped, since one leaving a destructor would end the program.
    try {
        CloseHelpWindow();
    } catch (...) {
    }
}

HWND CompiledHtmlHelp::TopicWindow() {
    // A handle whose window has since been closed is cleared, so callers never get a stale one.
    if (topicWindow_ && !IsWindow(topicWindow_)) topicWindow_ = nullptr;
    return topicWindow_;
}

void CompiledHtmlHelp::ShowNavigation(HWND parent, UINT command, DWORD_PTR data) {
    // A missing file shows the box and leaves navigationWindow_ as it was.
    if (!FileExists(helpFile_)) {
        ShowMessageBox(L"Help File '" + helpFile_ + L"' not found.", kProgramTitle, MB_OK | MB_ICONINFORMATION,
                       parent);
        return;
    }
    // Replaced on each display, even by nullptr, so only the latest navigation window can be
    // closed.
    navigationWindow_ = CallHtmlHelp(parent, helpFile_, command, data);
}

void CompiledHtmlHelp::ShowContents(HWND parent) {
    RunReported(kContentsSite, [&] { ShowNavigation(parent, HH_DISPLAY_TOC, 0); });
}

void CompiledHtmlHelp::ShowIndex(HWND parent) {
    RunReported(kIndexSite, [&] { ShowNavigation(parent, HH_DISPLAY_INDEX, 0); });
}

void CompiledHtmlHelp::ShowSearch(HWND parent) {
    RunReported(kSearchSite, [&] {
        // The search page with an empty query, run at once.
        wchar_t noText[] = L"";
        HH_FTS_QUERY query = {};
        query.cbStruct = sizeof query;
        query.fUniCodeStrings = TRUE;  // the wide viewer entry reads wide texts
        query.pszSearchQuery = noText;
        query.iProximity = 0;
        query.fStemmedSearch = FALSE;
        query.fTitleOnly = FALSE;
        query.fExecute = TRUE;
        query.pszWindow = noText;
        ShowNavigation(parent, HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query));
    });
}

void CompiledHtmlHelp::DisplayTopic(HWND caller, DWORD_PTR topic, UINT command) {
    // A topic display asked for from a dialog's help button never bothers the user: a
    // missing file or a viewer that cannot be loaded shows nothing.
    try {
        if (!FileExists(helpFile_)) return;
        // A window type of spaces only counts as none; any other type is appended after ">" as it
        // stands, e.g. "help.chm>main".
        const std::wstring target = WithoutBlanks(windowType_).empty() ? helpFile_ : helpFile_ + L">" + windowType_;
        // Without ShowOnTop the topic window has no owner; its handle replaces the last one, even
        // when it is nullptr.
        topicWindow_ = CallHtmlHelp(showOnTop_ ? caller : nullptr, target, command, topic);
    } catch (...) {
    }
}

void CompiledHtmlHelp::DisplayTopicUrl(HWND caller) {
    DisplayTopic(caller, reinterpret_cast<DWORD_PTR>(topicUrl_.c_str()), HH_DISPLAY_TOPIC);
}

void CompiledHtmlHelp::DisplayTopicId(HWND caller) {
    DisplayTopic(caller, static_cast<DWORD_PTR>(topicId_), HH_HELP_CONTEXT);
}

void CompiledHtmlHelp::CloseHelpWindow() {
    RunReported(kCloseSite, [&] {
        // Forgotten before the post, so a second call does nothing; posting does not wait for the
        // viewer to close.
        const HWND window = std::exchange(navigationWindow_, nullptr);
        if (window && IsWindow(window)) PostMessageW(window, WM_CLOSE, 0, 0);
    });
}

bool CompiledHtmlHelp::FileExists(const std::wstring& name) {
    if (WithoutBlanks(name).empty()) return false;
    // Sharing with writers lets a file that is open elsewhere for writing still count; the handle
    // closes when file goes out of scope.
    KernelHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

bool CompiledHtmlHelp::IsHelpFileName(const std::wstring& name) {
    const std::wstring trimmed = WithoutBlanks(name);
    if (trimmed.size() < 3) return false;
    // Compares the last three characters ordinally, ignoring case: "Guide.CHM " trims to
    // "Guide.CHM" and matches.
    return CompareStringOrdinal(trimmed.c_str() + trimmed.size() - 3, 3, L"chm", 3, TRUE) == CSTR_EQUAL;
}
