// TCutsceneContext: what a skipped cutscene collects while its parts run at once: the character and
// the scene to be current afterwards, the scenes whose music the skipped parts changed, and the
// running actions whose skip run is under way (so that actions starting each other are skipped
// once, not without end).
#pragma once

#include "data/model/TBrelloquinObject.h"

#include <vector>

class TActiveAction;
class TObjectList;

struct TCutsceneContext
{
    TBrelloquinObject character;
    TBrelloquinObject scene;
    // Each scene at most once.
    std::vector<TBrelloquinObject> musicScenes;
    std::vector<const TActiveAction*> running;

    void AddMusicScene(const TBrelloquinObject& scene);
    bool HasMusicScene(const TBrelloquinObject& scene) const;
};

// Runs the rest of the running cutscene at once (Escape during a cutscene) and applies what it
// collected: walks finished, the view scrolled, the music of the scene shown, the command reset,
// the character and scene made current, the cutscene cleared.
void SkipRunningCutscene();
// The skip prelude of a running action's call in skip mode: undoes what the parts since the
// cutscene began started and what would outlast it.
void UndoCutsceneParts(TActiveAction& action, const TObjectList& parts, TCutsceneContext* context);
// Runs a running action in skip mode unless its skip run is already under way.
void RunSkipped(TActiveAction& action, TCutsceneContext* context);
