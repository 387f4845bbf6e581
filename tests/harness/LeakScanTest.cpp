// The leak scan of the test programs themselves: it must not fail a run whose tests all passed.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace {

// Threads that each touch the loaded library's thread-local block, until one block starts 16 bytes
// past a page boundary (where the checker once took the allocator's chunk header for bounds), then
// a leak scan while they all still run. Exits 0 when the scan passes and reports no leak.
void ScanWhileAThreadLocalBlockStartsPastAPageBoundary()
{
    void* library = dlopen(BRQ_THREAD_LOCAL_MODULE, RTLD_NOW);
    if (!library)
        std::_Exit(2);
    using TBlockOfThisThread = void* (*)();
    auto blockOfThisThread = reinterpret_cast<TBlockOfThisThread>(dlsym(library, "ThreadLocalBlockOfThisThread"));
    if (!blockOfThisThread)
        std::_Exit(3);

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::thread> threads;
    bool found = false;
    for (int i = 0; i < 1000 && !found; ++i) {
        std::promise<std::uintptr_t> address;
        std::future<std::uintptr_t> touched = address.get_future();
        threads.emplace_back([address = std::move(address), blockOfThisThread, released]() mutable {
            address.set_value(reinterpret_cast<std::uintptr_t>(blockOfThisThread()));
            released.wait();
        });
        found = touched.get() % 4096 == 16;
    }
    if (!found)
        std::_Exit(4);
    __lsan_do_leak_check(); // dies on a leak or on a fault of its own
    release.set_value();
    for (std::thread& thread : threads)
        thread.join();
    std::_Exit(0);
}

TEST(LeakScanTest, PassesWhileLoadedLibrariesHoldThreadLocalBlocks)
{
    if (!__lsan_do_leak_check)
        GTEST_SKIP() << "built without the leak checker";
    EXPECT_EXIT(ScanWhileAThreadLocalBlockStartsPastAPageBoundary(), ::testing::ExitedWithCode(0), "");
}

} // namespace
