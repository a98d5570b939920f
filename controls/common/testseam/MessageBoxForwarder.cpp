/*
 * Connects a host procedure to the library's message-box seam. SetMessageBoxForwarder stores the
 * procedure and its context in the single file-level presenter and installs that presenter; a null
 * procedure installs none.
 */
#include "MessageBoxForwarder.h"

#include "MessageBoxSeam.h"

#include <type_traits>

namespace {

class ForwardingPresenter : public MessageBoxPresenter {
public:
    ForwardingPresenter(MessageBoxForwardProc proc, void* context) : proc_(proc), context_(context) {}
    int Present(const MessageBoxRequest& request) override {
        return proc_(context_, request.owner, request.text.c_str(), request.caption.c_str(), request.style);
    }

private:
    MessageBoxForwardProc proc_;
    void* context_;
};

// The seam of this library; one forwarder at a time.
ForwardingPresenter forwarder{nullptr, nullptr};

}  // namespace

extern "C" __declspec(dllexport) void SetMessageBoxForwarder(MessageBoxForwardProc proc, void* context) {
    forwarder = ForwardingPresenter(proc, context);
    SetMessageBoxPresenter(proc ? &forwarder : nullptr);
}

// Keeps the export's signature in step with the pointer type that hosts use after GetProcAddress.
static_assert(std::is_same_v<decltype(&SetMessageBoxForwarder), SetMessageBoxForwarderProc>);
