// ActionPartCharacterCommands: the action-part commands that walk characters, make them follow,
// change their state, items and visibility, and test which character is current and where.
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/world/TCharacter.h"
#include "data/model/TObjectList.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/action/TCutsceneContext.h"
#include "engine/character/TCharacterTextService.h"
#include "engine/character/TRuntimeCharacter.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TPlayerEngine.h"

namespace actionpart {

namespace {

// The walk of the runtime character of L to the target; in skip mode the character is put there
// at once and nothing waits.
void Walk(TActionCall& call, const wxPoint& target, bool wait)
{
    // Without a runtime character nothing happens. Skip mode writes the position directly and
    // never reports walking, so even a waiting walk does not hold the call; otherwise the
    // destination is set once and the call stops while the character walks.
    TRuntimeCharacterBase* character = RuntimeCharacterOf(Link(call));
    if (!character)
        return;
    StartAndWait(
        call, wait,
        [&] { character->SetPoint(call.skip ? XN_CharacterPosition : XN_CharacterDestination, target, true); },
        [&] { return !call.skip && character->IsWalking(); });
}

// The object operand whose position a walk goes to; an empty handle (and no walk) when it is not
// an object.
bool ObjectPosition(TActionCall& call, wxPoint& position)
{
    // Checked empties a link from another table, so a wrong operand gives false and no walk.
    const TBrelloquinObject object = Checked(call, AltLink(call), eObjects);
    if (object.IsEmpty())
        return false;
    position = object.GetPoint(XN_ObjectPosition);
    return true;
}

// Fades to the value of the value link, or I when it is empty, in I2 milliseconds.
void Fade(const TActionCall& call, const TBrelloquinObject& target, int timeField, int destinationField)
{
    const TBrelloquinObject value = Checked(call, AltLink(call), eValues);
    // The time is written without notification and the destination with it, so the notified write
    // finds both values already stored.
    target.SetInt(timeField, AltInt(call), false);
    target.SetInt(destinationField, value.IsEmpty() ? Int(call) : value.GetInt(XN_ValueInt), true);
}

} // namespace

void WalkToObject(TActionCall& call)
{
    wxPoint target;
    if (ObjectPosition(call, target))
        Walk(call, target, Int(call) != 0);
}

void WalkToPoint(TActionCall& call)
{
    Walk(call, wxPoint(Int(call), AltInt(call)), AltInt2(call) != 0);
}

void WalkToObjectAndWait(TActionCall& call)
{
    wxPoint target;
    if (ObjectPosition(call, target))
        Walk(call, target, true);
}

void WaitForWalk(TActionCall& call)
{
    // A skipped action never waits; otherwise the call stops only while the character is still
    // walking.
    if (call.skip)
        return;
    if (TRuntimeCharacterBase* character = RuntimeCharacterOf(Link(call)); character && character->IsWalking())
        call.stop = true;
}

void StopWalking(TActionCall& call)
{
    if (TRuntimeCharacterBase* character = RuntimeCharacterOf(Link(call)))
        character->Stop(true);
}

void Follow(TActionCall& call)
{
    // An empty link yields the current character, so current is the current character or an empty
    // handle.
    const TBrelloquinObject current = CharacterOrCurrent(call, TBrelloquinObject());
    const TBrelloquinObject named = CharacterOrCurrent(call, Link(call));
    const TBrelloquinObject action = Checked(call, AltLink(call), eActions);
    // I 1: the current character follows the one named; otherwise the one named follows the
    // current character.
    const bool currentFollows = Int(call) == 1;
    const TBrelloquinObject& follower = currentFollows ? current : named;
    const TBrelloquinObject& followed = currentFollows ? named : current;
    // AltInt gives the reach distance and AltLink an action checked against the actions table;
    // both are stored on the follower together with the followed character.
    follower.SetInt(XN_CharacterFollowReachDistance, AltInt(call), true);
    follower.SetLink(XN_CharacterFollowAction, action, true);
    follower.SetLink(XN_CharacterFollowCharacter, followed, true);
}

void StopFollowing(TActionCall& call)
{
    if (TRuntimeCharacterBase* character = RuntimeCharacterOf(Link(call)))
        character->ClearLink(XN_CharacterFollowCharacter, true);
}

void SetCurrentCharacter(TActionCall& call)
{
    const TBrelloquinObject character = Checked(call, Link(call), eCharacters);
    // In skip mode only the cutscene context records the character and the scene of its runtime
    // character, empty without one; the engine's current character is left as it is.
    if (call.skip) {
        if (!call.context)
            return;
        call.context->character = character;
        TRuntimeCharacterBase* runtime = RuntimeCharacterOf(character);
        call.context->scene = runtime ? runtime->GetLink(XN_CharacterScene) : TBrelloquinObject();
        return;
    }
    // While a text is spoken or a dialog shown the character stays.
    if (TCharacterTextService* texts = TCharacterTextService::Get(); texts && !texts->IsIdle())
        return;
    if (TPlayerEngine* engine = Engine())
        engine->SetCurrentCharacter(character, Int(call) != 0, TBrelloquinObject());
}

void PlaceCharacterAtObject(TActionCall& call)
{
    TSceneRuntime* scene = Scene();
    const TBrelloquinObject character = CharacterOrCurrent(call, Link(call));
    const TBrelloquinObject object = Checked(call, AltLink(call), eObjects);
    if (!scene || character.IsEmpty() || object.IsEmpty())
        return;
    const int direction = Int(call) == -1 ? object.GetInt(XN_ObjectDirection) : Int(call);
    scene->PlaceCharacterAtObject(character, object, direction);
}

void PlaceCharacterAtPoint(TActionCall& call)
{
    TSceneRuntime* scene = Scene();
    const TBrelloquinObject character = CharacterOrCurrent(call, Link(call));
    const TBrelloquinObject target = SceneOrCurrent(call, AltLink(call));
    if (!scene || character.IsEmpty() || target.IsEmpty())
        return;
    scene->PlaceCharacter(character, target, wxPoint(Int(call), AltInt(call)));
}

void SetOutfit(TActionCall& call)
{
    const TBrelloquinObject outfit = Checked(call, Link(call), eOutfits);
    TBrelloquinObject owner;
    outfit.GetParent(owner);
    // Only an outfit whose parent is a character is set.
    if (outfit.IsEmpty() || owner.IsEmpty() || owner.GetId().fTableId != eCharacters)
        return;
    auto* runtime = dynamic_cast<TRuntimeCharacter*>(TRuntimeCharacterBase::Find(owner));
    if (runtime && Int(call) != 0)
        runtime->SetUnloadOldOutfit(false);
    owner.SetLink(XN_CharacterCurrentOutfit, outfit, true);
    if (runtime)
        runtime->SetUnloadOldOutfit(true);
}

void SetCommentSet(TActionCall& call)
{
    const TBrelloquinObject set = Checked(call, Link(call), eCommentSets);
    if (!set.IsEmpty())
        CharacterOrCurrent(call, AltLink(call)).SetLink(XN_CharacterCurrentCommentSet, set, true);
}

void SetDirection(TActionCall& call)
{
    const TBrelloquinObject character = CharacterOrCurrent(call, Link(call));
    // The direction changes only while the character's state is eStanding.
    if (character.GetInt(XN_CharacterState) == TRuntimeCharacter::eStanding)
        character.SetInt(XN_CharacterDirection, Int(call), true);
}

void SetSpeed(TActionCall& call)
{
    const TBrelloquinObject character = CharacterOrCurrent(call, Link(call));
    // The speed is stored on the current outfit, not on the character.
    character.GetLink(XN_CharacterCurrentOutfit).SetInt(XN_OutfitCharacterSpeed, Int(call), true);
}

void SetWalkingSound(TActionCall& call)
{
    CharacterOrCurrent(call, Link(call)).SetPath(XN_CharacterWalkingSound, Path(call), true);
}

void SetFont(TActionCall& call)
{
    CharacterOrCurrent(call, AltLink(call)).SetLink(XN_CharacterFont, Checked(call, Link(call), eFonts), true);
}

void SetActive(TActionCall& call)
{
    CharacterOrCurrent(call, Link(call)).SetBool(XN_CharacterActive, Int(call) != 1, true);
}

void SetAnimIndex(TActionCall& call)
{
    CharacterOrCurrent(call, Link(call)).SetInt(XN_CharacterAnimIndex, Int(call), true);
}

void MoveAllItems(TActionCall& call)
{
    // Checked empties a link of another table, so such an operand finds no runtime character and
    // nothing moves.
    TRuntimeCharacterBase* from = RuntimeCharacterOf(Checked(call, Link(call), eCharacters));
    TRuntimeCharacterBase* to = RuntimeCharacterOf(Checked(call, AltLink(call), eCharacters));
    // Onto itself nothing moves: emptying the list would lose every item.
    if (!from || !to || from == to)
        return;
    TObjectList items;
    // The items are added to the target in sorted order before the source list is cleared.
    from->GetSortedLinks(XN_CharacterItems, items);
    TCharacter(*to).AddItems(items);
    from->SetLinks(XN_CharacterItems, TObjectList(), true);
}

void FadeCharacter(TActionCall& call)
{
    Fade(call, CharacterOrCurrent(call, Link(call)), XN_CharacterTimeToDestVisibility, XN_CharacterDestVisibility);
}

void FadeObject(TActionCall& call)
{
    // Objects fade through their own time and destination fields, in the same way as characters.
    Fade(call, Checked(call, Link(call), eObjects), XN_ObjectTimeToDestVisibility, XN_ObjectDestVisibility);
}

void IfCurrentCharacter(TActionCall& call)
{
    // The link is compared with what CharacterOrCurrent returns for an empty link, the current
    // character's object.
    PassIf(call, Link(call) == CharacterOrCurrent(call, TBrelloquinObject()));
}

void IfCharacterInScene(TActionCall& call)
{
    // An empty AltLink compares with the scene shown; the test fails without a runtime character.
    const TBrelloquinObject scene = SceneOrCurrent(call, AltLink(call));
    TRuntimeCharacterBase* character = RuntimeCharacterOf(Checked(call, Link(call), eCharacters));
    PassIf(call, character && character->GetLink(XN_CharacterScene) == scene);
}

} // namespace actionpart
