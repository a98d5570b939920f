// The child program of the bad-argument test: hosts one control (Lintel, Quillon or
// Vantor, the library's test build) and calls every automation member of the control and
// of the objects it hands out, by DISPID and by name, with each bad argument of the
// table. It writes one line before each call, so that the test names the call during
// which it died, and one line for each call that misbehaved:
//   members <n>                      members found
//   case <i> <description>           before call i
//   fail <i> <what> | <description>  a call that misbehaved
//   leak <member> <what>             objects a member left behind
//   calls <n>                        calls made
//   crash <code>                     the child crashed (its last case is the call)
//   done                             the run ended
// Arguments: <Lintel|Quillon|Vantor> <first call to make> <log file>.
#include "AutomationMembers.h"
#include "AxControl.h"
#include "BadArguments.h"
#include "CallWitnesses.h"
#include "ControlLibraryUnderTest.h"
#include "MessageBoxRecorder.h"
#include "WindowClass.h"

#include <objbase.h>
#include <olectl.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kFormClass[] = L"AutomationBadArgumentsForm";

// ---- The log --------------------------------------------------------------------------

class Log {
public:
    explicit Log(const wchar_t* path) : file_(_wfopen(path, L"w")) {}
    ~Log() {
        if (file_) std::fclose(file_);
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Line(const std::wstring& text) {
        if (!file_) return;
        std::string narrow;
        for (wchar_t c : text) narrow += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
        std::fprintf(file_, "%s\n", narrow.c_str());
        std::fflush(file_);
    }

private:
    FILE* file_;
};

// ---- Calls ----------------------------------------------------------------------------

std::wstring Hex(HRESULT hr) {
    wchar_t text[16];
    std::swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

bool IsDispatchError(HRESULT hr) {
    return HRESULT_FACILITY(hr) == FACILITY_DISPATCH && HRESULT_SEVERITY(hr) == SEVERITY_ERROR;
}

struct Outcome {
    HRESULT hr = S_OK;
    VARTYPE resultType = VT_EMPTY;
    std::wstring description;  // of an exception
};

Outcome Invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS& params) {
    Outcome outcome;
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT argumentError = 0;
    outcome.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, &exception,
                                &argumentError);
    if (outcome.hr == DISP_E_EXCEPTION) {
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        if (exception.bstrDescription)
            outcome.description.assign(exception.bstrDescription, SysStringLen(exception.bstrDescription));
    }
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    outcome.resultType = result.vt;
    VariantClear(&result);
    return outcome;
}

// One object reached through automation and what is known to call it well.
struct Target {
    std::wstring name;
    ComPtr<IDispatch> object;
    std::vector<AutomationMember> members;
};

const AutomationMember* FindMember(const Target& target, const wchar_t* name, INVOKEKIND kind) {
    for (const AutomationMember& member : target.members)
        if (member.kind == kind && _wcsicmp(member.name.c_str(), name) == 0) return &member;
    return nullptr;
}

// The object's count of items, for the indexes tried; 3 when it has none.
long CountOf(const Target& target) {
    for (const wchar_t* name : {L"TabCount", L"Count"}) {
        if (!FindMember(target, name, INVOKE_PROPERTYGET)) continue;
        DISPID id = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        if (FAILED(target.object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) continue;
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none{};
        if (SUCCEEDED(target.object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                                            nullptr, nullptr)) &&
            result.vt == VT_I4)
            return result.lVal;
        VariantClear(&result);
    }
    return 3;
}

// The call that shows the object still works: a read of its count, or else of its first
// property that takes no argument.
const AutomationMember* HealthMember(const Target& target) {
    for (const wchar_t* name : {L"TabCount", L"Count", L"ScreenShotMode", L"hsiml", L"Key"})
        if (const AutomationMember* member = FindMember(target, name, INVOKE_PROPERTYGET)) return member;
    for (const AutomationMember& member : target.members)
        if (member.kind == INVOKE_PROPERTYGET && member.parameters.empty()) return &member;
    return nullptr;
}

// How a call is made: what it tries, its invoke flags, and what it may do.
struct CallShape {
    std::wstring what;
    WORD flags = DISPATCH_METHOD;
    bool put = false;
    bool wellFormed = false;  // the member's own call, which may show its window (the About box)
    bool surplus = false;     // more arguments than the member takes
    bool mustFail = false;    // a kind of call the member does not have
};

bool HasKind(const Target& target, MEMBERID id, std::initializer_list<INVOKEKIND> kinds) {
    for (const AutomationMember& member : target.members)
        for (INVOKEKIND kind : kinds)
            if (member.id == id && member.kind == kind) return true;
    return false;
}

constexpr MEMBERID kNoSuchMember = 0x7F7F7F7F;

class Run {
public:
    Run(Log& log, MessageBoxRecorder& boxes, ModalWindowWatch& watch, size_t first)
        : log_(log), boxes_(boxes), watch_(watch), first_(first) {}

    void Add(Target target) { targets_.push_back(std::move(target)); }
    void SetForeign(IDispatch* foreign) { foreign_ = foreign; }
    // The control's own work, checked after each member; expected is what the check
    // found before the first call.
    void SetCheck(bool (*check)(IDispatch* control, long expected, std::wstring& problem), long expected) {
        check_ = check;
        expected_ = expected;
    }

    size_t MemberCount() const {
        size_t count = 0;
        for (const Target& target : targets_) {
            std::vector<std::wstring> names;
            for (const AutomationMember& member : target.members) {
                bool seen = false;
                for (const std::wstring& name : names) seen = seen || name == member.name;
                if (!seen) names.push_back(member.name);
            }
            count += names.size();
        }
        return count;
    }
    size_t Calls() const { return calls_; }

    void TryAll() {
        for (const Target& target : targets_) {
            TryUnknownMember(target);
            for (const AutomationMember& member : target.members) TryMember(target, member);
        }
    }

private:
    // The member's calls; when they leave objects behind, once more, and what the second
    // round leaves too is a leak (the first may fill a cache that stays).
    void TryMember(const Target& target, const AutomationMember& member) {
        const size_t firstIndex = index_;
        ObjectCounts before = CurrentObjectCounts();
        TryCalls(target, member);
        std::wstring growth = GrowthOf(before, CurrentObjectCounts());
        if (!growth.empty()) {
            index_ = firstIndex;
            before = CurrentObjectCounts();
            TryCalls(target, member);
            growth = GrowthOf(before, CurrentObjectCounts());
        }
        if (!growth.empty()) log_.Line(L"leak " + target.name + L"." + member.Title() + growth);
        if (check_ && !targets_.empty()) {
            std::wstring problem;
            if (!check_(targets_.front().object.Get(), expected_, problem))
                log_.Line(L"fail " + std::to_wstring(index_) + L" the control no longer works after " +
                          target.name + L"." + member.Title() + L": " + problem);
        }
    }

    void TryCalls(const Target& target, const AutomationMember& member) {
        const bool put = member.kind == INVOKE_PROPERTYPUT || member.kind == INVOKE_PROPERTYPUTREF;
        const WORD flags = member.InvokeFlags();
        const size_t positions = member.parameters.size();
        for (bool byName : {false, true}) {
            // No arguments, and one more than the member takes.
            TryCall(target, member, byName, {L"no arguments", flags, put, positions == 0}, [&](CallArguments&) {});
            TryCall(target, member, byName, {L"too many arguments", flags, put, false, true},
                    [&](CallArguments& arguments) {
                        for (size_t i = 0; i <= positions; ++i) arguments.AddNumber(1);
                    });
            // A put where the member has none, a read where it has none.
            if (!put && !HasKind(target, member.id, {INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUTREF}))
                TryCall(target, member, byName, {L"put, which it does not have", DISPATCH_PROPERTYPUT, true, false,
                                                 false, true},
                        [&](CallArguments& arguments) {
                            for (size_t i = 0; i <= positions; ++i) arguments.AddNumber(1);
                        });
            if (put && !HasKind(target, member.id, {INVOKE_PROPERTYGET}))
                TryCall(target, member, byName, {L"read, which it does not have", DISPATCH_PROPERTYGET, false, false,
                                                 false, true},
                        [&](CallArguments&) {});
            // Each bad value in each place, the other places good.
            for (size_t place = 0; place < positions; ++place) {
                for (size_t which = 0; which < BadValueCount(); ++which) {
                    const long count = CountOf(target);
                    const std::wstring what = L"argument " + std::to_wstring(place + 1) + L" " + BadValueName(which);
                    TryCall(target, member, byName, {what, flags, put}, [&](CallArguments& arguments) {
                        for (size_t i = 0; i < positions; ++i) {
                            const bool optional = i >= positions - static_cast<size_t>(member.optional);
                            if (i == place)
                                arguments.AddBad(which, count, foreign_);
                            else
                                arguments.AddGood(member.parameters[i], optional, target.object.Get());
                        }
                    });
                }
            }
        }
    }

    // A DISPID and a name the object does not have.
    void TryUnknownMember(const Target& target) {
        AutomationMember unknown;
        unknown.name = L"NoSuchMember";
        unknown.id = kNoSuchMember;
        TryCall(target, unknown, false, {L"a DISPID it does not have", DISPATCH_METHOD, false, false, false, true},
                [&](CallArguments&) {});
        const size_t index = index_++;
        if (index < first_) return;
        log_.Line(L"case " + std::to_wstring(index) + L" " + target.name + L".NoSuchMember by name");
        ++calls_;
        LPOLESTR names[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
        DISPID id = 0;
        const HRESULT hr = target.object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (hr != DISP_E_UNKNOWNNAME)
            log_.Line(L"fail " + std::to_wstring(index) + L" a name it does not have gives " + Hex(hr) + L" | " +
                      target.name + L".NoSuchMember by name");
    }

    template <typename Fill>
    void TryCall(const Target& target, const AutomationMember& member, bool byName, const CallShape& shape,
                 Fill&& fill) {
        const size_t index = index_++;
        if (index < first_) return;
        const std::wstring description = target.name + L"." + member.Title() + (byName ? L" by name" : L" by DISPID") +
                                         L", " + shape.what;
        log_.Line(L"case " + std::to_wstring(index) + L" " + description);
        ++calls_;
        std::vector<std::wstring> faults;

        DISPID id = member.id;
        if (byName) {
            LPOLESTR names[] = {const_cast<LPOLESTR>(member.name.c_str())};
            const HRESULT found = target.object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
            if (FAILED(found) || id != member.id) faults.push_back(L"the name does not give its DISPID");
        }
        const size_t boxesBefore = boxes_.Shown().size();
        const size_t windowsBefore = watch_.Closed();
        Outcome outcome;
        {
            CallArguments arguments;
            fill(arguments);
            DISPPARAMS params = arguments.Params(shape.put);
            outcome = Invoke(target.object.Get(), id, shape.flags, params);
        }
        const bool boxShown = boxes_.Shown().size() > boxesBefore;
        for (size_t i = boxesBefore; i < boxes_.Shown().size(); ++i)
            faults.push_back(L"message box \"" + boxes_.Shown()[i].text + L"\"");
        // A member whose well-formed call shows a window (the About box) may do so.
        if (!shape.wellFormed)
            for (size_t i = windowsBefore; i < watch_.Closed(); ++i)
                faults.push_back(L"modal window " + watch_.ClosedWindow(i));
        if (SUCCEEDED(outcome.hr) && shape.mustFail) {
            faults.push_back(L"success of a call the member does not have");
        } else if (SUCCEEDED(outcome.hr)) {
            if (boxShown) faults.push_back(L"success after a failure");
            // Arguments beyond a property that gives an object go to that object's default
            // member, whose result may be of any type.
            const bool anyResult = member.result == VT_VARIANT || (member.result == VT_DISPATCH && shape.surplus);
            if (!anyResult && outcome.resultType != member.result)
                faults.push_back(L"result of type " + std::to_wstring(outcome.resultType) + L", not " +
                                 std::to_wstring(member.result));
        } else if (outcome.hr == DISP_E_EXCEPTION) {
            if (outcome.description.empty()) faults.push_back(L"error without a description");
        } else if (!IsDispatchError(outcome.hr)) {
            faults.push_back(L"error " + Hex(outcome.hr) + L" that is no automation error");
        }
        CheckHealth(target, faults);
        for (const std::wstring& fault : faults)
            log_.Line(L"fail " + std::to_wstring(index) + L" " + fault + L" | " + description + L" -> " +
                      Hex(outcome.hr) + (outcome.description.empty() ? L"" : L" \"" + outcome.description + L"\""));
    }

    // A good call of the object and of the control after each bad one.
    void CheckHealth(const Target& target, std::vector<std::wstring>& faults) {
        for (const Target* checked : std::initializer_list<const Target*>{&target, &targets_.front()}) {
            if (checked != &target && checked->object.Get() == target.object.Get()) break;
            const AutomationMember* health = HealthMember(*checked);
            if (!health) continue;
            const size_t boxesBefore = boxes_.Shown().size();
            DISPPARAMS none{};
            const Outcome outcome = Invoke(checked->object.Get(), health->id, DISPATCH_PROPERTYGET, none);
            if (outcome.hr != S_OK || boxes_.Shown().size() != boxesBefore ||
                (health->result != VT_VARIANT && outcome.resultType != health->result))
                faults.push_back(L"the good call " + checked->name + L"." + health->Title() + L" fails afterwards (" +
                                 Hex(outcome.hr) + L")");
        }
    }

    Log& log_;
    MessageBoxRecorder& boxes_;
    ModalWindowWatch& watch_;
    size_t first_;
    size_t index_ = 0;
    size_t calls_ = 0;
    std::vector<Target> targets_;
    IDispatch* foreign_ = nullptr;
    bool (*check_)(IDispatch*, long, std::wstring&) = nullptr;
    long expected_ = 0;
};

// ---- The three controls ---------------------------------------------------------------

Variant CallByName(IDispatch* object, const wchar_t* name, WORD flags, std::vector<Variant> arguments = {}) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    Variant result;
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return result;
    std::vector<VARIANT> reversed;
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(it->Get());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.Receive(), nullptr, nullptr);
    return result;
}

Target TargetOf(const std::wstring& name, IDispatch* object) {
    Target target;
    target.name = name;
    target.object = object;
    if (object) target.members = MembersOf(object);
    return target;
}

ComPtr<IDispatch> ObjectOf(const Variant& value) {
    return value.Type() == VT_DISPATCH ? ComPtr<IDispatch>(value.Get().pdispVal) : ComPtr<IDispatch>();
}

// Adding a tab still adds one with its caption.
bool TabStripWorks(IDispatch* control, long, std::wstring& problem) {
    const long before = CallByName(control, L"TabCount", DISPATCH_PROPERTYGET).AsLong();
    CallByName(control, L"AddTab", DISPATCH_METHOD, {Variant(L"Check")});
    const long after = CallByName(control, L"TabCount", DISPATCH_PROPERTYGET).AsLong();
    const std::wstring caption = CallByName(control, L"TabText", DISPATCH_PROPERTYGET, {Variant(after)}).AsText();
    if (after == before + 1 && caption == L"Check") return true;
    problem = L"AddTab gives " + std::to_wstring(after - before) + L" tabs more, captioned \"" + caption + L"\"";
    return false;
}

constexpr wchar_t kKnownFile[] = L"c:\\check\\known.txt";

// A file type asked for before still gives the index it gave then.
bool IconListWorks(IDispatch* control, long knownIconIndex, std::wstring& problem) {
    const long index = CallByName(control, L"FileIconNumGet", DISPATCH_METHOD, {Variant(kKnownFile)}).AsLong();
    if (index == knownIconIndex && index > 0) return true;
    problem = L"a known file type gives index " + std::to_wstring(index) + L", not " + std::to_wstring(knownIconIndex);
    return false;
}

// A shot of the screen still gives a picture.
bool ScreenShotWorks(IDispatch* control, long, std::wstring& problem) {
    const Variant picture = CallByName(control, L"Shot", DISPATCH_METHOD, {Variant(0L)});
    if (picture.Type() == VT_DISPATCH && picture.Get().pdispVal) return true;
    problem = L"Shot(0) gives no picture";
    return false;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int RunControl(const std::wstring& control, size_t first, Log& log) {
    const wchar_t* library = control == L"Lintel"    ? L"LintelTestSeam.dll"
                             : control == L"Quillon" ? L"QuillonTestSeam.dll"
                                                     : L"VantorTestSeam.dll";
    const wchar_t* progId = control == L"Lintel"    ? L"Lintel.q_lintel6_ctl"
                            : control == L"Quillon" ? L"Quillonlib.Quillon"
                                                    : L"Snaplib.ScreenShot";
    if (!LoadRegisteredControlLibrary(library)) {
        log.Line(L"setup the library " + std::wstring(library) + L" cannot be loaded and registered");
        return 2;
    }
    RegisterWindowClass(kFormClass, DefWindowProcW);
    HWND form = CreateWindowExW(0, kFormClass, L"Form", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 50, 50, 420, 320,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(form, SW_SHOW);
    MessageBoxRecorder boxes;
    ModalWindowWatch watch(form);
    {
        AmbientProperties ambient;
        ambient.userMode = true;
        ambient.displayName = control + L"1";
        AxControl host(progId, form, RECT{10, 10, 310, 210}, ambient);
        PumpMessages();
        IDispatch* dispatch = host.Dispatch();
        // Another kind of object for the arguments that want one: a font.
        FONTDESC fontDescription{sizeof fontDescription, const_cast<LPOLESTR>(L"Arial"), {80000, 0}, FW_NORMAL,
                                 ANSI_CHARSET, FALSE, FALSE, FALSE};
        ComPtr<IDispatch> foreign;
        OleCreateFontIndirect(&fontDescription, IID_IDispatch, reinterpret_cast<void**>(foreign.GetAddressOf()));

        Run run(log, boxes, watch, first);
        run.SetForeign(foreign.Get());
        run.Add(TargetOf(control, dispatch));
        if (control == L"Lintel") {
            for (const wchar_t* caption : {L"One", L"Two", L"Three"})
                CallByName(dispatch, L"AddTab", DISPATCH_METHOD, {Variant(caption), Variant(-1L), Variant(L"tag"),
                                                                    Variant(L"tip")});
            ComPtr<IDispatch> tabs = ObjectOf(CallByName(dispatch, L"TabsCollection", DISPATCH_PROPERTYGET));
            run.Add(TargetOf(L"TabsCollection", tabs.Get()));
            if (tabs) run.Add(TargetOf(L"Tabobj", ObjectOf(CallByName(tabs.Get(), L"Item", DISPATCH_PROPERTYGET,
                                                                          {Variant(1L)})).Get()));
            run.SetCheck(&TabStripWorks, 0);
        } else if (control == L"Quillon") {
            const long knownIconIndex =
                CallByName(dispatch, L"FileIconNumGet", DISPATCH_METHOD, {Variant(kKnownFile)}).AsLong();
            for (const wchar_t* list : {L"Icons", L"SmallIcons", L"Tiles"})
                run.Add(TargetOf(list, ObjectOf(CallByName(dispatch, list, DISPATCH_PROPERTYGET)).Get()));
            run.SetCheck(&IconListWorks, knownIconIndex);
        } else {
            CallByName(dispatch, L"Shot", DISPATCH_METHOD);
            run.SetCheck(&ScreenShotWorks, 0);
        }
        boxes.Clear();
        log.Line(L"members " + std::to_wstring(run.MemberCount()));
        run.TryAll();
        log.Line(L"calls " + std::to_wstring(run.Calls()));
        PumpMessages();
    }
    DestroyWindow(form);
    log.Line(L"done");
    return 0;
}

Log* crashLog = nullptr;

// A crash ends the child at once with the exception's code, written to the log, without
// a debugger that would wait for someone.
LONG CALLBACK EndOnCrash(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception && exception->ExceptionRecord ? exception->ExceptionRecord->ExceptionCode : 1;
    try {
        if (crashLog) crashLog->Line(L"crash " + Hex(static_cast<HRESULT>(code)));
    } catch (...) {
    }
    TerminateProcess(GetCurrentProcess(), code);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    Log log(argv[3]);
    crashLog = &log;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&EndOnCrash);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 2;
    try {
        status = RunControl(argv[1], static_cast<size_t>(_wtoi(argv[2])), log);
    } catch (...) {
        log.Line(L"setup the control cannot be hosted");
    }
    CoUninitialize();
    return status;
}
