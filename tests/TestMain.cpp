// Test entry: brings the base library up without an application object, as the player does.
#include <gtest/gtest.h>
#include <wx/init.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // SDL looks for a desktop session bus while starting. The tests need none, and where there is
    // none libdbus tries to launch one and leaks the buffer it read the failure from.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    return RUN_ALL_TESTS();
}
