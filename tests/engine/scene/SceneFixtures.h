// SceneFixtures: a small running game for the scene tests: a game database made through the API,
// the engine seen by the scene (command state, current character), and test doubles of the
// action and animation services, of animation instances and of characters that record the calls.
#pragma once

#include "data/game/KindTestGame.h"

#include "data/game/kinds/display/TButton.h"
#include "data/model/TObjectList.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TAnimationService.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/TDisplayObject.h"
#include "engine/scene/TEventRecord.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneHost.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace scenetest {

using kindtest::TKindTestGame;

// Records every started action; a second start of the same action finds it running.
class TFakeActionService : public TActionService
{
public:
    // The fake is installed as the action service for exactly its own lifetime: Install(this)
    // here, Install(nullptr) in the destructor.
    TFakeActionService() { Install(this); }
    ~TFakeActionService() override { Install(nullptr); }

    // An empty action starts nothing and returns nullptr. Any other action is copied onto the
    // heap, so the returned pointer stays valid as the vector grows.
    TBrelloquinObject* StartAction(const TBrelloquinObject& action) override
    {
        if (action.IsEmpty())
            return nullptr;
        fStarted.push_back(std::make_unique<TBrelloquinObject>(action));
        return fStarted.back().get();
    }
    // Nothing ever stops a recorded action: once started, an action counts as running until
    // DeleteAllActions clears the record. Actions are compared with ==.
    bool IsActionRunning(const TBrelloquinObject& action) const override
    {
        return std::any_of(fStarted.begin(), fStarted.end(), [&](const auto& a) { return *a == action; });
    }
    void RunAllActions() override {}
    void PurgeStoppedActions() override {}
    void PauseAllActions() override {}
    void ResumeAllActions() override {}
    void SaveActiveActions(const TAssembledActions*) override {}
    void EndSaveActiveActions() override {}
    void LoadActiveActions(TAssembledActions*) override {}
    // DeleteAllActions is the only member that forgets started actions.
    void DeleteAllActions() override { fStarted.clear(); }
    void SkipCutscene() override {}

    // The names of the started actions, in order.
    std::vector<wxString> StartedNames() const
    {
        // The names are gathered in start order, duplicates included, so tests can check both
        // which actions started and how often.
        std::vector<wxString> names;
        for (const auto& action : fStarted)
            names.push_back(action->GetName());
        return names;
    }

    std::vector<std::unique_ptr<TBrelloquinObject>> fStarted;
};

// An animation instance that records what is drawn.
class TFakeAnimationInstance : public TAnimationInstanceBase
{
public:
    // With no animation given, GetAnimationObject returns an empty object.
    explicit TFakeAnimationInstance(const TBrelloquinObject& animation = TBrelloquinObject())
        : fAnimation(animation)
    {
    }

    // Each draw's alpha and colour are kept in call order, so a test can count draws and check
    // them.
    void Draw(float alpha, int colour) override { fDraws.push_back({alpha, colour}); }
    bool HasValidFrame() const override { return fValidFrame; }
    TTextureSprite* GetCurrentSprite() const override { return fSprite; }
    wxSize GetFrameSize() const override { return {}; }
    wxPoint GetCenter() const override { return {}; }
    const TBrelloquinObject& GetAnimationObject() const override { return fAnimation; }
    // SetPosition and SetSpritePosition both write fSpritePosition. The second argument of
    // SetPosition is ignored.
    void SetPosition(const wxPoint& position, int) override { fSpritePosition = position; }
    void SetSpritePosition(const wxPoint& position) override { fSpritePosition = position; }
    wxPoint GetSpritePosition() const override { return fSpritePosition; }
    void SetScrollFactor(int, int) override {}
    void SetSceneCountdown(int count) override { fSceneCountdown = count; }
    bool IsMoveAnimation() const override { return fMove; }
    bool IsSnoop() const override { return fSnoop; }
    // Counts each call, so a test can check how often frame textures were released.
    void ReleaseFrameTextures() override { ++fTextureReleases; }

    struct TDraw
    {
        float alpha;
        int colour;
    };
    TBrelloquinObject fAnimation;
    TTextureSprite* fSprite = nullptr;
    bool fValidFrame = true;
    bool fMove = false;
    bool fSnoop = false;
    int fSceneCountdown = 0;
    int fTextureReleases = 0;
    wxPoint fSpritePosition;
    std::vector<TDraw> fDraws;
};

// Records hides; with fTellOwners it tells the owner as the animation list does.
class TFakeAnimationService : public TAnimationService
{
public:
    TFakeAnimationService() { Install(this); }
    ~TFakeAnimationService() override { Install(nullptr); }

    // No instance is ever made or found: ShowAnimation and FindInstance both return nullptr.
    TAnimationInstanceBase* ShowAnimation(const TBrelloquinObject&, bool, int16_t, bool) override { return nullptr; }
    void HideAnimation(const TBrelloquinObject&, bool) override {}
    // Every hide is recorded. The owner is told with OnAnimationRemoved only if fOwner is set,
    // notifyOwner is true and fTellOwners is still on.
    void HideAnimationInstance(TAnimationInstanceBase* instance, bool notifyOwner) override
    {
        fHidden.push_back({instance, notifyOwner});
        if (fOwner && notifyOwner && fTellOwners)
            fOwner->OnAnimationRemoved(instance, true);
    }
    void PreloadAnimation(const TBrelloquinObject&, bool) override {}
    void UnloadAnimation(const TBrelloquinObject&) override {}
    TAnimationInstanceBase* FindInstance(const TBrelloquinObject&) const override { return nullptr; }
    void UpdateAnimations() override {}
    void PurgeSceneAnimations() override {}
    void PauseAllAnimations() override {}
    void ResumeAllAnimations() override {}
    void RestartOwnerAnimations(TDisplayObject&) override {}
    void DeactivateSnoopAnimations() override {}
    void SaveAnimations() override {}
    void LoadAnimations() override {}
    void DeleteAllAnimations() override {}

    struct THide
    {
        TAnimationInstanceBase* instance;
        bool notifyOwner;
    };
    std::vector<THide> fHidden;
    // Set by the test; while it is null, hides are only recorded.
    TDisplayObject* fOwner = nullptr;
    // A test can turn this off to record hides without any call back to the owner.
    bool fTellOwners = true;
};

// A character that records comments; its position is set by the test.
class TFakeCharacter : public TRuntimeCharacterBase
{
public:
    // Only the character object is passed on to the base. Position, frame and item handling start
    // at their defaults.
    explicit TFakeCharacter(const TBrelloquinObject& character)
        : TRuntimeCharacterBase(character)
    {
    }

    void PlaceAt(const wxPoint& position) { fPosition = position; }
    void SetActiveFlag(bool active) { fActive = active; }
    void SetCurrent(TAnimationInstanceBase* instance) { fCurrentAnimation = instance; }

    // Each offer is counted, and the answer is always whatever fTakesItems holds.
    bool ReceiveItem(TEventRecord&) override
    {
        ++fItemsOffered;
        return fTakesItems;
    }

    // The frame rectangle is exactly what the test put into fFrame, which is empty unless set.
    wxRect GetFrameRect() override { return fFrame; }
    void Activate() override {}
    void SetScene(const TBrelloquinObject&, const wxPoint&, int) override {}
    void LoadWaySystem(const TBrelloquinObject&) override {}
    // The scale is fixed at 100, whatever the character.
    int16_t GetScale() override { return 100; }
    wxSize GetSpriteSize() override { return {}; }
    // The list is always handed back empty, so a fake character never has interfaces.
    void GetInterfaces(std::vector<TRuntimeInterface*>& interfaces) override { interfaces.clear(); }
    void UpdateInterfaces() override {}
    // Each comment is recorded as the command it was said for, in call order.
    void SayComment(const TBrelloquinObject& command) override { fComments.push_back(command); }
    void UpdateWalking() override {}
    void UpdateFollowing() override {}
    bool IsWalking() override { return false; }
    void FinishWalk() override {}
    void Stop(bool) override {}
    void SetAnimationCountdown(int) override {}
    void ResumeTimers() override {}
    void StartWalkingSound() override {}
    void StopWalkingSound() override {}
    bool IsWalkingSoundPlaying() override { return false; }
    void GetWalkingSoundPath(wxFileName& path) override { path.Clear(); }
    void NewRandomDelay() override {}
    void UpdateRandomAnimation() override {}
    void PreloadOutfitAnimations() override {}
    void UnloadOutfitAnimations() override {}
    void UpdateStandingAnimation() override {}
    void ShowStandingAnimation() override {}
    void ShowTalkAnimation() override {}
    void EndTalkAnimation() override {}
    TAnimationInstanceBase* PlayCharacterAnimation(const TBrelloquinObject&, int, bool) override { return nullptr; }
    void EndCharacterAnimation(bool, bool) override {}

    wxRect fFrame;
    std::vector<TBrelloquinObject> fComments;
    bool fTakesItems = false;
    int fItemsOffered = 0;
};

// A display object as a scene object is one: placed at ObjectPosition with the border of
// ObjectPolygon, matching its ObjectActions; the flags as the test gives them.
class TTestObject : public TDisplayObject
{
public:
    // The flags are set for every kind. Only objects of the eObjects table also read their
    // position and polygon; other kinds keep their defaults.
    explicit TTestObject(const TBrelloquinObject& object, bool noApproach = false, bool noPostEvent = false)
        : TDisplayObject(object)
    {
        fNoApproach = noApproach;
        fNoPostEvent = noPostEvent;
        // Buttons and other displayed kinds stand in for objects too; only objects have a place.
        if (!IsObject())
            return;
        fPosition = object.GetPoint(XN_ObjectPosition);
        TPointList points;
        object.GetPoints(XN_ObjectPolygon, points);
        SetPolygon(points);
    }

    // Objects give their XN_ObjectActions sorted. Other kinds leave the list as it was passed in.
    void GetActions(TObjectList& actions) override
    {
        if (IsObject())
            GetSortedLinks(XN_ObjectActions, actions);
    }
    // Decided by the table of the object's class, not by any field of the object.
    bool IsObject() const { return GetObjectClass()->GetTableId() == eObjects; }
    void GetName(wxString& name) const override { name = TBrelloquinObject::GetName(); }
    // The event is copied into fEvents before the base handles it, so it is recorded as it
    // arrived.
    void HandleEvent(TEventRecord& event) override
    {
        fEvents.push_back(event);
        TDisplayObject::HandleEvent(event);
    }
    // Only counted; the base still does the real work of PostEvent.
    void PostEvent(TEventRecord& event, const TEventResult& result) override
    {
        ++fPostEvents;
        TDisplayObject::PostEvent(event, result);
    }

    using TDisplayObject::ReleaseAnimations;
    void SetCurrent(TAnimationInstanceBase* instance) { fCurrentAnimation = instance; }
    void SetRetryWithItem(bool retry) { fRetryWithItem = retry; }

    std::vector<TEventRecord> fEvents;
    int fPostEvents = 0;
};

// The engine as the scene sees it, over a game made in the test: one scene shown, an interface
// with a standard command "Walk" and the commands "Use" (with the conjunction "with") and "Give".
class TSceneWorld : public TSceneHost
{
public:
    // The order matters: the world is installed first and the current language set before any text
    // is written. The interface must exist before MakeCommand adds buttons to it, and "Walk" is
    // made the active command last.
    TSceneWorld()
    {
        Install(this);
        TText::SetCurrentLanguage(FirstLanguage());
        fScene = fGame.Create(eScenes, fGame.Game(), XN_GameSceneLinks, "Hall");
        fGame.Game().SetLink(XN_GameCurrentScene, fScene, false);
        fInterface = fGame.Create(eInterfaces, fGame.Game(), XN_GameInterfaces, "Verbs");
        fWalk = MakeCommand("Walk", "");
        fUse = MakeCommand("Use", "with");
        fGive = MakeCommand("Give", "to");
        fInterface.SetLink(XN_InterfaceStandardCommand, fWalk, false);
        SetActiveCommand(fWalk);
    }
    // Uninstalls the world as the scene host when the world goes away.
    ~TSceneWorld() override { Install(nullptr); }

    // GetGameDatabase is const, but the game is handed out as a non-const pointer, hence the
    // const_cast.
    TBrelloquinGame* GetGameDatabase() const override { return const_cast<TKindTestGame*>(&fGame); }
    TCommandState* GetCommandState() override { return &fState; }
    TRuntimeCharacterBase* GetCurrentCharacter() const override { return fCurrentCharacter; }

    TBrelloquinObject Game() const { return fGame.Game(); }
    // Takes the front of the game's languages, so at least one language must exist.
    TBrelloquinObject FirstLanguage() const
    {
        TObjectList languages;
        fGame.GetObjects(eLanguages, languages, true);
        return *languages.Front();
    }
    // Writes the text in the current language, on the text object that the owner links through
    // fieldId.
    static void SetText(const TBrelloquinObject& owner, int fieldId, const wxString& text)
    {
        TText(owner.GetLink(fieldId)).GetTextLanguage().SetString(XN_TextLanguageText, text, false);
    }

    // Every command is a plain command button usable on all objects. A conjunction text object is
    // created only for a non-empty conjunction.
    TBrelloquinObject MakeCommand(const wxString& name, const wxString& conjunction)
    {
        const TBrelloquinObject command = fGame.Create(eButtons, fInterface, XN_InterfaceButtons, name);
        command.SetInt(XN_ButtonType, TButton::eButtonCommand, false);
        command.SetInt(XN_ButtonUse, TButton::eUseOnAll, false);
        SetText(command, XN_ButtonName, name);
        if (!conjunction.empty()) {
            fGame.Create(eTexts, command, XN_ButtonConjunction);
            SetText(command, XN_ButtonConjunction, conjunction);
        }
        return command;
    }
    // Changing the active command also resets the event state held in fState.
    void SetActiveCommand(const TBrelloquinObject& command)
    {
        Game().SetLink(XN_GameActiveCommand, command, false);
        fState.ResetEvent();
    }
    // A scene object of the shown scene with a square border of 20 pixels around the position.
    TBrelloquinObject MakeObject(const wxString& name, const wxPoint& position)
    {
        const TBrelloquinObject object = fGame.Create(eObjects, fScene, XN_SceneObjects, name);
        object.SetPoint(XN_ObjectPosition, position, false);
        object.SetPoints(XN_ObjectPolygon,
                         {{position.x - 10, position.y - 10}, {position.x + 10, position.y - 10},
                          {position.x + 10, position.y + 10}, {position.x - 10, position.y + 10}},
                         false);
        return object;
    }
    // An item of the game, shown by its ObjectName.
    TBrelloquinObject MakeItem(const wxString& name)
    {
        // Marks the object as an item, and names it through its ObjectName text.
        const TBrelloquinObject item = fGame.Create(eObjects, Game(), XN_GameItems, name);
        item.SetBool(XN_ObjectIsItem, true, false);
        SetText(item, XN_ObjectName, name);
        return item;
    }
    // An action of the owner's ObjectActions (or CharacterActions) of that type, command and fixture.
    TBrelloquinObject AddAction(const TBrelloquinObject& owner, int fieldId, const wxString& name, int type,
                                const TBrelloquinObject& command = TBrelloquinObject(),
                                const TBrelloquinObject& fixture = TBrelloquinObject())
    {
        const TBrelloquinObject action = fGame.Create(eActions, owner, fieldId, name);
        action.SetInt(XN_ActionExecutionType, type, false);
        action.SetLink(XN_ActionCommand, command, false);
        // A fixture for which IsAny holds is stored with SetLinkAny; any other fixture, empty ones
        // included, is linked as it is.
        if (fixture.IsAny())
            action.SetLinkAny(XN_ActionFixture, false);
        else
            action.SetLink(XN_ActionFixture, fixture, false);
        return action;
    }
    TBrelloquinObject AddObjectAction(const TBrelloquinObject& owner, const wxString& name, int type,
                                      const TBrelloquinObject& command = TBrelloquinObject(),
                                      const TBrelloquinObject& fixture = TBrelloquinObject())
    {
        // Puts the action on the owner's XN_ObjectActions.
        return AddAction(owner, XN_ObjectActions, name, type, command, fixture);
    }
    // A character standing in the shown scene, made current.
    std::unique_ptr<TFakeCharacter> MakeCharacter(const wxString& name, const wxPoint& position, bool current = true)
    {
        const TBrelloquinObject data = fGame.Create(eCharacters, Game(), XN_GameCharacterLinks, name);
        data.SetLink(XN_CharacterScene, fScene, false);
        data.SetPoint(XN_CharacterPosition, position, false);
        SetText(data, XN_CharacterName, name);
        auto character = std::make_unique<TFakeCharacter>(data);
        character->PlaceAt(position);
        if (current) {
            fCurrentCharacter = character.get();
            fState.ResetEvent();
        }
        return character;
    }

    // Members are built in order, so the game exists before the fake services install themselves,
    // and they are destroyed in reverse.
    TKindTestGame fGame;
    TCommandState fState;
    TFakeActionService fActions;
    TFakeAnimationService fAnimations;
    // Null until MakeCharacter makes a current character, and never cleared by the world.
    TRuntimeCharacterBase* fCurrentCharacter = nullptr;
    // Filled in the constructor: the shown scene, the interface, and the commands Walk, Use and
    // Give.
    TBrelloquinObject fScene, fInterface, fWalk, fUse, fGive;
};

} // namespace scenetest
