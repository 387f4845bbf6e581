// TSignalStack: sigaltstack with a buffer owned by the thread.
#include "platform/TSignalStack.h"

#include <csignal>
#include <cstddef>
#include <memory>

namespace {

// Room for the crash report's handler and the unwinder it calls.
constexpr size_t kStackSize = 64 * 1024;

struct TThreadStack
{
    bool checked = false;
    std::unique_ptr<char[]> memory;

    ~TThreadStack()
    {
        if (!memory)
            return;
        // The signal stack must not outlive its memory.
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
};

thread_local TThreadStack tStack;

} // namespace

void TSignalStack::ForThisThread()
{
    if (tStack.checked)
        return;
    tStack.checked = true;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;
    tStack.memory = std::make_unique<char[]>(kStackSize);
    stack_t stack{};
    stack.ss_sp = tStack.memory.get();
    stack.ss_size = kStackSize;
    if (sigaltstack(&stack, nullptr) != 0)
        tStack.memory.reset();
}
