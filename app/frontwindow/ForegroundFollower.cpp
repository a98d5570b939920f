#include "ForegroundFollower.h"

#include "CallbackBoundary.h"
#include "TaskWindows.h"
#include "WindowRecovery.h"

#include <map>
#include <string>

namespace {

constexpr FailureSite kForegroundSite{L"OnForegroundEvent", ModuleKind::ClassModule, L"ForegroundFollower"};
constexpr FailureSite kSampleSite{L"OnSampleTimer", ModuleKind::ClassModule, L"ForegroundFollower"};

// The followers of this process by their hook and by their thread timer: neither
// procedure gets data of its own.
std::map<HWINEVENTHOOK, ForegroundFollower*>& Followers() {
    static std::map<HWINEVENTHOOK, ForegroundFollower*> followers;
    return followers;
}

std::map<UINT_PTR, ForegroundFollower*>& SamplingFollowers() {
    static std::map<UINT_PTR, ForegroundFollower*> followers;
    return followers;
}

bool IsTaskbar(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    const std::wstring className = name;
    return className == L"Shell_TrayWnd" || className == L"Shell_SecondaryTrayWnd";
}

}  // namespace

bool CountsAsWindowInFront(HWND window, const WindowCloaking& cloaking) {
    std::optional<RecordedWindow> now = TaskWindowNow(window, cloaking);
    return now && now->processId != GetCurrentProcessId() && !IsTaskbar(window);
}

ForegroundFollower::ForegroundFollower(const WindowCloaking& cloaking) : cloaking_(cloaking) {
    Consider(GetForegroundWindow());
    hook_.Reset(SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnForegroundEvent, 0, 0,
                                WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
    if (hook_) Followers()[hook_.Get()] = this;
    sampleTimer_ = SetTimer(nullptr, 0, kForegroundSampleMs, OnSampleTimer);
    if (sampleTimer_) SamplingFollowers()[sampleTimer_] = this;
}

ForegroundFollower::~ForegroundFollower() {
    if (hook_) Followers().erase(hook_.Get());
    if (sampleTimer_) {
        KillTimer(nullptr, sampleTimer_);
        SamplingFollowers().erase(sampleTimer_);
    }
}

void ForegroundFollower::Consider(HWND window) {
    if (!CountsAsWindowInFront(window, cloaking_)) return;
    last_ = TaskWindowNow(window, cloaking_);
}

std::optional<RecordedWindow> ForegroundFollower::Current() {
    // The foreground as it is now: a window brought to the front since the last event or
    // sample counts (a command can arrive before either); this program's own windows and
    // windows that are no task windows leave the remembered one in place.
    Consider(GetForegroundWindow());
    if (!last_) return std::nullopt;
    std::optional<RecordedWindow> now =
        StillTheRecordedWindow(*last_) ? TaskWindowNow(last_->hwnd, cloaking_) : std::nullopt;
    if (!now || now->processId != last_->processId) {
        last_.reset();  // gone, hidden, cloaked or another program's window by now
        return std::nullopt;
    }
    return now;
}

void CALLBACK ForegroundFollower::OnForegroundEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                                    LONG child, DWORD, DWORD) {
    CallbackBoundary(kForegroundSite, [&] {
        if (event != EVENT_SYSTEM_FOREGROUND || object != OBJID_WINDOW || child != CHILDID_SELF) return;
        auto follower = Followers().find(hook);
        if (follower != Followers().end()) follower->second->Consider(window);
    });
}

void CALLBACK ForegroundFollower::OnSampleTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    CallbackBoundary(kSampleSite, [&] {
        auto follower = SamplingFollowers().find(timer);
        if (follower != SamplingFollowers().end()) follower->second->Consider(GetForegroundWindow());
    });
}
