// TAnimationService: the install point of the animation list.
#include "engine/scene/TAnimationService.h"

namespace {

TAnimationService* gAnimationService = nullptr;

} // namespace

TAnimationService* TAnimationService::Get()
{
    return gAnimationService;
}

void TAnimationService::Install(TAnimationService* service)
{
    gAnimationService = service;
}
