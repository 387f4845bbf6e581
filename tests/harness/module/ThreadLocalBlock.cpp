// A library loaded at run time with a small thread-local block, as a GL driver has: each thread
// that touches it gets the block from the allocator.
#include <cstdlib>

namespace {

thread_local void* tHeld[5];

} // namespace

// The block's address; the block holds the only pointer to an allocation the thread keeps.
extern "C" void* ThreadLocalBlockOfThisThread()
{
    if (!tHeld[0])
        tHeld[0] = std::malloc(100);
    return tHeld;
}
