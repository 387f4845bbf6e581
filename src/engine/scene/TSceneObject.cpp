// TSceneObject: placement, parallax, particles, snoop animation and the condition-driven activity
// of the objects of the scene shown.
#include "engine/scene/TSceneObject.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/story/TCondition.h"
#include "engine/scene/ClampToInt.h"
#include "engine/scene/ConditionLeaves.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TAnimationService.h"
#include "engine/scene/THitFilter.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneLightMap.h"
#include "engine/scene/TSceneRuntime.h"
#include "render/gl/TRenderer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// Changes to the object's own fields and to the observed leaf conditions all arrive through this
// listener. Only the field id is passed on.
void TSceneObject::TListener::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    fOwner.OnFieldChanged(fieldId);
}

TSceneObject::TSceneObject(const TBrelloquinObject& object, TSceneRuntime* scene)
    : TObjectDisplay(object)
    , fScene(scene)
    , fListener(*this)
{
    TPointList points;
    object.GetPoints(XN_ObjectPolygon, points);
    SetPolygon(points);
    fNoApproach = false;
    fNoPostEvent = false;
    fPosition = object.GetPoint(XN_ObjectPosition);
    fDrawOrder = object.GetInt(XN_ObjectCenter);
    // The offsets must be read before the picture takes them.
    ReadScrollFactor();
    fPicture.SetScrollFactor(fScrollOffsetX, fScrollOffsetY);
    fHasParticles = !object.GetLink(XN_ObjectParticleSystem).IsEmpty();
    // The object is active when the condition's result differs from the negate flag. For example,
    // a true condition with negate set leaves the object inactive. This first evaluation happens
    // before any observer is registered.
    SetActive(EvaluateCondition() != object.GetBool(XN_ObjectConditionNegate));
    AddObserver(&fListener, TFieldListener::kFieldChanged);
    const TBrelloquinObject& condition = GetLink(XN_ObjectCondition);
    // Only an object with a condition observes anything. A local, empty stack is handed to the
    // walk that collects the leaf conditions into fConditions.
    if (!condition.IsEmpty()) {
        std::vector<TBrelloquinObject> stack;
        CollectConditions(condition, stack);
    }
}

TSceneObject::~TSceneObject()
{
    // This undoes the constructor's registrations: the leaf conditions first, then the observer on
    // the object itself.
    ReleaseConditions();
    RemoveObserver(&fListener);
}

void TSceneObject::ReadScrollFactor()
{
    // A factor from game data near the lowest int must not wrap when 100 is taken off.
    const auto offset = [this](int field) {
        // A factor of 100 means no parallax (offset 0), 150 gives 50 and 40 gives -60. The
        // subtraction is done in 64 bits so that INT_MIN + 5 gives INT_MIN rather than wrapping.
        return static_cast<int>(std::max<int64_t>(int64_t{GetInt(field)} - 100, INT_MIN));
    };
    fScrollOffsetX = offset(XN_ObjectScrollFactorX);
    fScrollOffsetY = offset(XN_ObjectScrollFactorY);
    // SetActive uses this flag to decide whether the current animation gets the offsets again.
    fHasScrollFactor = fScrollOffsetX != 0 || fScrollOffsetY != 0;
}

bool TSceneObject::EvaluateCondition() const
{
    return TCondition(GetLink(XN_ObjectCondition)).Evaluate();
}

void TSceneObject::CollectConditions(const TBrelloquinObject& condition, std::vector<TBrelloquinObject>& stack)
{
    CollectLeafConditions(condition, fListener, fConditions, stack);
}

void TSceneObject::ReleaseConditions()
{
    ReleaseLeafConditions(fListener, fConditions);
}

void TSceneObject::OnFieldChanged(int fieldId)
{
    switch (fieldId) {
    case XN_ObjectVisibility:
        // A plain visibility change applies at once (time 0). A destination visibility changes
        // over the object's time to it.
        SetVisibility(GetInt(XN_ObjectVisibility), 0);
        break;
    case XN_ObjectDestVisibility:
        SetVisibility(GetInt(XN_ObjectDestVisibility), GetInt(XN_ObjectTimeToDestVisibility));
        break;
    // The picture and any running own animation both take the new offsets, so the object follows
    // the new parallax straight away.
    case XN_ObjectScrollFactorX:
    case XN_ObjectScrollFactorY:
        ReadScrollFactor();
        fPicture.SetScrollFactor(fScrollOffsetX, fScrollOffsetY);
        if (fCurrentAnimation)
            fCurrentAnimation->SetScrollFactor(fScrollOffsetX, fScrollOffsetY);
        break;
    // The condition tree was replaced. The old leaves stop being observed and the new tree's
    // leaves are observed. Activity is not re-evaluated here; that waits for the next value
    // change.
    case XN_ObjectCondition: {
        ReleaseConditions();
        const TBrelloquinObject& condition = GetLink(XN_ObjectCondition);
        if (!condition.IsEmpty()) {
            std::vector<TBrelloquinObject> stack;
            CollectConditions(condition, stack);
        }
        break;
    }
    case XN_ConditionValue:
        // A leaf's value changed, so the whole tree is re-evaluated with the same negate rule as
        // the constructor.
        SetActive(EvaluateCondition() != GetBool(XN_ObjectConditionNegate));
        break;
    default:
        break;
    }
}

wxPoint TSceneObject::ParallaxShift(const wxPoint& scroll) const
{
    // Scroll factors come from game data: the shift is computed wide and kept within int.
    const auto shift = [](int position, int64_t offset) {
        // The shift is scroll × offset / 100. For example, a scroll of 200 with factor 150 (offset
        // 50) gives 100, and with factor 50 (offset -50) gives -100. The product is formed in 64
        // bits and ClampToInt keeps it within int.
        return ClampToInt(static_cast<int64_t>(position) * offset / 100);
    };
    return {shift(scroll.x, fScrollOffsetX), shift(scroll.y, fScrollOffsetY)};
}

bool TSceneObject::HitTestFiltered(const wxPoint& point, const THitFilter& filter)
{
    // A filter that excludes objects ends the test before any geometry is checked.
    if (!filter.fObjectsAllowed)
        return false;
    const wxPoint scroll = fScene ? fScene->GetScrollPosition() : wxPoint(0, 0);
    // Without a scene the scroll counts as zero. The point is moved by the parallax shift before
    // the plain hit test.
    return HitTest(point + ParallaxShift(scroll));
}

bool TSceneObject::IsWalkable()
{
    return GetBool(XN_ObjectIsWalkable);
}

void TSceneObject::TurnCharacter(TRuntimeCharacterBase& character)
{
    const int direction = GetInt(XN_ObjectDirection);
    // A direction of -1 leaves the character's facing alone.
    if (direction != -1)
        character.SetInt(XN_CharacterDirection, direction, true);
}

void TSceneObject::SetActive(bool active)
{
    // Setting the current state again does nothing, so the particle effect is not reloaded.
    if (active == fActive)
        return;
    // Switched off, the effect stays loaded: it is neither stepped nor drawn.
    if (fHasParticles && active)
        fParticles.LoadFromObject(GetLink(XN_ObjectParticleSystem));
    TObjectDisplay::SetActive(active);
    // After the base switch, the current animation takes the offsets again, but only when the
    // object has a parallax.
    if (fCurrentAnimation && fHasScrollFactor)
        fCurrentAnimation->SetScrollFactor(fScrollOffsetX, fScrollOffsetY);
}

void TSceneObject::Draw()
{
    // The tint follows the scene brightness at every draw; without a scene there is no tint (-1).
    fTint = fScene ? TSceneLightMap::BrightnessTint(fScene->GetBrightness()) : -1;
    TDisplayObject::Draw();
    // Particles are stepped and drawn only while the object is active, and after the object
    // itself, so they appear over it.
    if (fActive && fHasParticles) {
        TSceneRuntime::StepParticles(fParticles, fParticleTimer);
        if (fScene)
            fScene->PlaceParticleCamera(fParticles);
        if (TRenderer* renderer = TRenderer::GetRenderer())
            renderer->DrawParticleSystem(fParticles);
    }
    if (!fActive)
        return;
    // Only the first snoop animation with a valid frame is drawn. It is placed at the snoop
    // position minus the parallax shift and drawn with the scene's snoop opacity (0 without a
    // scene).
    for (TAnimationInstanceBase* other : fOtherAnimations)
        if (other->IsSnoop() && other->HasValidFrame()) {
            const wxPoint scroll = fScene ? fScene->GetScrollPosition() : wxPoint(0, 0);
            other->SetSpritePosition(GetPoint(XN_ObjectSnoopAnimationPos) - ParallaxShift(scroll));
            other->Draw(fScene ? fScene->GetSnoopAlpha() : 0.0f, -1);
            break;
        }
}

void TSceneObject::ShowSnoopAnimation(bool show)
{
    if (show) {
        const TBrelloquinObject& snoop = GetLink(XN_ObjectSnoopAnimation);
        if (snoop.IsEmpty())
            return;
        // There is at most one snoop entry per object, so showing again while one is listed does
        // nothing.
        if (std::any_of(fOtherAnimations.begin(), fOtherAnimations.end(),
                        [](TAnimationInstanceBase* other) { return other->IsSnoop(); }))
            return;
        if (TAnimationService* animations = TAnimationService::Get())
            if (TAnimationInstanceBase* instance = animations->ShowAnimation(snoop, false, 100, true))
                if (std::find(fOtherAnimations.begin(), fOtherAnimations.end(), instance) == fOtherAnimations.end())
                    fOtherAnimations.push_back(instance);
        return;
    }
    // Hiding only removes the snoop entries from this list. UpdateSnoopFade has the service
    // deactivate the instances.
    std::erase_if(fOtherAnimations, [](TAnimationInstanceBase* other) { return other->IsSnoop(); });
}
