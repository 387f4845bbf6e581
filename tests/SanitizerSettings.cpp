// Linked into every test and fuzz program: how the address and leak checkers behave in them.
#include <cstdlib>

// Weak: a build without the leak checker has no such function.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

// The checker's own defaults, before ASAN_OPTIONS (which may still set any of them).
// intercept_tls_get_addr=0: to find the thread-local blocks of loaded libraries (the GL driver's),
// the checker guesses their bounds from the 16 bytes before a block; the C library it was written
// for kept a header there, ours does not, and a block that happens to start 16 bytes past a page
// boundary makes the leak scan read from an address taken from the allocator's own chunk header and
// die ("Tracer caught signal 11"), at random, after every test passed. Those blocks are still
// scanned through the thread's table of blocks, which the scan reaches from the thread itself.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

namespace {

// The leak checker, where its runtime is linked into the program (clang), scans at exit only after
// the libraries' static destructors have run, and the base library's destructors drop the lists
// that hold its modules and handlers: a process ended by exit() without taking the base library
// down (a death test's child, a fuzz target) would report them. An exit handler registered while
// this program's own statics are made, after the libraries' (they start first), scans before their
// destructors, as with a runtime that is a shared library (gcc), and still sees every block the
// program itself lost.
const bool kLeakScanRegistered = __lsan_do_leak_check && std::atexit(__lsan_do_leak_check) == 0;

} // namespace
