// libbrq-test-crashing-swap: preloaded into the player by tests/app/crash.sh. It stands in front of
// SDL_GL_SwapBuffers and, at the frame BRQ_TEST_CRASH_AT_FRAME names, calls a null function pointer
// from BrqTestCrashingFunction: a crash in a known function, for the crash report to show.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((noinline)) void BrqTestCrashingFunction()
{
    void (*volatile function)() = nullptr;
    function();
    std::puts("not reached");
}

extern "C" void SDL_GL_SwapBuffers()
{
    static const auto swap = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    static const char* at = std::getenv("BRQ_TEST_CRASH_AT_FRAME");
    static long frames = 0;
    if (at && ++frames == std::atol(at))
        BrqTestCrashingFunction();
    if (swap)
        swap();
}
