#pragma once
// Routes chosen messages of windows of this process to an owner's callback, before and/or
// after the window's previous procedure. Each subclassed window has one block with two
// message tables; the blocks live in a collection keyed by the window handle. Failures are
// logged as error entries and shown in a message box titled after the owner's type name.
// An exception the owner's callback throws is shown through the failure report (procedure
// zWndProc of the owner's class module) and never leaves the window procedure.
#include "ErrorEventLog.h"
#include "SubclassBlock.h"

#include <windows.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class WindowSubclasser {
public:
    // ownerTypeName names the owner in every report ("frmSettings" for the main form).
    explicit WindowSubclasser(std::wstring ownerTypeName,
                              ErrorEventLog& log = TheApplicationEventLog());
    // Takes the stub off every window still carrying one.
    ~WindowSubclasser();
    WindowSubclasser(const WindowSubclasser&) = delete;
    WindowSubclasser& operator=(const WindowSubclasser&) = delete;

    bool Subclass(HWND hWnd, LONG_PTR userValue, SubclassCallback* callback);
    void Unsubclass(HWND hWnd);
    void UnsubclassAll();
    // when: WHEN_BEFORE, WHEN_AFTER or both.
    void WatchMessage(HWND hWnd, UINT uMsg, int when);
    void UnwatchMessage(HWND hWnd, UINT uMsg, int when);
    LRESULT CallPreviousProcedure(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LONG_PTR UserValue(HWND hWnd);
    void UserValue(HWND hWnd, LONG_PTR value);

    void AddMessage(UINT uMsg, MessageTable& table);
    void RemoveMessage(UINT uMsg, MessageTable& table);
    // The block of a subclassed window; nullptr (after a report) when there is none.
    SubclassBlock* BlockOf(HWND hWnd);
    void Report(const std::wstring& routine, const std::wstring& message);

    // Whether the window is in the collection; reports nothing.
    bool IsSubclassed(HWND hWnd) const;

    // Blocks still attached to a window: the subclassed ones plus those unsubclassed but
    // not yet released by their window's next message.
    size_t LiveBlockCount() const { return live_.size(); }

private:
    friend LRESULT CALLBACK SubclassStub(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    using Entry = std::pair<HWND, std::shared_ptr<SubclassBlock>>;
    std::vector<Entry>::iterator FindEntry(HWND hWnd);
    void ReleaseBlock(SubclassBlock* block);

    std::wstring ownerTypeName_;
    ErrorEventLog& log_;
    // The collection, keyed by window, oldest first; absent until the first successful
    // subclassing and again after UnsubclassAll.
    std::optional<std::vector<Entry>> collection_;
    // Every block whose stub is installed, including unsubclassed ones awaiting release.
    std::vector<std::shared_ptr<SubclassBlock>> live_;
};
