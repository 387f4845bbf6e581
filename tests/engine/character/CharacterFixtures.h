// CharacterFixtures: a running game for the runtime-character tests, made through the object model
// on a manual clock with a fixed seed: a scene 640 x 400 with a way system (a border, way points
// and two scaling points: 50 at y 100, 100 at y 300), an action area with enter and leave actions,
// and characters whose outfit has walk, standing and talk animations for 0, 90, 180 and 270 degrees
// and two random animations, all of generated frames. The real animation list shows the animations;
// actions, sounds and texts are recorded.
#pragma once

#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "engine/scene/SceneRuntimeFixtures.h"
#include "render/picture/SpriteFixtures.h"

#include "engine/action/TAnimationList.h"
#include "engine/character/TCharacterTextService.h"
#include "engine/character/TRuntimeCharacter.h"
#include "engine/scene/EventTypes.h"
#include "engine/scene/TActionAreaRuntime.h"
#include "platform/TRandom.h"

#include <memory>
#include <string>
#include <vector>

namespace chartest {

using scenetest::TFakeActionService;

// Records every sound played with its volume and pan, and every stop.
class TPanSoundSystem : public scenetest::TRecordingSoundSystem
{
public:
    bool Play(const wxString& name, int volume, int pan, bool repeat, bool, bool) override
    {
        fPlays.push_back({name.ToStdString(), volume, pan, repeat});
        return true;
    }
    void Stop(const wxString& name) override { fStops.push_back(name.ToStdString()); }

    struct TPlay
    {
        std::string name;
        int volume, pan;
        bool repeat;
    };
    std::vector<TPlay> fPlays;
    std::vector<std::string> fStops;
};

// Texts as the characters see them: who speaks and whether the engine is idle are set by the test.
class TFakeTextService : public TCharacterTextService
{
public:
    TFakeTextService() { Install(this); }
    ~TFakeTextService() override { Install(nullptr); }

    bool IsSpeaking(const TBrelloquinObject& character) override { return fSpeaker == character; }
    bool IsIdle() override { return fIdle; }
    void ShowText(const TBrelloquinObject& text, TRuntimeCharacterBase& speaker, int alignment) override
    {
        fShown.push_back({text, &speaker, alignment});
    }

    struct TShown
    {
        TBrelloquinObject text;
        TRuntimeCharacterBase* speaker;
        int alignment;
    };
    TBrelloquinObject fSpeaker;
    bool fIdle = true;
    std::vector<TShown> fShown;
};

class TCharacterWorld : public scenetest::TSceneEngineWorld
{
public:
    static constexpr int kDirections[] = {0, 90, 180, 270};

    TCharacterWorld()
    {
        TRandom::Seed(1);
        TAnimationService::Install(&TAnimationList::Get());
        WriteTestPng(fDir.File("frame.png"), 8, 8, true, [](int, int) { return PixelRgba{10, 20, 30, 255}; });
        fRoom = MakeScene("Room", 640, 400);
        Game().SetLink(XN_GameCurrentScene, fRoom, false);
        fWays = fGame.Create(eWaySystems, fRoom, XN_SceneWaySystems, "Ways");
        fRoom.SetLink(XN_SceneCurrentWaySystem, fWays, false);
        // The floor reaches a little beyond the picture; a wall at x 300 from the top to y 250
        // has the way round it below.
        fWays.SetPoints(XN_WaySystemBorder,
                        {{-20, -20}, {295, -20}, {295, 250}, {305, 250}, {305, -20}, {660, -20}, {660, 420}, {-20, 420}},
                        false);
        const TBrelloquinObject far = AddWayPoint({100, 100}, 50);
        const TBrelloquinObject near = AddWayPoint({100, 300}, 100);
        const TBrelloquinObject right = AddWayPoint({500, 300}, -1);
        Relate(far, near);
        Relate(near, right);
        // A way point behind the wall that no way leads to.
        AddWayPoint({600, 50}, -1);
        fArea = fGame.Create(eActionAreas, fRoom, XN_SceneActionAreas, "Rug");
        fArea.SetPoints(XN_ActionAreaPolygon, {{400, 280}, {460, 280}, {460, 320}, {400, 320}}, false);
        fEnter = AddAreaAction(fArea, "step on rug", eExecutionTypeAreaEnter, TBrelloquinObject(1));
        fLeave = AddAreaAction(fArea, "step off rug", eExecutionTypeAreaLeave, TBrelloquinObject());
        fChest = MakeObject(fRoom, "Chest", {450, 350});
        fChest.SetInt(XN_ObjectDirection, 90, false);
        AddAction(fChest, "open chest", eExecutionTypeRightMouseClick);
        const TBrelloquinObject verbs = fGame.Create(eInterfaces, Game(), XN_GameInterfaces, "Verbs");
        fUse = fGame.Create(eButtons, verbs, XN_InterfaceButtons, "Use");
        BuildActionAreas(fGame);
        TRuntimeCharacter::InstallFactory();
        Scene().EnterScene(fRoom, false);
    }
    ~TCharacterWorld() override
    {
        fCharacters.clear();
        fRuntime.clear();
        TAnimationList::Get().DeleteAllAnimations();
        DeleteActionAreas();
        TRuntimeCharacterBase::InstallFactory({});
        TAnimationService::Install(&fAnimations);
    }

    TSoundSystem* GetSoundSystem() const override { return const_cast<TPanSoundSystem*>(&fPanSound); }
    wxSize GetGameWindowSize() const override { return fWindowSize; }
    TDisplayObject* FindDisplayObject(const TBrelloquinObject& object) override
    {
        for (TRuntimeCharacterBase* character : fCharacters)
            if (*character == object)
                return character;
        return nullptr;
    }

    TBrelloquinObject AddWayPoint(const wxPoint& position, int size)
    {
        const TBrelloquinObject point = fGame.Create(ePoints, fWays, XN_WaySystemPoints, "");
        point.SetPoint(XN_PointPosition, position, false);
        point.SetInt(XN_PointSize, size, false);
        return point;
    }
    // Neighbours name each other: plain links, as a way system's document holds them.
    static void Relate(const TBrelloquinObject& a, const TBrelloquinObject& b)
    {
        a.SetLink(XN_PointRelations, b, false);
        b.SetLink(XN_PointRelations, a, false);
    }
    TBrelloquinObject AddAreaAction(const TBrelloquinObject& area, const wxString& name, int type,
                                    const TBrelloquinObject& who)
    {
        const TBrelloquinObject entry = fGame.Create(eAreaActions, area, XN_ActionAreaActions);
        if (who.IsAny())
            entry.SetLinkAny(XN_AreaActionCharacter, false);
        else
            entry.SetLink(XN_AreaActionCharacter, who, false);
        const TBrelloquinObject action = fGame.Create(eActions, entry, XN_AreaActionAction, name);
        action.SetInt(XN_ActionExecutionType, type, false);
        entry.SetLink(XN_AreaActionAction, action, false);
        return action;
    }
    // Frames of the generated picture; loops 0 plays endlessly.
    void GiveFrames(const TBrelloquinObject& animation, int count, int loops) const
    {
        TSpriteList frames;
        for (int i = 0; i < count; ++i) {
            TSprite frame{wxFileName(fDir.File("frame.png"))};
            frame.SetCutting(wxRect(0, 0, 8, 8));
            frames.push_back(frame);
        }
        animation.SetSprites(XN_AnimationSprites, frames, false);
        animation.SetInt(XN_AnimationPause, 100, false);
        animation.SetInt(XN_AnimationNumberOfLoops, loops, false);
    }
    // The outfit's animations of a list for 0, 90, 180 and 270 degrees, named prefix + direction;
    // the animations a new outfit has are reused in their order.
    void FillDirections(const TBrelloquinObject& outfit, int fieldId, const wxString& prefix)
    {
        TObjectList existing;
        outfit.GetSortedLinks(fieldId, existing);
        for (size_t i = 0; i < std::size(kDirections); ++i) {
            const TBrelloquinObject animation = i < existing.Size()
                                                    ? TBrelloquinObject(*existing.At(i))
                                                    : fGame.Create(eAnimations, outfit, fieldId, "");
            animation.SetName(prefix + wxString::Format("%d", kDirections[i]));
            animation.SetInt(XN_AnimationDirection, kDirections[i], false);
            GiveFrames(animation, 2, 0);
        }
    }
    TBrelloquinObject AddRandom(const TBrelloquinObject& outfit, const wxString& name, int direction)
    {
        const TBrelloquinObject animation = fGame.Create(eAnimations, outfit, XN_OutfitRandomAnimations, name);
        animation.SetInt(XN_AnimationDirection, direction, false);
        GiveFrames(animation, 2, 1);
        return animation;
    }

    // A character of the room at the position, made, activated and placed as at game start, then
    // shown as on entering the room.
    TRuntimeCharacter& MakeCharacter(const wxString& name, const wxPoint& position, int direction = 270)
    {
        const TBrelloquinObject data = fGame.Create(eCharacters, Game(), XN_GameCharacterLinks, name);
        data.SetBool(XN_CharacterActive, true, false);
        data.SetInt(XN_CharacterTint, -1, false);
        data.SetInt(XN_CharacterVisibility, 100, false);
        const TBrelloquinObject& outfit = data.GetLink(XN_CharacterCurrentOutfit);
        FillDirections(outfit, XN_OutfitWalkAnimations, "walk");
        FillDirections(outfit, XN_OutfitStandingAnimations, "stand");
        FillDirections(outfit, XN_OutfitTalkAnimations, "talk");
        AddRandom(outfit, "yawn", -1);
        AddRandom(outfit, "wave", 90);
        std::unique_ptr<TRuntimeCharacterBase> made = TRuntimeCharacterBase::Create(data, fRoom);
        auto* character = static_cast<TRuntimeCharacter*>(made.get());
        fRuntime.emplace_back(static_cast<TRuntimeCharacter*>(made.release()));
        fCharacters.push_back(character);
        character->Activate();
        character->SetScene(fRoom, position, direction);
        // As the scene runtime does for the characters of a scene it enters.
        character->UpdateStandingAnimation();
        return *character;
    }

    // Advances the clock and runs one frame of walking, following and the animations.
    void Frame(int milliseconds)
    {
        fClock.Advance(milliseconds);
        for (TRuntimeCharacterBase* character : fCharacters)
            character->UpdateWalking();
        for (TRuntimeCharacterBase* character : fCharacters)
            character->UpdateFollowing();
        TAnimationList::Get().UpdateAnimations();
    }
    // Deletes a runtime character as the engine does when it ends a game.
    void DeleteCharacter(TRuntimeCharacter& character)
    {
        std::erase(fCharacters, &character);
        std::erase_if(fRuntime, [&](const auto& owned) { return owned.get() == &character; });
    }
    // Frames of 20 ms until the character stands (at most limit frames).
    void WalkOut(TRuntimeCharacter& character, int limit = 2000)
    {
        for (int i = 0; i < limit && character.IsWalking(); ++i)
            Frame(20);
    }
    // The name of the character's current animation, empty without one.
    static wxString ShownAnimation(const TRuntimeCharacter& character)
    {
        TBrelloquinObject animation;
        character.GetCurrentAnimation(animation);
        return animation.IsEmpty() ? wxString() : animation.GetName();
    }

    ScopedClock fClock;
    ScopedTempDir fDir;
    TPanSoundSystem fPanSound;
    wxSize fWindowSize{kViewWidth, kViewHeight};
    TFakeTextService fTexts;
    std::vector<std::unique_ptr<TRuntimeCharacter>> fRuntime;
    TBrelloquinObject fRoom, fWays, fArea, fEnter, fLeave, fChest, fUse;
};

} // namespace chartest
