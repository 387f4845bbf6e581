// TSceneEngine: the scene shown, reached from the installed host.
#include "engine/scene/TSceneEngine.h"

TSceneRuntime* TSceneEngine::FindScene()
{
    auto* engine = dynamic_cast<TSceneEngine*>(TSceneHost::Get());
    return engine ? engine->GetScene() : nullptr;
}
