// TRuntimeCharacter: the display object of one character while a game runs. All state a savegame
// keeps lives in the character object's fields; a field listener on the character and its current
// outfit turns writes into behaviour: walking over the scene's way system, following and
// approaching others, the outfit's walk, talk, standing and idle animations, action areas entered
// and left, the walking sound, comments and items.
#pragma once

#include "data/model/TFieldListener.h"
#include "data/files/TPerfTimer.h"
#include "engine/character/TWalkPath.h"
#include "engine/scene/TRuntimeCharacterBase.h"

#include <wx/filename.h>

#include <cstdint>
#include <vector>

class TRuntimeCharacter : public TRuntimeCharacterBase
{
public:
    // Walk states, mirrored in CharacterState; 0 only while the outfit animations are unloaded.
    enum EWalkState
    {
        eWalkStateNone = 0,
        eStanding = 2,
        eWalking = 3,
    };
    // A step never covers more time than this, so a stalled frame moves a character by at most
    // half a second's distance.
    static constexpr int kMaxStepMilliseconds = 500;
    // How often a follower out of reach re-plans its walk towards the followed character.
    static constexpr int kFollowRetargetMilliseconds = 1000;
    static constexpr float kDefaultSpeed = 350.0f;

    TRuntimeCharacter(const TBrelloquinObject& character, const TBrelloquinObject& scene);
    ~TRuntimeCharacter() override;

    // Makes the engine create characters of this class.
    static void InstallFactory();

    // Display-object forms.
    bool IsCharacterAt(TRuntimeCharacterBase& character) override;
    void TurnCharacter(TRuntimeCharacterBase& character) override;
    void SendCharacter(TRuntimeCharacterBase& character) override;
    void Draw() override;
    void OnAnimationRemoved(TAnimationInstanceBase* instance, bool ended) override;
    void LoadState() override;
    void SaveState() override;
    void ApplyVisibility() override;
    bool ReceiveItem(TEventRecord& event) override;
    wxRect GetFrameRect() override;

    // Set-up.
    void Activate() override;
    void SetScene(const TBrelloquinObject& scene, const wxPoint& point, int direction) override;
    void LoadWaySystem(const TBrelloquinObject& waySystem) override;

    int16_t GetScale() override;
    wxSize GetSpriteSize() override;
    void GetInterfaces(std::vector<TRuntimeInterface*>& interfaces) override;
    void UpdateInterfaces() override;
    void SayComment(const TBrelloquinObject& command) override;

    // Walking and following.
    void WalkTo(wxPoint point, bool keepDestinationObject);
    void UpdateWalking() override;
    void UpdateFollowing() override;
    bool IsWalking() override;
    void FinishWalk() override;
    void Stop(bool showStanding) override;
    // Within reach of the other character (Manhattan distance), in the same scene only; with
    // useFollowDistance the reach is the follow distance scaled by both characters' scales.
    bool IsWithinReach(TRuntimeCharacterBase& other, bool useFollowDistance);
    // Walks to the target; the current event is delivered to it on arrival.
    void ApproachCharacter(TRuntimeCharacterBase& target);
    // Turns to the object's ObjectDirection unless that is -1.
    void TurnToObjectDirection(const TBrelloquinObject& object);

    void SetAnimationCountdown(int count) override;
    void ResumeTimers() override;

    void SetWalkingSound(const wxFileName& path);
    void StartWalkingSound() override;
    void StopWalkingSound() override;
    bool IsWalkingSoundPlaying() override { return fWalkingSoundPlaying; }
    void GetWalkingSoundPath(wxFileName& path) override { path = fWalkingSoundPath; }

    // Animations.
    void SetOutfit(const TBrelloquinObject& outfit);
    // While false, an outfit change keeps the old outfit's preloaded animations.
    void SetUnloadOldOutfit(bool unload) { fUnloadOldOutfit = unload; }
    void PreloadOutfitAnimations() override;
    void UnloadOutfitAnimations() override;
    // The index of the animation whose direction is nearest to angle in the direction list of the
    // animation state (0: the current CharacterAnimState); -1 for an empty list.
    int ChooseDirectionIndex(int angle, int state);
    void OnDirectionChanged(int angle);
    void ShowWalkAnimation();
    void ShowTalkAnimation() override;
    void ShowStandingAnimation() override;
    void EndWalkAnimation();
    void EndTalkAnimation() override;
    void EndStandingAnimation();
    void UpdateStandingAnimation() override;
    TAnimationInstanceBase* PlayCharacterAnimation(const TBrelloquinObject& animation, int state,
                                                   bool reverse) override;
    void EndCharacterAnimation(bool hide, bool showStanding) override;
    void NewRandomDelay() override;
    void UpdateRandomAnimation() override;

    // Comments and items.
    void SetCommentSet(const TBrelloquinObject& commentSet);
    // Gives every item to the other character (those it lacks) and empties this one's items.
    void MoveAllItemsTo(const TBrelloquinObject& character);

    // State for the engine and the tests.
    int GetWalkState() const { return fWalkState; }
    int GetDirectionIndex() const { return fDirectionIndex; }
    float GetSpeed() const { return fSpeed; }
    const TBrelloquinObject& GetOutfit() const { return fOutfit; }
    const TWalkPath& GetWalkPath() const { return fWalkPath; }
    bool IsWaySystemValid() const { return fWaySystemValid; }
    int GetRandomDelay() const { return fRandomDelay; }
    // The character followed (its data object), empty when none.
    const TBrelloquinObject& GetFollowedCharacter() const { return fFollowed; }
    // The areas the character stands in, in the order it entered them.
    const std::vector<TBrelloquinObject>& GetAreasStoodIn() const { return fAreasStoodIn; }

    // The one stopwatch every follower and approach restarts.
    static TPerfTimer& FollowStopwatch();

private:
    struct TCommentRecord
    {
        TBrelloquinObject command;
        std::vector<TBrelloquinObject> texts;
    };
    struct TOutfitList
    {
        std::vector<TBrelloquinObject> animations;
        std::vector<int> directions;
    };

    class TListener : public TFieldListener
    {
    public:
        explicit TListener(TRuntimeCharacter& owner)
            : fOwner(owner)
        {
        }
        void OnFieldChanged(int eventKind, int fieldId, const TBrelloquinObject* extra) override;

    private:
        TRuntimeCharacter& fOwner;
    };

    void OnFieldChanged(int fieldId);
    // Moves the listener from the observed outfit to the new one.
    void ObserveOutfit(const TBrelloquinObject& outfit);
    bool IsInCurrentScene() const;
    void PlacePrecisely(const wxPoint& point);
    // Places the current animation at the character with its scale.
    void SyncAnimation();
    void RefreshSprite();
    // The action-area step: areas left start their leave actions (unless enterOnly), areas
    // entered their enter actions.
    void UpdateAreas(bool enterOnly);
    void StartAreaActions(const TBrelloquinObject& area, int executionType);
    // The runtime character followed, or null.
    TRuntimeCharacterBase* FindFollowed() const;
    void FollowCharacterChanged();
    TOutfitList& ListOfState(int state);
    void ClearOutfitLists();
    void ShowStateAnimation(int state);
    void PlayRandomAnimation();
    // The runtime interface of an Interfaces object, or null.
    static TRuntimeInterface* FindRuntimeInterface(const TBrelloquinObject& object);
    void InterfacesChanged();
    void ItemsChanged(bool sortByOrder);

    TListener fListener;
    TBrelloquinObject fObservedOutfit;
    // The interfaces' data objects, looked up when asked for: the engine rebuilds its interfaces.
    std::vector<TBrelloquinObject> fInterfaceObjects;
    double fPreciseX = 0.0;
    double fPreciseY = 0.0;
    int fWalkState = eStanding;
    int fDirectionIndex = -1;
    TPerfTimer fStepTimer;
    float fSpeed = kDefaultSpeed;
    wxFileName fWalkingSoundPath;
    bool fWalkingSoundValid = false;
    bool fWalkingSoundPlaying = false;
    TWalkPath fWalkPath;
    TBrelloquinObject fOutfit;
    bool fUnloadOldOutfit = true;
    TOutfitList fWalk, fTalk, fStanding;
    TPerfTimer fIdleTimer;
    int fRandomDelay = 0;
    // Kept as the data object and looked up when used: the followed runtime character may go.
    TBrelloquinObject fFollowed;
    int fFollowReachDistance = 0;
    std::vector<TCommentRecord> fComments;
    bool fWaySystemValid = false;
    // The areas' data objects: the runtime areas are rebuilt when a game starts.
    std::vector<TBrelloquinObject> fAreasStoodIn;
};
