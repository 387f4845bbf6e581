// TRuntimeCharacterBase: hit testing, naming and actions of characters, and their factory.
#include "engine/scene/TRuntimeCharacterBase.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "data/game/kinds/core/TText.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/THitFilter.h"
#include "engine/scene/TSceneHost.h"
#include "render/gl/TTextureSprite.h"

#include <algorithm>

namespace {

TRuntimeCharacterBase::TFactory& Factory()
{
    // A function-local static is built on first use, and Create and InstallFactory both share it.
    static TRuntimeCharacterBase::TFactory factory;
    return factory;
}

} // namespace

TRuntimeCharacterBase::TRuntimeCharacterBase(const TBrelloquinObject& character)
    : TDisplayObject(character)
{
    fNoApproach = false;
    fNoPostEvent = false;
}

bool TRuntimeCharacterBase::HitTestFiltered(const wxPoint& point, const THitFilter& filter)
{
    // Both filter checks come before any pixel work: if either fails, the character cannot be hit
    // at all.
    if (!filter.fCharactersAllowed || filter.fExcludedCharacter == *this)
        return false;
    return HitTest(point);
}

bool TRuntimeCharacterBase::HitTest(const wxPoint& point)
{
    if (!fActive)
        return false;
    const wxRect frame = GetFrameRect();
    if (!frame.Contains(point))
        return false;
    // Without a valid frame there is no sprite to test.
    TTextureSprite* sprite = fCurrentAnimation && fCurrentAnimation->HasValidFrame()
                                 ? fCurrentAnimation->GetCurrentSprite()
                                 : nullptr;
    // Without a sprite, or with an empty one, the frame rectangle alone decides the hit.
    if (!sprite || sprite->IsEmpty())
        return true;
    // A scale of 0 draws nothing and so hits nothing; the frame rectangle is empty then.
    const double scale = sprite->GetScale() / 100.0;
    if (scale <= 0.0)
        return false;
    // The point is mapped into unscaled sprite pixels: at scale 200 with the frame at x 100,
    // screen x 140 becomes local x 20.
    const wxPoint local(static_cast<int>((point.x - frame.x) / scale), static_cast<int>((point.y - frame.y) / scale));
    // A hit is reported when the sprite's own HitTest returns false for the local point.
    return !sprite->HitTest(local);
}

int TRuntimeCharacterBase::GetDrawOrder()
{
    // The character's y position is its draw order, so a character placed lower gets a larger
    // value.
    return fPosition.y;
}

void TRuntimeCharacterBase::GetName(wxString& name) const
{
    // An empty handle gives an empty name without reading CharacterName.
    name = IsEmpty() ? wxString() : TText(GetLink(XN_CharacterName)).GetText();
}

void TRuntimeCharacterBase::OnAnimationStarted(TAnimationInstanceBase* instance)
{
    // Only an instance started while none is current is taken; later instances leave the current
    // one unchanged.
    if (!fCurrentAnimation)
        fCurrentAnimation = instance;
}

void TRuntimeCharacterBase::GetActions(TObjectList& actions)
{
    // The list is cleared first, so it holds only this character's actions.
    actions.Clear();
    GetSortedLinks(XN_CharacterActions, actions);
}

bool TRuntimeCharacterBase::IsPlayingCharacterAnimation() const
{
    return GetInt(XN_CharacterAnimState) == eGameAnimation;
}

void TRuntimeCharacterBase::GetCurrentAnimation(TBrelloquinObject& animation) const
{
    if (fCurrentAnimation)
        animation = fCurrentAnimation->GetAnimationObject();
    else
        animation.Attach(nullptr);
}

int TRuntimeCharacterBase::WalkingSoundVolume()
{
    // A scale of 130 gives 100, and a scale of -5 gives 0.
    return std::clamp<int>(GetScale(), 0, 100);
}

int TRuntimeCharacterBase::WalkingSoundPan(int64_t offset, int64_t width)
{
    if (width <= 0)
        return 0;
    const int64_t d = std::clamp<int64_t>(offset, 0, width);
    // With a width of 800, offset 0 gives -100, offset 400 gives 0, and offset 600 gives 0.75 *
    // 200 - 100 = 50.
    return static_cast<int>(static_cast<float>(d) / static_cast<float>(width) * 200.0f - 100.0f);
}

int TRuntimeCharacterBase::OppositeDirection(int degrees)
{
    // 90 gives 270, 270 gives 90, and 180 gives 0; only inputs in 0..359 are kept inside that
    // range.
    return degrees + 180 < 360 ? degrees + 180 : degrees - 180;
}

std::unique_ptr<TRuntimeCharacterBase> TRuntimeCharacterBase::Create(const TBrelloquinObject& character,
                                                                     const TBrelloquinObject& scene)
{
    // An empty std::function tests false, so without a factory the result is null rather than a
    // call on an empty function.
    return Factory() ? Factory()(character, scene) : nullptr;
}

TRuntimeCharacterBase* TRuntimeCharacterBase::Find(const TBrelloquinObject& character)
{
    // Only objects of the Characters table are looked up; the dynamic_cast yields null when the
    // display object found is not a character.
    if (character.IsEmpty() || character.GetId().fTableId != eCharacters)
        return nullptr;
    return dynamic_cast<TRuntimeCharacterBase*>(TSceneHost::FindDisplayObjectOf(character));
}

void TRuntimeCharacterBase::InstallFactory(TFactory factory)
{
    // The factory is moved in; an empty one makes Create return null from then on.
    Factory() = std::move(factory);
}
