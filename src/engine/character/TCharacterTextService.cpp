// TCharacterTextService: the install point of the texts the characters use.
#include "engine/character/TCharacterTextService.h"

namespace {

TCharacterTextService* gTextService = nullptr;

} // namespace

TCharacterTextService* TCharacterTextService::Get()
{
    return gTextService;
}

void TCharacterTextService::Install(TCharacterTextService* service)
{
    gTextService = service;
}
