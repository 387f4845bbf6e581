// AnimationPlayback: animations of outfits go through their character's runtime object, so that
// the character knows which state it shows; the rest through the animation list.
#include "engine/action/AnimationPlayback.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TBrelloquinObject.h"
#include "engine/action/TAnimationList.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TDisplayObject.h"
#include "engine/scene/TSceneHost.h"

namespace {

// Whether the animation belongs to an outfit; character is then the outfit's owner.
bool IsOutfitAnimation(const TBrelloquinObject& animation, TBrelloquinObject& character)
{
    TBrelloquinObject owner;
    animation.GetParent(owner);
    character.Attach(nullptr);
    if (owner.IsEmpty() || owner.GetId().fTableId != eOutfits)
        return false;
    owner.GetParent(character);
    return true;
}

} // namespace

TAnimationInstanceBase* PlayAnimation(const TBrelloquinObject& animation, bool reverse)
{
    // A character named in place of an animation is only waited for (IsAnimationPlaying).
    if (animation.IsEmpty() || animation.GetId().fTableId != eAnimations)
        return nullptr;
    TBrelloquinObject character;
    if (IsOutfitAnimation(animation, character)) {
        TRuntimeCharacterBase* runtime = TRuntimeCharacterBase::Find(character);
        if (!runtime || runtime->IsPlayingCharacterAnimation())
            return nullptr;
        return runtime->PlayCharacterAnimation(animation, TRuntimeCharacterBase::eGameAnimation, reverse);
    }
    TAnimationList& list = TAnimationList::Get();
    if (list.IsAnimationActive(animation))
        return nullptr;
    TAnimationInstance* instance = list.ShowAnimation(animation, reverse, 100, false);
    if (!instance)
        return nullptr;
    TBrelloquinObject owner;
    animation.GetParent(owner);
    if (TDisplayObject* display = TSceneHost::FindDisplayObjectOf(owner))
        display->OnAnimationStarted(instance);
    return instance;
}

void StopAnimation(const TBrelloquinObject& animation)
{
    if (animation.IsEmpty())
        return;
    TBrelloquinObject character;
    if (!IsOutfitAnimation(animation, character)) {
        TAnimationList::Get().HideAnimation(animation, true);
        return;
    }
    TRuntimeCharacterBase* runtime = TRuntimeCharacterBase::Find(character);
    if (!runtime || !runtime->IsPlayingCharacterAnimation())
        return;
    TBrelloquinObject current;
    runtime->GetCurrentAnimation(current);
    if (current == animation)
        runtime->EndCharacterAnimation(true, true);
}

bool IsAnimationPlaying(const TBrelloquinObject& object)
{
    if (object.IsEmpty())
        return false;
    switch (object.GetId().fTableId) {
    case eAnimations: return TAnimationList::Get().IsAnimationActive(object);
    case eCharacters: return object.GetInt(XN_CharacterAnimState) == TRuntimeCharacterBase::eGameAnimation;
    default: return false;
    }
}
