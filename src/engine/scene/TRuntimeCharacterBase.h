// TRuntimeCharacterBase: the first, abstract layer of a runtime character, the display object of
// one character while a game runs. It gives the character forms of hit testing, draw order, name,
// taking up animations and actions, and declares what the engine asks of a character (set-up,
// walking, following, animations, comments, interfaces, the walking sound). The characters room
// builds the character on it and installs the factory through which the engine makes characters.
#pragma once

#include "engine/scene/TDisplayObject.h"

#include <wx/filename.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TRuntimeInterface;

class TRuntimeCharacterBase : public TDisplayObject
{
public:
    // CharacterAnimState: which kind of animation the character shows.
    enum EAnimState
    {
        eNoAnimation = 0,
        eWalkAnimation = 1,
        eTalkAnimation = 2,
        eStandingAnimation = 3,
        // An outfit animation started by an action part, a script or the console.
        eGameAnimation = 4,
        eRandomAnimation = 5,
    };

    using TFactory = std::function<std::unique_ptr<TRuntimeCharacterBase>(const TBrelloquinObject& character,
                                                                          const TBrelloquinObject& scene)>;

    // A character needs an approach and has the comment, walk and command reset after events.
    explicit TRuntimeCharacterBase(const TBrelloquinObject& character);

    using TDisplayObject::GetName;

    // Only where the command may be used on characters, and never on the excluded one.
    bool HitTestFiltered(const wxPoint& point, const THitFilter& filter) override;
    // Inside the current frame and not on a transparent pixel of it.
    bool HitTest(const wxPoint& point) override;
    // Characters are drawn in the order of their feet.
    int GetDrawOrder() override;
    // CharacterName in the current language.
    void GetName(wxString& name) const override;
    // The instance becomes the current animation when there is none.
    void OnAnimationStarted(TAnimationInstanceBase* instance) override;
    // CharacterActions, sorted by order.
    void GetActions(TObjectList& actions) override;

    // The screen rectangle of the current frame as last drawn; empty without one.
    virtual wxRect GetFrameRect() = 0;

    // Set-up: outfit, comment set, walking sound and timers from the fields (once, after creation).
    virtual void Activate() = 0;
    // Puts the character into a scene at a point; direction -1 keeps the direction.
    virtual void SetScene(const TBrelloquinObject& scene, const wxPoint& point, int direction) = 0;
    // Loads a way system (and the scale table for its scene); a walk in progress stops.
    virtual void LoadWaySystem(const TBrelloquinObject& waySystem) = 0;

    // The scale in percent at the character's position.
    virtual int16_t GetScale() = 0;
    // The scaled size of the current frame; (0, 0) without one.
    virtual wxSize GetSpriteSize() = 0;
    // The character's runtime interfaces, in the order of CharacterInterfaces.
    virtual void GetInterfaces(std::vector<TRuntimeInterface*>& interfaces) = 0;
    // The interface list follows CharacterInterfaces.
    virtual void UpdateInterfaces() = 0;
    // Says one of the comment set's texts for the command.
    virtual void SayComment(const TBrelloquinObject& command) = 0;

    // Walking and following, once per frame each, in this order.
    virtual void UpdateWalking() = 0;
    virtual void UpdateFollowing() = 0;
    virtual bool IsWalking() = 0;
    // Ends a walk at once at its end point (a skipped cutscene).
    virtual void FinishWalk() = 0;
    virtual void Stop(bool showStanding) = 0;

    // Scene changes the character's animations survive.
    virtual void SetAnimationCountdown(int count) = 0;
    // After a pause: the time paused does not count for walking and fading.
    virtual void ResumeTimers() = 0;

    virtual void StartWalkingSound() = 0;
    virtual void StopWalkingSound() = 0;
    virtual bool IsWalkingSoundPlaying() = 0;
    virtual void GetWalkingSoundPath(wxFileName& path) = 0;
    // The walking sound's volume: the character's scale, limited to 0..100.
    int WalkingSoundVolume();
    // The walking sound's pan for a character offset pixels right of the view's left edge in a
    // view width pixels wide: -100 at the left edge, 0 in the middle, 100 at the right edge (an
    // offset outside the view is held to its edge), computed in float and truncated towards zero;
    // a view without width puts the sound in the middle.
    static int WalkingSoundPan(int64_t offset, int64_t width);

    // Idle animations: a new random delay, and the step of every frame.
    virtual void NewRandomDelay() = 0;
    virtual void UpdateRandomAnimation() = 0;
    // The outfit's walk, talk and standing animations (when the character enters or leaves the scene).
    virtual void PreloadOutfitAnimations() = 0;
    virtual void UnloadOutfitAnimations() = 0;
    // The walk, talk or standing animation the walk state and speech ask for.
    virtual void UpdateStandingAnimation() = 0;
    virtual void ShowStandingAnimation() = 0;
    virtual void ShowTalkAnimation() = 0;
    virtual void EndTalkAnimation() = 0;

    // Shows one of the outfit's animations in an animation state; the instance, or null.
    virtual TAnimationInstanceBase* PlayCharacterAnimation(const TBrelloquinObject& animation, int state,
                                                           bool reverse) = 0;
    // Ends the current animation, whatever its state; hide takes its instance off the animation
    // list, showStanding shows the standing animation afterwards.
    virtual void EndCharacterAnimation(bool hide, bool showStanding) = 0;
    // An animation of the game is playing (CharacterAnimState 4), not walk, talk, standing or idle.
    bool IsPlayingCharacterAnimation() const;
    using TDisplayObject::GetCurrentAnimation;
    // The definition the current animation instance plays; empty without one.
    void GetCurrentAnimation(TBrelloquinObject& animation) const;

    // The direction turned by half a circle (a scene entered through an object faces away from it).
    static int OppositeDirection(int degrees);

    // Makes the runtime character of a character object in a scene; null while no factory is installed.
    static std::unique_ptr<TRuntimeCharacterBase> Create(const TBrelloquinObject& character,
                                                         const TBrelloquinObject& scene);
    // The runtime character of a character object through the installed host; null for anything
    // else or when it has none (no other character stands in).
    static TRuntimeCharacterBase* Find(const TBrelloquinObject& character);
    // Installs the factory; an empty one uninstalls.
    static void InstallFactory(TFactory factory);
};
