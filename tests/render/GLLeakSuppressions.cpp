// Leak-checker suppressions for the OpenGL tests: the X11 client library keeps strings for the
// display connection that SDL 1.2 opens and never closes before the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\n";
}
