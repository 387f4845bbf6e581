// TConsoleService: the process-wide installed debug console.
#include "engine/shell/TConsoleService.h"

namespace {
TConsoleService* gInstalled = nullptr;
} // namespace

TConsoleService* TConsoleService::Get()
{
    return gInstalled;
}

void TConsoleService::Install(TConsoleService* console)
{
    gInstalled = console;
}
