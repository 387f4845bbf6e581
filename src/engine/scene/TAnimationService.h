// TAnimationService: what the engine needs of the animation list (the one process-wide list of
// shown and preloaded animation instances). The animation room implements it and start-up
// installs it; while none is installed the engine shows no animations.
#pragma once

#include "engine/scene/TServiceSlot.h"

#include <cstdint>

class TAnimationInstanceBase;
class TBrelloquinObject;
class TDisplayObject;

class TAnimationService : public TServiceSlot<TAnimationService>
{
public:
    virtual ~TAnimationService() = default;

    // Shows an animation (an Animations object) at size percent, backwards when reverse; a snoop
    // instance has no owner. The new or restarted instance, or null when the animation has no
    // frames or already runs (a snoop instance that runs is returned as it is).
    virtual TAnimationInstanceBase* ShowAnimation(const TBrelloquinObject& animation, bool reverse, int16_t size,
                                                  bool snoop) = 0;
    // Hides the animation's instance, telling its owner's display object or not.
    virtual void HideAnimation(const TBrelloquinObject& animation, bool notifyOwner) = 0;
    virtual void HideAnimationInstance(TAnimationInstanceBase* instance, bool notifyOwner) = 0;
    // A preloaded instance stays listed, inactive, until it is unloaded.
    virtual void PreloadAnimation(const TBrelloquinObject& animation, bool loadTextures) = 0;
    virtual void UnloadAnimation(const TBrelloquinObject& animation) = 0;
    // The listed instance of the animation, or null once it has gone (an instance held elsewhere
    // may be unloaded meanwhile, by an action for instance).
    virtual TAnimationInstanceBase* FindInstance(const TBrelloquinObject& animation) const = 0;

    // One step of every active instance; ended instances start their actions and go.
    virtual void UpdateAnimations() = 0;
    // At every scene change: snoop instances and the scene objects' endless animations go.
    virtual void PurgeSceneAnimations() = 0;
    // While a menu scene is shown.
    virtual void PauseAllAnimations() = 0;
    virtual void ResumeAllAnimations() = 0;
    // Hands every active instance owned by the display object's data object to it again.
    virtual void RestartOwnerAnimations(TDisplayObject& owner) = 0;
    // Ends every snoop instance (after the snoop highlight has faded out).
    virtual void DeactivateSnoopAnimations() = 0;

    // Before a savegame is written and after one was read into the database.
    virtual void SaveAnimations() = 0;
    virtual void LoadAnimations() = 0;
    // Deletes every instance (the engine's end).
    virtual void DeleteAllAnimations() = 0;
};
