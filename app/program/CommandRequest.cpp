#include "CommandRequest.h"

#include "CommandLine.h"
#include "EngineLocations.h"
#include "ErrorOutput.h"
#include "ExitRequest.h"
#include "LanguageStrings.h"
#include "RemoteCommand.h"
#include "RunningCopies.h"
#include "WindowBase.h"
#include "WindowClass.h"

#include <windows.h>

#include <string>

namespace {

constexpr FailureSite kAnswerSite{L"WindowProc", ModuleKind::Module, L"CommandRequest"};
constexpr wchar_t kAnswerWindowClass[] = L"HexaplanePlexorCommandAnswer";

// Texts of the string table.
constexpr int kUsageText = 204;
constexpr int kNotRunningText = 205;
constexpr int kNoSuchDesktopText = 206;
constexpr int kNotUnderstoodText = 207;
constexpr int kDesktopMissingText = 208;
constexpr int kPasswordRefusedText = 209;
constexpr int kNoWindowInFrontText = 210;
constexpr int kNoAnswerText = 211;

// How long a Plexor that took a command may leave a plain message unanswered before it
// counts as hung (a switch lets messages run at its fixed points, a password prompt always).
constexpr UINT kAnswerCheckMs = 5000;
constexpr UINT kHungAfterMs = 30000;

// The language the user chose for Plexor, read without writing anything; on a profile
// without one, the language Plexor would offer for Windows' own.
void UseChosenLanguage() {
    const std::wstring key = ProgramEngineLocations().appKey + L"\\MultiLang";
    wchar_t text[32] = {};
    DWORD size = sizeof text;
    long id = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"LangId", RRF_RT_REG_SZ, nullptr, text, &size) == ERROR_SUCCESS)
        id = wcstol(text, nullptr, 10);
    if (id != Language::GermanAustria && id != Language::EnglishUs) id = OfferedLanguageFor(GetUserDefaultUILanguage());
    SetLanguage(id);
}

int Fail(int exitCode, const std::wstring& text, bool withUsage) {
    WriteErrorOutput(text + L"\n" + (withUsage ? LanguageText(kUsageText) + L"\n" : L""));
    return exitCode;
}

// A message-only window that hears the running Plexor's answer.
class CommandAnswerWindow final : private WindowBase {
public:
    CommandAnswerWindow() : WindowBase(kAnswerSite) {
        answerMessage_ = RegisterWindowMessageA(kRemoteCommandAnswerMessageName);
        RegisterWindowClass(kAnswerWindowClass, WindowBase::Procedure);
        CreateOwnWindow(0, kAnswerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE);
    }
    ~CommandAnswerWindow() override {
        if (Window()) DestroyWindow(Window());
    }
    CommandAnswerWindow(const CommandAnswerWindow&) = delete;
    CommandAnswerWindow& operator=(const CommandAnswerWindow&) = delete;

    using WindowBase::Window;
    const std::optional<CommandOutcome>& Answer() const { return answer_; }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == answerMessage_ && message != 0) {
            if (wParam <= static_cast<WPARAM>(CommandOutcome::NoWindowInFront))
                answer_ = static_cast<CommandOutcome>(wParam);
            return 0;
        }
        return WindowBase::OnMessage(message, wParam, lParam);
    }

    UINT answerMessage_ = 0;
    std::optional<CommandOutcome> answer_;
};

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Sends the command and waits for its answer; none when Plexor did not take it, ended or
// stopped answering.
std::optional<CommandOutcome> Carried(const RunningCopy& copy, RemoteCommand command) {
    CommandAnswerWindow answers;
    if (!answers.Window()) return std::nullopt;
    command.answerWindow = answers.Window();
    const RemoteCommandRecord record = RecordOf(command);
    COPYDATASTRUCT data{kRemoteCommandDataId, sizeof record, const_cast<RemoteCommandRecord*>(&record)};
    // A password prompt the command brings up may come to the front over this program's console.
    AllowSetForegroundWindow(copy.processId);
    DWORD_PTR taken = FALSE;
    if (!SendMessageTimeoutW(copy.window, WM_COPYDATA, reinterpret_cast<WPARAM>(answers.Window()),
                             reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kHungAfterMs, &taken) ||
        !taken)
        return std::nullopt;
    HANDLE process = copy.process.Get();
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, kAnswerCheckMs, QS_ALLINPUT);
        PumpMessages();
        if (answers.Answer()) return answers.Answer();
        if (woken == WAIT_OBJECT_0) return std::nullopt;  // Plexor ended meanwhile
        DWORD_PTR ignored = 0;
        if (woken == WAIT_TIMEOUT &&
            !SendMessageTimeoutW(copy.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kHungAfterMs, &ignored)) {
            PumpMessages();
            return answers.Answer();
        }
    }
}

int CarryOutInRunningCopy(const ParsedCommandLine& parsed) {
    std::vector<RunningCopy> copies = RunningCopiesOfThisProgram();
    if (copies.empty()) return Fail(kNoPlexorRunning, LanguageText(kNotRunningText), false);
    const RunningCopy* listening = nullptr;
    for (const RunningCopy& copy : copies)
        if (copy.listener) listening = &copy;
    if (!listening) return Fail(kNoPlexorRunning, LanguageText(kNoAnswerText), false);

    RemoteCommand command;
    command.verb = parsed.verb;
    command.desktop = parsed.shownDesktop - 1;
    const std::optional<CommandOutcome> outcome = Carried(*listening, command);
    if (!outcome) return Fail(kNoPlexorRunning, LanguageText(kNoAnswerText), false);
    switch (*outcome) {
    case CommandOutcome::Done: return kCommandDone;
    case CommandOutcome::NoSuchDesktop:
        return Fail(ExitCodeOf(*outcome), LanguageText(kNoSuchDesktopText) + std::to_wstring(parsed.shownDesktop), true);
    case CommandOutcome::PasswordRefused: return Fail(ExitCodeOf(*outcome), LanguageText(kPasswordRefusedText), false);
    case CommandOutcome::NotRunning: return Fail(ExitCodeOf(*outcome), LanguageText(kNotRunningText), false);
    case CommandOutcome::NoWindowInFront: return Fail(ExitCodeOf(*outcome), LanguageText(kNoWindowInFrontText), false);
    }
    return kCommandNotCarriedOut;
}

}  // namespace

std::optional<int> RunCommandLine(const wchar_t* arguments) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (parsed.kind == ParsedCommandLine::Kind::StartProgram) return std::nullopt;
    // "/exit" keeps the answer its callers (the uninstaller) rely on: 0 once no Plexor runs.
    if (parsed.kind == ParsedCommandLine::Kind::Command && parsed.verb == CommandVerb::Exit)
        return RequestRunningCopiesToExit();
    UseChosenLanguage();
    if (parsed.kind == ParsedCommandLine::Kind::Invalid)
        return Fail(kBadCommandArgument,
                    parsed.badArgument.empty() ? LanguageText(kDesktopMissingText)
                                               : LanguageText(kNotUnderstoodText) + parsed.badArgument,
                    true);
    return CarryOutInRunningCopy(parsed);
}
