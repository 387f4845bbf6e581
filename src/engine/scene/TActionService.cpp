// TActionService: the install point of the running actions.
#include "engine/scene/TActionService.h"

namespace {

TActionService* gActionService = nullptr;

} // namespace

TActionService* TActionService::Get()
{
    return gActionService;
}

void TActionService::Install(TActionService* service)
{
    gActionService = service;
}
