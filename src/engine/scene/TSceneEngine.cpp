// TSceneEngine: the scene shown, reached from the installed host.
#include "engine/scene/TSceneEngine.h"

#include "data/model/TBrelloquinObject.h"

// The default host has no dialogs, so showing and ending one do nothing.
void TSceneEngine::ShowDialog(const TBrelloquinObject&) {}

void TSceneEngine::EndDialog() {}

void TSceneEngine::GetDialog(TBrelloquinObject& dialog) const
{
    // Without dialogs the result is an empty handle, so PauseForMenu has nothing to hide.
    dialog = TBrelloquinObject();
}

bool TSceneEngine::DrawTexts()
{
    return false;
}

TSceneRuntime* TSceneEngine::FindScene()
{
    // Only an installed host that is a TSceneEngine has a scene; any other host, or none, gives
    // null.
    auto* engine = dynamic_cast<TSceneEngine*>(TSceneHost::Get());
    return engine ? engine->GetScene() : nullptr;
}
