// TCharacterInterfaceService: the install point of the runtime interfaces the characters use.
#include "engine/character/TCharacterInterfaceService.h"

namespace {

TCharacterInterfaceService* gInterfaceService = nullptr;

} // namespace

TCharacterInterfaceService* TCharacterInterfaceService::Get()
{
    return gInterfaceService;
}

void TCharacterInterfaceService::Install(TCharacterInterfaceService* service)
{
    gInterfaceService = service;
}
