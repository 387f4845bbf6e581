// ActionFixtures: a small game for the tests of running actions and animations, made through the
// object model: the engine as the actions see it (game, display objects, sounds, quit, videos) on a
// manual clock, a recording sound system, a recording owner display object, and helpers that make
// actions with parts. The process-wide lists are emptied when a fixture ends.
#pragma once

#include "ActionPartBuilder.h"
#include "ScopedClock.h"
#include "data/game/KindTestGame.h"
#include "engine/action/TActionList.h"
#include "engine/action/TAnimationList.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/TDisplayObject.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TraceFlags.h"
#include "platform/TRandom.h"
#include "render/sound/TSoundSystem.h"

#include <wx/filename.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace actiontest {

using kindtest::TKindTestGame;

// Records what is played; plays nothing.
class TRecordingSoundSystem : public TSoundSystem
{
public:
    // Every sound reports as neither seekable nor playing (see IsPlaying), so whatever the engine
    // asks, the recorder never claims a sound is still running or can be sought.
    bool IsSeekable(const wxString&) override { return false; }
    // Counts the calls to ResumeAll, so a test can check how often the engine resumed all sounds.
    void ResumeAll() override { ++fResumes; }
    void PauseAll() override {}
    void StopAll() override {}
    // Keeps only the name. Volume, pan and the flags are dropped, and true tells the caller the
    // sound started.
    bool Play(const wxString& name, int, int, bool, bool, bool) override
    {
        fPlayed.push_back(name);
        return true;
    }
    void Stop(const wxString&) override {}
    void SetVolumeAndPan(const wxString&, int, int) override {}
    void SetPosition(const wxString&, int) override {}
    void SetPositionMilliseconds(const wxString&, int) override {}
    bool IsPlaying(const wxString&) override { return false; }
    void FinishFade() override {}
    void StartFade(int, int, bool) override {}
    void FadeStep(bool) override {}
    void DumpSounds(wxArrayString&) override {}
    void MarkKeep(const wxString&) override {}
    void MarkFadeOut(const wxString&) override {}

    // The names passed to Play, in call order, with repeats kept.
    std::vector<wxString> fPlayed;
    int fResumes = 0;
};

// A display object that records the animations it is given and told of; it is found through the
// registry while it exists.
class TRecordingOwner : public TDisplayObject
{
public:
    // Adds itself to the registry on construction. The registry is held by reference, so it must
    // outlive this owner.
    TRecordingOwner(const TBrelloquinObject& object, std::vector<TDisplayObject*>& registry)
        : TDisplayObject(object)
        , fRegistry(registry)
    {
        fRegistry.push_back(this);
    }
    ~TRecordingOwner() override
    {
        // Removes its own registry entry, which the constructor added, so a lookup through the
        // registry can no longer return this object once it is gone.
        fRegistry.erase(std::find(fRegistry.begin(), fRegistry.end(), this));
        fCurrentAnimation = nullptr;
    }

    void OnAnimationStarted(TAnimationInstanceBase* instance) override { fStarted.push_back(instance); }
    // Records the removal and whether the animation ended, then calls the test's hook if one is
    // set. A test can use the hook to react while the removal is under way.
    void OnAnimationRemoved(TAnimationInstanceBase* instance, bool ended) override
    {
        fRemoved.push_back({instance, ended});
        if (fOnRemoved)
            fOnRemoved(instance);
    }

    // One removal as the owner was told of it: the instance, and the ended flag passed with it.
    struct TRemoval
    {
        TAnimationInstanceBase* instance;
        bool ended;
    };
    std::vector<TAnimationInstanceBase*> fStarted;
    std::vector<TRemoval> fRemoved;
    // Empty by default, in which case a removal is only recorded.
    std::function<void(TAnimationInstanceBase*)> fOnRemoved;

private:
    // Not owned; usually the world's fDisplays list, which FindDisplayObject searches.
    std::vector<TDisplayObject*>& fRegistry;
};

// The engine host the action tests run against. It records quits, videos and sounds instead of
// acting on them, and finds display objects only in fDisplays.
class TActionWorld : public TSceneHost
{
public:
    // Seeding with 1 makes random draws repeat from run to run, and clearing the trace flags keeps
    // the output the same. The world then installs itself as the host and creates the scene "Hall"
    // in the game's scene list, linked as the current scene.
    TActionWorld()
    {
        TRandom::Seed(1);
        TraceFlags = 0;
        Install(this);
        fScene = fGame.Create(eScenes, fGame.Game(), XN_GameSceneLinks, "Hall");
        fGame.Game().SetLink(XN_GameCurrentScene, fScene, false);
    }
    ~TActionWorld() override
    {
        // Animations are deleted before actions, both in the process-wide lists, so the next
        // fixture starts with both lists empty. Only then is the host uninstalled.
        TAnimationList::Get().DeleteAllAnimations();
        TActionList::Get().DeleteAllActions();
        TraceFlags = 0;
        Install(nullptr);
    }

    // The const_cast gives out a mutable game from a const getter, as the host interface requires.
    TBrelloquinGame* GetGameDatabase() const override { return const_cast<TKindTestGame*>(&fGame); }
    TCommandState* GetCommandState() override { return &fState; }
    TRuntimeCharacterBase* GetCurrentCharacter() const override { return nullptr; }
    TDisplayObject* FindDisplayObject(const TBrelloquinObject& object) override
    {
        // A linear search that returns the first registered display object equal to the object, or
        // nullptr when none is registered.
        for (TDisplayObject* display : fDisplays)
            if (*display == object)
                return display;
        return nullptr;
    }
    TSoundSystem* GetSoundSystem() const override { return const_cast<TRecordingSoundSystem*>(&fSounds); }
    void Quit() override { ++fQuits; }
    // Records the full path and reports success without playing anything.
    bool PlayVideo(const wxFileName& path, bool, int) override
    {
        fVideos.push_back(path.GetFullPath());
        return true;
    }

    TBrelloquinObject Game() const { return fGame.Game(); }
    TBrelloquinObject MakeValue(const wxString& name, int value)
    {
        // An empty owner with field -1 creates the value at the top of its table, outside any
        // owner's list.
        const TBrelloquinObject object = fGame.Create(eValues, TBrelloquinObject(), -1, name);
        object.SetInt(XN_ValueInt, value, false);
        return object;
    }
    TBrelloquinObject MakeCondition(const wxString& name, bool value)
    {
        const TBrelloquinObject object = fGame.Create(eConditions, TBrelloquinObject(), -1, name);
        // Marks the condition as a variable and gives it the value passed.
        object.SetBool(XN_ConditionIsVariable, true, false);
        object.SetBool(XN_ConditionValue, value, false);
        return object;
    }
    TBrelloquinObject MakeAction(const wxString& name)
    {
        return fGame.Create(eActions, TBrelloquinObject(), -1, name);
    }
    // A part at the end of the action's parts.
    TBrelloquinObject AddPart(const TBrelloquinObject& action, int command, const TBrelloquinObject& link = {},
                              int i = 0, int i2 = 0, const TBrelloquinObject& altLink = {}, int i3 = 0)
    {
        // Forwards to AddActionPart on this world's game, with the same defaults.
        return AddActionPart(fGame, action, command, link, i, i2, altLink, i3);
    }
    int CountObjects(int tableId) const
    {
        // Gathers every object of the table, passing false, and returns how many there are.
        TObjectList objects;
        fGame.GetObjects(tableId, objects, false);
        return static_cast<int>(objects.Size());
    }

    // Declared first, so the clock exists before the game and the other members and is destroyed
    // after them.
    ScopedClock fClock;
    TKindTestGame fGame;
    TCommandState fState;
    TRecordingSoundSystem fSounds;
    // The registry that TRecordingOwner instances add themselves to and remove themselves from.
    // Its pointers are not owned.
    std::vector<TDisplayObject*> fDisplays;
    std::vector<wxString> fVideos;
    int fQuits = 0;
    TBrelloquinObject fScene;
};

// An animation of count frames of 100 ms, each the 8 x 8 picture at framePath, under the owner's
// field, playing loops times.
inline TBrelloquinObject MakeFrameAnimation(TKindTestGame& game, const TBrelloquinObject& owner, int field,
                                            const wxString& name, int count, int loops, const wxString& framePath)
{
    // The animation goes into the owner's field. The frames are all cut from the same file at the
    // origin, so a count of 0 leaves an empty list.
    const TBrelloquinObject animation = game.Create(eAnimations, owner, field, name);
    TSpriteList frames;
    for (int i = 0; i < count; ++i) {
        TSprite frame{wxFileName(framePath)};
        frame.SetCutting(wxRect(0, 0, 8, 8));
        frames.push_back(frame);
    }
    animation.SetSprites(XN_AnimationSprites, frames, false);
    // The pause is 100 per frame, so 3 frames with 2 loops run for 3 × 100 × 2 = 600 ms.
    animation.SetInt(XN_AnimationPause, 100, false);
    animation.SetInt(XN_AnimationNumberOfLoops, loops, false);
    return animation;
}

} // namespace actiontest
