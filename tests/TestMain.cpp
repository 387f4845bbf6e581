// Test entry: brings the base library up without an application object, as the player does.
#include <gtest/gtest.h>
#include <wx/init.h>

// Leak-checker suppressions, by library, for what the system libraries keep until the process ends:
// the X11 client library's strings of the display connection SDL never closes, the session bus
// connection that SDL 2 (under SDL 1.2's API) opens, and SDL 2's own event state.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\nleak:libdbus-1.so\nleak:libSDL2-2.0.so\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    return RUN_ALL_TESTS();
}
