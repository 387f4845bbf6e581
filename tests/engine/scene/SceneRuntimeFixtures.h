// SceneRuntimeFixtures: the engine as the scene runtime sees it, over a game made in the test:
// scenes with a background size and objects, characters that record what the runtime asks of
// them, a sound system that records its calls and a renderer whose grabs can be told to fail.
#pragma once

#include "SceneFixtures.h"

#include "render/gl/FakeRenderer.h"

#include "data/files/TSprite.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/scene/TSceneRuntime.h"
#include "render/sound/TSoundSystem.h"
#include "render/picture/TTexture.h"

#include <string>
#include <utility>
#include <vector>

namespace scenetest {

// A character whose scene, frame, direction and walking state the test sets.
class TSceneCharacter : public TFakeCharacter
{
public:
    using TFakeCharacter::TFakeCharacter;

    // Writes the scene link on the character's own data and stores the point in fPosition
    // directly; a direction of -1 leaves the stored direction as it was. Each call adds one to
    // fSceneSets, so a test can count how often the runtime placed the character.
    void SetScene(const TBrelloquinObject& scene, const wxPoint& point, int direction) override
    {
        SetLink(XN_CharacterScene, scene, false);
        fPosition = point;
        if (direction != -1)
            SetInt(XN_CharacterDirection, direction, false);
        ++fSceneSets;
    }
    // The test decides through fWalking whether the runtime sees this character as walking.
    bool IsWalking() override { return fWalking; }
    void SetAnimationCountdown(int count) override { SetSceneCountdown(count); }
    // Releasing graphics and resuming timers are only counted; nothing is freed or restarted, so
    // tests check the counts fReleases and fResumes.
    void ReleaseGraphics() override { ++fReleases; }
    void ResumeTimers() override { ++fResumes; }
    // fSpriteSize is a default wxSize, (0, 0), until the test sets it.
    wxSize GetSpriteSize() override { return fSpriteSize; }

    bool fWalking = false;
    int fSceneSets = 0;
    int fReleases = 0;
    int fResumes = 0;
    wxSize fSpriteSize;
};

// Records the calls of the scene's music and fades.
class TRecordingSoundSystem : public TSoundSystem
{
public:
    // No sound is ever seekable or playing, so code that asks before starting or seeking a sound
    // always takes the not-running path.
    bool IsSeekable(const wxString&) override { return false; }
    void ResumeAll() override {}
    void PauseAll() override {}
    // Calls that matter to the scene's music go into fCalls as strings in call order, for example
    // "Play theme" then "Keep theme", so a test can compare the whole sequence at once.
    void StopAll() override { fCalls.push_back("StopAll"); }
    bool Play(const wxString& name, int, int, bool, bool, bool) override
    {
        fCalls.push_back("Play " + name.ToStdString());
        return true;
    }
    void Stop(const wxString& name) override { fCalls.push_back("Stop " + name.ToStdString()); }
    void SetVolumeAndPan(const wxString&, int, int) override {}
    void SetPosition(const wxString&, int) override {}
    void SetPositionMilliseconds(const wxString&, int) override {}
    bool IsPlaying(const wxString&) override { return false; }
    void FinishFade() override {}
    // Only the fade kind is kept, in call order; the other two arguments are dropped.
    void StartFade(int kind, int, bool) override { fFadeKinds.push_back(kind); }
    void FadeStep(bool) override {}
    void DumpSounds(wxArrayString&) override {}
    void MarkKeep(const wxString& name) override { fCalls.push_back("Keep " + name.ToStdString()); }
    // An empty name records nothing, so fCalls never holds a bare "FadeOut ".
    void MarkFadeOut(const wxString& name) override
    {
        if (!name.empty())
            fCalls.push_back("FadeOut " + name.ToStdString());
    }

    std::vector<std::string> fCalls;
    std::vector<int> fFadeKinds;
};

// Grabs give distinct textures and are counted; fFailGrabs makes them fail.
class TGrabRenderer : public FakeRenderer
{
public:
    // Every call adds to fGrabs, failed or not. On failure the texture pointer is left untouched
    // and false is returned; on success a new TTexture goes to the caller, which must delete it
    // because the renderer keeps no pointer to it.
    bool GrabScreenToTexture(TTexture*& texture) override
    {
        ++fGrabs;
        if (fFailGrabs)
            return false;
        texture = new TTexture;
        return true;
    }
    int fGrabs = 0;
    bool fFailGrabs = false;
};

// An engine whose queries are answered from its own public fields, so a test changes the engine's
// answers by assigning to them. It installs itself for its whole lifetime.
class TSceneEngineWorld : public TSceneEngine
{
public:
    // The window size that GetGameWindowSize reports, 320 by 200; the default scene of MakeScene
    // is larger in both directions.
    static constexpr int kViewWidth = 320;
    static constexpr int kViewHeight = 200;

    // The game database must hold at least one language, because Front() is called on the list
    // without a check. Fade effect and delay are zeroed before the runtime is built, and the
    // runtime is created last, with this engine already installed.
    TSceneEngineWorld()
    {
        Install(this);
        TObjectList languages;
        fGame.GetObjects(eLanguages, languages, true);
        TText::SetCurrentLanguage(*languages.Front());
        Game().SetInt(XN_GameFadeEffect, 0, false);
        Game().SetInt(XN_GameFadeDelay, 0, false);
        fScene = std::make_unique<TSceneRuntime>(*this);
    }
    // The runtime is reset before Install(nullptr), so it is destroyed while this engine is still
    // installed; leaving it to member destruction would run it after the uninstall.
    ~TSceneEngineWorld() override
    {
        fScene.reset();
        Install(nullptr);
    }

    // The getters are const but hand out non-const pointers to members, hence the const_cast here
    // and in GetSoundSystem.
    TBrelloquinGame* GetGameDatabase() const override { return const_cast<TKindTestGame*>(&fGame); }
    TCommandState* GetCommandState() override { return &fState; }
    TRuntimeCharacterBase* GetCurrentCharacter() const override { return fCurrent; }
    TSceneRuntime* GetScene() override { return fScene.get(); }
    const std::vector<TRuntimeCharacterBase*>& GetCharacters() const override { return fCharacters; }
    TRuntimeCharacterBase* GetScrollCharacter() const override { return fScrollCharacter; }
    wxSize GetGameWindowSize() const override { return {kViewWidth, kViewHeight}; }
    TSoundSystem* GetSoundSystem() const override { return const_cast<TRecordingSoundSystem*>(&fSound); }
    // There is no redraw receiver; callers get null.
    TMessageReceiver* GetRedrawReceiver() override { return nullptr; }
    // Mouse drops and command resets are only counted, in fDroppedMouseEvents and fCommandResets.
    void DropNextMouseEvent() override { ++fDroppedMouseEvents; }
    void ResetCommand() override { ++fCommandResets; }
    // Each cursor request is appended as a pair (id, byCursorId), keeping the order of requests.
    void SetCursor(int id, bool byCursorId) override { fCursors.emplace_back(id, byCursorId); }
    bool IsMouseAtEdge() const override { return fMouseAtEdge; }
    float GetScrollSpeed() const override { return fScrollSpeed; }

    TBrelloquinObject Game() const { return fGame.Game(); }
    TSceneRuntime& Scene() { return *fScene; }

    // A scene with a background of that size and no picture.
    TBrelloquinObject MakeScene(const wxString& name, int width = 1000, int height = 400, bool menu = false)
    {
        const TBrelloquinObject scene = fGame.Create(eScenes, Game(), XN_GameSceneLinks, name);
        TSprite background;
        background.SetCutting(wxRect(0, 0, width, height));
        scene.SetSprite(XN_SceneSprite, background, false);
        scene.SetBool(XN_SceneIsMenu, menu, false);
        scene.SetInt(XN_SceneBrightness, 100, false);
        scene.SetRect(XN_SceneScrollableArea, wxRect(0, 0, width, height), false);
        return scene;
    }
    // An object with a square border of 20 pixels around the position and that draw-order key.
    TBrelloquinObject MakeObject(const TBrelloquinObject& scene, const wxString& name, const wxPoint& position,
                                 int center = 0)
    {
        const TBrelloquinObject object = fGame.Create(eObjects, scene, XN_SceneObjects, name);
        object.SetPoint(XN_ObjectPosition, position, false);
        object.SetInt(XN_ObjectCenter, center, false);
        object.SetPoints(XN_ObjectPolygon,
                         {{position.x - 10, position.y - 10}, {position.x + 10, position.y - 10},
                          {position.x + 10, position.y + 10}, {position.x - 10, position.y + 10}},
                         false);
        return object;
    }
    // Creates an action under the object and stores the given execution type on it.
    TBrelloquinObject AddAction(const TBrelloquinObject& object, const wxString& name, int type)
    {
        const TBrelloquinObject action = fGame.Create(eActions, object, XN_ObjectActions, name);
        action.SetInt(XN_ActionExecutionType, type, false);
        return action;
    }
    // The data object gets the scene link and the position before the character is built from it.
    // Characters are held by unique_ptr, so the reference returned stays valid when fOwned grows;
    // fCharacters gets the same pointer in creation order.
    TSceneCharacter& MakeCharacter(const wxString& name, const TBrelloquinObject& scene, const wxPoint& position)
    {
        const TBrelloquinObject data = fGame.Create(eCharacters, Game(), XN_GameCharacterLinks, name);
        data.SetLink(XN_CharacterScene, scene, false);
        data.SetPoint(XN_CharacterPosition, position, false);
        fOwned.push_back(std::make_unique<TSceneCharacter>(data));
        fOwned.back()->PlaceAt(position);
        fCharacters.push_back(fOwned.back().get());
        return *fOwned.back();
    }
    // The current and scroll characters are the same one, and the game data is linked to match,
    // with centring on that character switched on.
    void MakeCurrent(TSceneCharacter& character)
    {
        fCurrent = &character;
        fScrollCharacter = &character;
        Game().SetLink(XN_GameScrollCharacter, character, false);
        Game().SetBool(XN_GameScrollCenterCharacter, true, false);
    }

    TKindTestGame fGame;
    TCommandState fState;
    TFakeActionService fActions;
    TFakeAnimationService fAnimations;
    TRecordingSoundSystem fSound;
    // fOwned owns the characters; fCharacters and the two pointers below only refer to them.
    std::vector<std::unique_ptr<TSceneCharacter>> fOwned;
    std::vector<TRuntimeCharacterBase*> fCharacters;
    TRuntimeCharacterBase* fCurrent = nullptr;
    TRuntimeCharacterBase* fScrollCharacter = nullptr;
    int fDroppedMouseEvents = 0;
    int fCommandResets = 0;
    // The cursor selections: (id, by cursor id).
    std::vector<std::pair<int, bool>> fCursors;
    bool fMouseAtEdge = false;
    // The scroll speed GetScrollSpeed reports until a test changes it.
    float fScrollSpeed = 0.3f;
    std::unique_ptr<TSceneRuntime> fScene;
};

} // namespace scenetest
