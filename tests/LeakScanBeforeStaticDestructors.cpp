// Linked into every test and fuzz program. The leak checker, where its runtime is linked into the
// program (clang), scans at exit only after the libraries' static destructors have run, and the
// base library's destructors drop the lists that hold its modules and handlers: a process ended by
// exit() without taking the base library down (a death test's child, a fuzz target) would report
// them. An exit handler registered while this program's own statics are made, after the libraries'
// (they start first), scans before their destructors, as with a runtime that is a shared library
// (gcc), and still sees every block the program itself lost.
#include <cstdlib>

// Weak: a build without the leak checker has no such function.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace {

const bool kLeakScanRegistered = __lsan_do_leak_check && std::atexit(__lsan_do_leak_check) == 0;

} // namespace
