// TScriptService: the process-wide installed script service.
#include "engine/shell/TScriptService.h"

namespace {
TScriptService* gInstalled = nullptr;
} // namespace

TScriptService* TScriptService::Get()
{
    return gInstalled;
}

void TScriptService::Install(TScriptService* service)
{
    gInstalled = service;
}
