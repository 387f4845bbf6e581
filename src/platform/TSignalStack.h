// TSignalStack: a signal stack of the calling thread's own. A thread whose stack has overflowed can
// run a signal handler (the crash report) only on another stack, and a new thread has none: every
// thread that runs our code takes one when it starts.
#pragma once

class TSignalStack
{
public:
    // Gives the calling thread a signal stack unless it has one already; the stack is released when
    // the thread ends. Cheap after the first call on a thread.
    static void ForThisThread();
};
