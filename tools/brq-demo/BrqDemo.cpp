// brq-demo OUT_DIR: writes the demo game, OUT_DIR/demo.brq, and its layout for the tests,
// OUT_DIR/demo-layout.sh. The same game every run.
#include "DemoGame.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    return demo::WriteDemo(wxString::FromUTF8(argv[1])) ? 0 : 1;
}
