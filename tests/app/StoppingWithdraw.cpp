// libbrq-test-stopping-withdraw: preloaded into the player by tests/app/display-lost.sh. It stands in
// front of XWithdrawWindow, by which SDL's shutdown closes the player's window before it waits for
// the X server to confirm that the window is gone. Once the file BRQ_TEST_STOP_AT_WITHDRAW names
// exists, the player stops itself there (SIGSTOP), for the test to take the X server away.
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

extern "C" Status XWithdrawWindow(Display* display, Window window, int screen)
{
    using TWithdraw = Status (*)(Display*, Window, int);
    static const auto withdraw = reinterpret_cast<TWithdraw>(dlsym(RTLD_NEXT, "XWithdrawWindow"));
    static const char* stopFile = std::getenv("BRQ_TEST_STOP_AT_WITHDRAW");
    if (stopFile && access(stopFile, F_OK) == 0)
        std::raise(SIGSTOP);
    return withdraw ? withdraw(display, window, screen) : 0;
}
