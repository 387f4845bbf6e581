// TSceneRuntime: scene entry, the scene's objects and characters, drawing and hit tests, and the
// scene's field listener. The light map, the snoop fade and the kept objects are classes of their own.
#include "engine/scene/TSceneRuntime.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TMessage.h"
#include "data/model/TMessageReceiver.h"
#include "data/model/TObjectList.h"
#include "engine/interface/TTextLine.h"
#include "engine/interface/TInterfaceHost.h"
#include "engine/scene/PauseStopwatch.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TAnimationService.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/THitFilter.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/scene/TSceneObject.h"
#include "render/particles/TParticleSystem.h"
#include "render/gl/TRenderer.h"
#include "render/sound/TSoundSystem.h"

#include <algorithm>

namespace {

// This is the "no point" value. A character entered with it goes to the first object of the scene,
// and fMenuScrollPosition holding it means there is no saved scroll to restore.
const wxPoint kNoPoint(-1, -1);

// The interfaces over a frame drawn for a transition; a sliding transition draws them over each of
// its frames instead, so its pictures leave them out.
void DrawTransitionInterfaces(TSceneEngine& engine, int effect)
{
    // Sliding transitions skip this. Every other effect asks the redraw receiver once to paint the
    // interfaces over the frame.
    if (effect == TSceneRuntime::eShiftLeft || effect == TSceneRuntime::eShiftRight)
        return;
    if (TMessageReceiver* receiver = engine.GetRedrawReceiver()) {
        TMessage request, reply;
        request.code = kMessageDrawInterfaces;
        receiver->HandleMessage(request, reply);
    }
}

// The sound fade that goes with a scene's transition effect.
int SoundFadeKind(bool fade, int effect)
{
    // No fade, or the no-fade effect, gives kind 0. The tunnel effect gives 3, both shifts give 4,
    // and every other effect passes its own value through as the kind.
    if (!fade || effect == TSceneRuntime::eFadeNo)
        return 0;
    if (effect == TSceneRuntime::eTunnelEffect)
        return 3;
    if (effect == TSceneRuntime::eShiftLeft || effect == TSceneRuntime::eShiftRight)
        return 4;
    return effect;
}

void ReleaseGrab(TTexture*& texture)
{
    if (texture)
        if (TRenderer* renderer = TRenderer::GetRenderer())
            renderer->ReleaseTexture(texture);
    // The pointer is left null whether or not a renderer released the texture.
    texture = nullptr;
}

} // namespace

void TSceneRuntime::TListener::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    fOwner.OnFieldChanged(fieldId);
}

// Nothing is observed until a scene is entered.
TSceneRuntime::TSceneRuntime(TSceneEngine& engine)
    : fEngine(engine)
    , fListener(*this)
    , fScrolling(engine, *this)
{
}

TSceneRuntime::~TSceneRuntime()
{
    // The scene stops being observed before the objects go. The kept set is cleared after
    // ClearSceneObjects, because that call leaves kept objects alive.
    if (!fScene.IsEmpty())
        fScene.RemoveObserver(&fListener);
    ClearSceneObjects();
    fKeptObjects.Clear();
}

void TSceneRuntime::SetSceneObject(const TBrelloquinObject& scene)
{
    // The scene is set without the work of entering it. Only the observer moves: no switch, no
    // build and no frame.
    BeginEntry(scene, false);
    fScene = scene;
}

void TSceneRuntime::BeginEntry(const TBrelloquinObject& scene, bool fade)
{
    // Observation moves to the new scene. fScene changes only later in SwitchScene, so
    // DrawOutgoingFrame still draws the old scene.
    if (!fScene.IsEmpty())
        fScene.RemoveObserver(&fListener);
    scene.AddObserver(&fListener, TFieldListener::kFieldChanged);
    if (fade)
        DrawOutgoingFrame();
}

void TSceneRuntime::SwitchScene(const TBrelloquinObject& scene)
{
    // The animations of the scene being left are purged before fScene changes. The game's
    // current-scene link is written without notification.
    if (TAnimationService* animations = TAnimationService::Get())
        animations->PurgeSceneAnimations();
    fScene = scene;
    fEngine.GameObject().SetLink(XN_GameCurrentScene, scene, false);
}

void TSceneRuntime::EnterScene(const TBrelloquinObject& scene, bool fade)
{
    // An empty scene leaves everything as it was, including the observer.
    if (scene.IsEmpty())
        return;
    // The order matters: observe and draw the outgoing frame, switch, build and show the scene
    // with its transition, and only then bring the scroll character into view.
    BeginEntry(scene, fade);
    SwitchScene(scene);
    ShowScene(fade);
    fScrolling.KeepCharacterInView(fEngine.GameObject().GetLink(XN_GameScrollCharacter));
}

void TSceneRuntime::EnterSceneWithCharacter(const TBrelloquinObject& character, const TBrelloquinObject& scene,
                                            bool fade, const wxPoint& point, int direction)
{
    if (scene.IsEmpty())
        return;
    BeginEntry(scene, fade);
    SwitchScene(scene);
    // The character is placed after the switch and before ShowScene, so it is in place when the
    // scene is built and first drawn.
    PutCharacterInScene(character, point, direction, scene);
    ShowScene(fade);
}

TBrelloquinObject TSceneRuntime::GetObjectScene(const TBrelloquinObject& object)
{
    TBrelloquinObject scene;
    object.GetParent(scene);
    // The object's parent must be a row of the scenes table. An object held anywhere else gives an
    // empty scene, and callers treat that as "not in a scene".
    if (scene.IsEmpty() || scene.GetId().fTableId != eScenes)
        return TBrelloquinObject();
    return scene;
}

void TSceneRuntime::EnterSceneAtObject(const TBrelloquinObject& character, const TBrelloquinObject& object, bool fade,
                                       int direction)
{
    const TBrelloquinObject scene = GetObjectScene(object);
    if (scene.IsEmpty())
        return;
    BeginEntry(scene, fade);
    const wxPoint point = object.GetPoint(XN_ObjectPosition);
    // With no direction given, the character takes the opposite of the object's direction.
    if (direction == -1)
        direction = TRuntimeCharacterBase::OppositeDirection(object.GetInt(XN_ObjectDirection));
    SwitchScene(scene);
    PutCharacterInScene(character, point, direction, scene);
    ShowScene(fade);
}

TRuntimeCharacterBase* TSceneRuntime::FindCharacter(const TBrelloquinObject& character) const
{
    // The match is by data object, and null entries in the engine's list are skipped. A character
    // the engine does not run gives null.
    for (TRuntimeCharacterBase* runtime : fEngine.GetCharacters())
        if (runtime && *runtime == character)
            return runtime;
    return nullptr;
}

void TSceneRuntime::PutCharacterInScene(const TBrelloquinObject& character, wxPoint point, int direction,
                                        const TBrelloquinObject& scene)
{
    // kNoPoint is replaced by the position of the first object in fScene's sorted object list.
    // With no objects, or an empty first one, the point stays (-1, -1).
    if (point == kNoPoint && !fScene.IsEmpty()) {
        TObjectList objects;
        fScene.GetSortedLinks(XN_SceneObjects, objects);
        if (!objects.Empty() && !objects.Front()->IsEmpty())
            point = objects.Front()->GetPoint(XN_ObjectPosition);
    }
    // A character with no runtime counterpart is not moved.
    if (TRuntimeCharacterBase* runtime = FindCharacter(character))
        runtime->SetScene(scene, point, direction);
}

void TSceneRuntime::DrawOutgoingFrame()
{
    const int effect = fEngine.GameObject().GetInt(XN_GameFadeEffect);
    // No fade and fade-in need no outgoing picture. For the other effects the old scene is drawn
    // once more, with its interfaces and texts, for ShowScene to grab.
    if (effect == eFadeNo || effect == eFadeIn)
        return;
    // The draw list is rebuilt first, so characters that moved since the last frame are drawn in
    // order.
    UpdateDrawList();
    if (TRenderer* renderer = TRenderer::GetRenderer())
        renderer->Clear();
    Draw();
    DrawTransitionInterfaces(fEngine, effect);
    fEngine.DrawTexts();
}

void TSceneRuntime::ShowScene(bool fade)
{
    const TBrelloquinObject game = fEngine.GameObject();
    const int effect = game.GetInt(XN_GameFadeEffect);
    const int delay = game.GetInt(XN_GameFadeDelay);
    TRenderer* renderer = TRenderer::GetRenderer();

    TTexture* from = nullptr;
    // This starts true so that effects needing no outgoing picture do not block the transition.
    // The grab condition matches DrawOutgoingFrame.
    bool fromGrabbed = true;
    if (fade && effect != eFadeNo && effect != eFadeIn)
        fromGrabbed = renderer && renderer->GrabScreenToTexture(from);

    // Setup comes before the objects are built, so the background, light map, scroll area and menu
    // state are in place first.
    SetupScene();
    BuildSceneObjects();

    const TBrelloquinObject& particles = fScene.GetLink(XN_SceneParticleSystem);
    // A scene-wide particle effect is loaded and its timer restarted, so the first step counts
    // from entry. Without one, the old effect is cleared.
    if (!particles.IsEmpty()) {
        fParticlesOn = true;
        fParticles.LoadFromObject(particles);
        fParticleTimer.Restart();
    } else {
        fParticlesOn = false;
        fParticles.Clear();
    }

    // Animations are updated before the first frame of the new scene is drawn.
    if (TAnimationService* animations = TAnimationService::Get())
        animations->UpdateAnimations();

    if (renderer)
        renderer->Clear();
    Draw();
    DrawTransitionInterfaces(fEngine, effect);

    TSoundSystem* sound = fEngine.GetSoundSystem();
    if (sound) {
        // Any running fade is finished first. The scene then keeps the current music, plays its
        // own, or stops the music. Last, a new fade starts whose kind follows the transition (0
        // without a fade).
        sound->FinishFade();
        if (fScene.GetBool(XN_SceneContinueMusic))
            sound->KeepMusic();
        else if (!fScene.GetPath(XN_SceneBackgroundMusic).GetFullPath().empty())
            PlaySceneMusic(fScene.GetInt(XN_SceneMusicVolume), fScene.GetInt(XN_SceneMusicBalance));
        else
            sound->StopMusic();
        sound->StartFade(SoundFadeKind(fade, effect), delay, true);
    }

    if (fade && effect != eFadeNo) {
        TTexture* to = nullptr;
        bool toGrabbed = true;
        // Every effect except fade-out also needs the incoming picture. If either grab failed or
        // there is no renderer, both grabbed textures are released and the scene simply appears.
        if (effect != eFadeOut)
            toGrabbed = renderer && renderer->GrabScreenToTexture(to);
        if (fromGrabbed && toGrabbed && renderer) {
            renderer->PlayTransition(effect, delay, from, to, sound, fEngine.GetRedrawReceiver());
        } else {
            ReleaseGrab(from);
            ReleaseGrab(to);
        }
    }
    // The engine drops the next mouse event after every entry, faded or not.
    fEngine.DropNextMouseEvent();
}

void TSceneRuntime::PlaySceneMusic(int volume, int pan)
{
    if (TSoundSystem* sound = fEngine.GetSoundSystem())
        sound->PlayByCategory(fScene.GetPath(XN_SceneBackgroundMusic).GetFullPath(), volume, pan, true, kSoundMusic);
}

namespace {

// Brightness in percent, kept within 0..100 in the scene (written back without notification).
float ReadBrightness(const TBrelloquinObject& scene)
{
    // Example: a stored 150 is written back as 100 and read as 1.0, and -5 becomes 0.
    const int value = scene.GetInt(XN_SceneBrightness);
    const int clamped = std::clamp(value, 0, 100);
    if (clamped != value)
        scene.SetInt(XN_SceneBrightness, clamped, false);
    return static_cast<float>(clamped) / 100.0f;
}

} // namespace

void TSceneRuntime::SetupScene()
{
    // While a menu is up, the entry scroll keeps the game scene's position, so entering further
    // menu scenes does not overwrite it.
    if (!fMenuActive)
        fEntryScrollPosition = GetScrollPosition();

    // The background comes before the light map and the scroll area, because both are sized to its
    // cut width and height.
    fBackground.ReleaseTexture();
    fBackground.Assign(fScene.GetSprite(XN_SceneSprite));
    fBackground.EnsureLoaded(false);
    LoadLightMap();
    fBrightness = ReadBrightness(fScene);

    const wxSize window = fEngine.GetGameWindowSize();
    SetViewSize(window.x, window.y);
    SetScrollArea(fScene.GetRect(XN_SceneScrollableArea), fBackground.GetCutWidth(), fBackground.GetCutHeight());
    SetScrollOnEdges(fScene.GetBool(XN_SceneScrollOnEdges));

    const TBrelloquinObject game = fEngine.GameObject();
    // A game scene ends an active menu and becomes the last game scene. A menu scene entered from
    // the game pauses it. Going from one menu scene to another changes neither.
    if (!fScene.GetBool(XN_SceneIsMenu)) {
        if (fMenuActive)
            ResumeAfterMenu(game);
        fLastGameScene = fScene;
    } else if (!fMenuActive) {
        PauseForMenu(game);
    }

    // A position saved by PauseForMenu is applied once and then cleared; otherwise the view
    // centres on the character.
    if (fMenuScrollPosition == kNoPoint) {
        fScrolling.CenterOnCharacter();
    } else {
        SetScrollX(static_cast<float>(fMenuScrollPosition.x));
        SetScrollY(static_cast<float>(fMenuScrollPosition.y));
        fMenuScrollPosition = kNoPoint;
    }

    // The cursor is selected last, because SelectCursor reads the fMenuActive state set above.
    TTextLine::RestartTalkAnimations(fScene);
    if (TInterfaceHost* interfaces = TInterfaceHost::Get())
        interfaces->LayoutInterfaces(false, nullptr);
    SelectCursor(game);
}

void TSceneRuntime::ResumeAfterMenu(const TBrelloquinObject& game)
{
    // This undoes PauseForMenu step by step: actions, animations, text lines and character timers
    // resume, then the grabbed screen image is dropped.
    if (TActionService* actions = TActionService::Get())
        actions->ResumeAllActions();
    if (TAnimationService* animations = TAnimationService::Get())
        animations->ResumeAllAnimations();
    TTextLine::ResumeAll();
    for (TRuntimeCharacterBase* character : fEngine.GetCharacters())
        character->ResumeTimers();
    if (TRenderer* renderer = TRenderer::GetRenderer())
        renderer->ClearScreenImage();
    // The dialog the menu hid comes back.
    const TBrelloquinObject hidden(game.GetLink(XN_GameHiddenDialog));
    if (!hidden.IsEmpty()) {
        fEngine.ShowDialog(hidden);
        // The link is cleared with notification once the dialog is shown again.
        game.ClearLink(XN_GameHiddenDialog, true);
    }
    fMenuActive = false;
}

void TSceneRuntime::PauseForMenu(const TBrelloquinObject& game)
{
    // The pause stopwatch restarts when the menu opens.
    PauseStopwatch().Restart();
    if (TActionService* actions = TActionService::Get())
        actions->PauseAllActions();
    if (TAnimationService* animations = TAnimationService::Get())
        animations->PauseAllAnimations();
    TTextLine::PauseAll();
    if (TRenderer* renderer = TRenderer::GetRenderer())
        renderer->GrabScreenToImage();
    // A menu hides the dialog shown and keeps it for the way back.
    TBrelloquinObject dialog;
    // The hidden-dialog link holds the current dialog or is cleared, so a later resume cannot
    // bring back an older one.
    fEngine.GetDialog(dialog);
    if (dialog.IsEmpty()) {
        game.ClearLink(XN_GameHiddenDialog, true);
    } else {
        game.SetLink(XN_GameHiddenDialog, dialog, true);
        fEngine.EndDialog();
    }
    // With the game's keep-sprites flag set, each character whose scene countdown has run out gets
    // an animation countdown of 3.
    if (game.GetBool(XN_GameKeepCharacterSpritesDuringMenus))
        for (TRuntimeCharacterBase* character : fCharacters)
            if (character->GetSceneCountdown() <= 0)
                character->SetAnimationCountdown(3);
    // The game scene's entry scroll is saved for SetupScene to apply. The menu flag is set last.
    fMenuScrollPosition = fEntryScrollPosition;
    fMenuActive = true;
}

void TSceneRuntime::SelectCursor(const TBrelloquinObject& game)
{
    // A menu shows its own cursor; a game scene the cursor of the command in use, or the dialog's
    // while one is shown.
    TBrelloquinObject dialog;
    fEngine.GetDialog(dialog);
    // A menu selects the cursor object linked by the scene, by cursor id. A game scene selects the
    // active command's id, but only when no dialog is shown; otherwise the cursor stays as it is.
    if (fMenuActive)
        fEngine.SetCursor(fScene.GetLink(XN_SceneCursor).GetId().fObjectId, true);
    else if (const TBrelloquinObject& command = game.GetLink(XN_GameActiveCommand);
             !command.IsEmpty() && dialog.IsEmpty())
        fEngine.SetCursor(command.GetId().fObjectId, false);
}

void TSceneRuntime::ClearSceneObjects()
{
    // Objects whose scene countdown is still running, and objects in the kept set, are not
    // deleted; the rest are. The lists and save slots are emptied either way.
    for (TDisplayObject* object : fSceneObjects)
        if (object->GetSceneCountdown() <= 0 && !fKeptObjects.Contains(object))
            delete object;
    fSceneObjects.clear();
    fDrawList.clear();
    ClearSaveSlots();
}

void TSceneRuntime::BuildSceneObjects()
{
    TObjectList objects;
    fScene.GetSortedLinks(XN_SceneObjects, objects);
    ClearSceneObjects();

    // The objects are walked from the end of the sorted order. An object held in the kept set for
    // the same data is taken back instead of being created again.
    for (size_t i = objects.Size(); i-- > 0;) {
        const TBrelloquinObject& object = *objects.At(i);
        if (object.IsEmpty())
            continue;
        if (TDisplayObject* kept = fKeptObjects.Take(object))
            fSceneObjects.push_back(kept);
        else
            fSceneObjects.push_back(new TSceneObject(object, this));
    }

    // Each object's own animations restart, reused objects included.
    if (TAnimationService* animations = TAnimationService::Get())
        for (TDisplayObject* object : fSceneObjects)
            animations->RestartOwnerAnimations(*object);

    BuildSaveAreas();

    // The kept set counts down once per build, after the reused objects have been taken.
    fKeptObjects.CountDown();

    // Characters come first because the draw list merges fCharacters with the objects. The command
    // is reset last.
    RefreshCharacters();
    UpdateDrawList();
    fEngine.ResetCommand();
}

void TSceneRuntime::RefreshCharacters()
{
    // The old list is kept to tell newcomers from characters already in the scene.
    const std::vector<TRuntimeCharacterBase*> previous = std::move(fCharacters);
    fCharacters.clear();
    const bool keepDuringMenus = fEngine.GameObject().GetBool(XN_GameKeepCharacterSpritesDuringMenus);
    const bool isMenu = fScene.GetBool(XN_SceneIsMenu);
    for (TRuntimeCharacterBase* character : fEngine.GetCharacters()) {
        const bool wasHere = std::find(previous.begin(), previous.end(), character) != previous.end();
        // For characters in this scene, the walking sound and random delay restart. A newcomer
        // with no scene countdown also preloads its outfits and updates its standing animation.
        // The animation countdown is cleared for all of them.
        if (character->GetLink(XN_CharacterScene) == fScene) {
            character->StartWalkingSound();
            character->NewRandomDelay();
            if (!wasHere && character->GetSceneCountdown() <= 0) {
                character->PreloadOutfitAnimations();
                character->UpdateStandingAnimation();
            }
            character->SetAnimationCountdown(0);
            fCharacters.push_back(character);
            continue;
        }
        if (character->IsWalkingSoundPlaying())
            character->StopWalkingSound();
        // For other characters: with no countdown, they are released only if they just left. With
        // a countdown, it drops by one, and they are released when it reaches 0, or at once in a
        // game scene under the keep flag. For example, a countdown of 2 becomes 1 and then 0 over
        // two builds.
        bool release = false;
        if (character->GetSceneCountdown() > 0) {
            character->DecrementSceneCountdown();
            release = character->GetSceneCountdown() <= 0 || (!isMenu && keepDuringMenus);
        } else {
            release = wasHere;
        }
        if (release) {
            character->ReleaseGraphics();
            character->UnloadOutfitAnimations();
        }
    }
    // Standing animations are shown once the whole list is built.
    for (TRuntimeCharacterBase* character : fCharacters)
        character->ShowStandingAnimation();
}

void TSceneRuntime::UpdateDrawList()
{
    // Characters and objects with moving animations are stable-sorted by draw order. Static
    // objects keep scene order, and sorted entries are merged in before each static object whose
    // order is not lower. For example, with static objects at 10 and 30 and characters at 10 and
    // 20, the order is char 10, object 10, char 20, object 30.
    std::vector<TDisplayObject*> sorted(fCharacters.begin(), fCharacters.end());
    for (TDisplayObject* object : fSceneObjects)
        if (object->HasMovingAnimation())
            sorted.push_back(object);
    std::stable_sort(sorted.begin(), sorted.end(), TDisplayObject::CompareDrawOrder);

    fDrawList.clear();
    size_t next = 0;
    for (TDisplayObject* object : fSceneObjects) {
        if (object->HasMovingAnimation())
            continue;
        // On equal keys the character goes first, behind the object.
        while (next < sorted.size() && sorted[next]->GetDrawOrder() <= object->GetDrawOrder())
            fDrawList.push_back(sorted[next++]);
        fDrawList.push_back(object);
    }
    // Entries with orders above every static object go last, drawn on top.
    fDrawList.insert(fDrawList.end(), sorted.begin() + static_cast<std::ptrdiff_t>(next), sorted.end());
}

void TSceneRuntime::StepParticles(TParticleSystem& particles, TPerfTimer& timer)
{
    int elapsed = timer.GetElapsed();
    // Particles advance in fixed steps of kParticleStepMs. Under one step nothing happens and the
    // timer keeps running. With 2.5 steps elapsed, two updates run and half a step carries over.
    if (elapsed < kParticleStepMs)
        return;
    // A long blocking pause (a movie) would otherwise cost thousands of steps in one frame.
    int steps = 0;
    do {
        particles.Update();
        elapsed -= kParticleStepMs;
        ++steps;
    } while (elapsed > kParticleStepMs && steps < kMaxParticleSteps);
    // When the step cap is hit, the remainder is cut below one step, so the rest of a long gap is
    // dropped.
    if (steps == kMaxParticleSteps)
        elapsed = std::min(elapsed, kParticleStepMs - 1);
    // The timer is restarted and then shifted back by the remainder, so leftover time counts
    // toward the next step.
    timer.Restart();
    timer.ShiftStart(-elapsed);
}

void TSceneRuntime::PlaceParticleCamera(TParticleSystem& particles) const
{
    const int height = fEngine.GetGameWindowSize().y;
    // A window height of 0 or less leaves the camera as it is.
    if (height <= 0)
        return;
    TVector3 camera = particles.GetCameraPosition();
    // Scroll pixels become camera units through the camera depth and zoom, with y flipped. For
    // example, z -10, zoom 1 and height 600 give k 1/30, so a scroll x of 300 puts the camera at x
    // 10.
    const float k = -2.0f * camera.z * particles.GetCameraZoom() / static_cast<float>(height);
    const TScrollPositionF scroll = GetScrollPositionF();
    camera.x = static_cast<float>(scroll.x) * k;
    camera.y = static_cast<float>(scroll.y) * -k;
    particles.SetCameraPosition(camera);
}

void TSceneRuntime::Draw()
{
    // An invisible runtime draws nothing and hits nothing.
    if (!IsVisible())
        return;
    MakeCurrent();
    // Drawing goes in this order: the background with the brightness tint, the draw list back to
    // front, the save slots, then the scene particles on top.
    fBackground.Draw(1.0f, TSceneLightMap::BrightnessTint(fBrightness));
    for (TDisplayObject* object : fDrawList)
        object->Draw();
    DrawSaveSlots();
    if (fParticlesOn) {
        StepParticles(fParticles, fParticleTimer);
        PlaceParticleCamera(fParticles);
        if (TRenderer* renderer = TRenderer::GetRenderer())
            renderer->DrawParticleSystem(fParticles);
    }
}

TDisplayObject* TSceneRuntime::FindObjectAt(const wxPoint& point)
{
    if (!IsVisible())
        return nullptr;
    // Without a command state the filter stays default. The view point becomes a scene point and
    // is tested front to back, so the topmost hit wins.
    THitFilter filter;
    if (TCommandState* state = fEngine.GetCommandState())
        state->GetHitFilter(filter);
    wxPoint scenePoint;
    ViewToScene(scenePoint, point);
    for (auto it = fDrawList.rbegin(); it != fDrawList.rend(); ++it)
        if ((*it)->HitTestFiltered(scenePoint, filter))
            return *it;
    return nullptr;
}

TDisplayObject* TSceneRuntime::FindDisplayObject(const TBrelloquinObject& object) const
{
    // Only the draw list is searched.
    for (TDisplayObject* display : fDrawList)
        if (*display == object)
            return display;
    return nullptr;
}

void TSceneRuntime::GetSavePosition(TBrelloquinObject& scene, wxPoint& point) const
{
    scene = fLastGameScene;
    // While a menu is up, the save position is the game scene and its entry scroll, not the
    // menu's.
    point = fMenuActive ? fEntryScrollPosition : GetScrollPosition();
}

void TSceneRuntime::PlaceCharacterAtObject(const TBrelloquinObject& character, const TBrelloquinObject& object,
                                           int direction)
{
    const TBrelloquinObject scene = GetObjectScene(object);
    // An object outside any scene only sets the character's position, and its direction unless
    // that is -1.
    if (scene.IsEmpty()) {
        character.SetPoint(XN_CharacterPosition, object.GetPoint(XN_ObjectPosition), true);
        if (direction != -1)
            character.SetInt(XN_CharacterDirection, direction, true);
        return;
    }
    // Otherwise the character changes scene, the characters are refreshed and the command event is
    // reset.
    PutCharacterInScene(character, object.GetPoint(XN_ObjectPosition), direction, scene);
    RefreshCharacters();
    if (TCommandState* state = fEngine.GetCommandState())
        state->ResetEvent();
}

void TSceneRuntime::PlaceCharacter(const TBrelloquinObject& character, const TBrelloquinObject& scene,
                                   const wxPoint& point)
{
    // In the same scene, or with no scene given, only the position field changes.
    if (scene.IsEmpty() || scene == fScene) {
        character.SetPoint(XN_CharacterPosition, point, true);
        return;
    }
    PutCharacterInScene(character, point, -1, scene);
    RefreshCharacters();
    if (TCommandState* state = fEngine.GetCommandState())
        state->ResetEvent();
}

void TSceneRuntime::SetSceneCountdown(int which, int count)
{
    // A which of 0 covers both groups, 1 covers the objects only (also added to the kept set), and
    // 2 covers the characters only. Any other value does nothing.
    if (which == 0 || which == 1)
        for (TDisplayObject* object : fSceneObjects) {
            object->SetSceneCountdown(count);
            fKeptObjects.Keep(object);
        }
    if (which == 0 || which == 2)
        for (TRuntimeCharacterBase* character : fCharacters)
            character->SetAnimationCountdown(count);
}

void TSceneRuntime::ResetKeptObjects()
{
    fKeptObjects.Reset(fSceneObjects);
}

void TSceneRuntime::SetSnoopMode(bool on, int milliseconds)
{
    // Switching off only starts the fade-out. The snoop animations go when UpdateSnoopFade sees it
    // end.
    if (!on) {
        fSnoop.FadeOut(milliseconds);
        return;
    }
    // The objects show their snoop animations only when FadeIn returns true.
    if (fSnoop.FadeIn(milliseconds))
        for (TDisplayObject* object : fDrawList)
            object->ShowSnoopAnimation(true);
}

void TSceneRuntime::UpdateSnoopFade()
{
    // Only when the snoop fade reports it is done does each drawn object drop its snoop entry and
    // the service deactivate the instances.
    if (!fSnoop.Update())
        return;
    for (TDisplayObject* object : fDrawList)
        object->ShowSnoopAnimation(false);
    if (TAnimationService* animations = TAnimationService::Get())
        animations->DeactivateSnoopAnimations();
}

void TSceneRuntime::NotifyAnimationRemoved(TAnimationInstanceBase* instance)
{
    // Only objects in the draw list are told about the removed instance.
    for (TDisplayObject* object : fDrawList)
        object->OnAnimationRemoved(instance, false);
}

void TSceneRuntime::LoadLightMap()
{
    // The light map is scaled to the background's cut size, so the background must be assigned
    // first.
    fLightMap.Load(fScene.GetPath(XN_SceneLightMap), fBackground.GetCutWidth(), fBackground.GetCutHeight());
}

int TSceneRuntime::GetLightColour(const wxPoint& point) const
{
    return fLightMap.GetColour(point, fBrightness);
}

void TSceneRuntime::OnFieldChanged(int fieldId)
{
    TSoundSystem* sound = fEngine.GetSoundSystem();
    switch (fieldId) {
    case XN_SceneScrollableArea:
        // The scroll area is recomputed against the current scene size.
        SetScrollArea(fScene.GetRect(XN_SceneScrollableArea), GetSceneWidth(), GetSceneHeight());
        break;
    case XN_SceneBrightness:
        fBrightness = ReadBrightness(fScene);
        break;
    case XN_SceneCurrentWaySystem: {
        // A new way system goes to the characters in the scene that owns it (its parent). If it
        // has no parent, no character loads it.
        const TBrelloquinObject& waySystem = fScene.GetLink(XN_SceneCurrentWaySystem);
        TBrelloquinObject owner;
        waySystem.GetParent(owner);
        for (TRuntimeCharacterBase* character : fEngine.GetCharacters())
            if (!owner.IsEmpty() && character->GetLink(XN_CharacterScene) == owner)
                character->LoadWaySystem(waySystem);
        break;
    }
    case XN_SceneLightMap:
        LoadLightMap();
        break;
    case XN_SceneBackgroundMusic:
        // A music change finishes any running fade, plays the new music, then starts a fade of
        // kind 4 over 3000 ms.
        if (sound) {
            sound->FinishFade();
            PlaySceneMusic(fScene.GetInt(XN_SceneMusicVolume), fScene.GetInt(XN_SceneMusicBalance));
            sound->StartFade(4, 3000, false);
        }
        break;
    case XN_SceneScrollOnEdges:
        SetScrollOnEdges(fScene.GetBool(XN_SceneScrollOnEdges));
        break;
    case XN_SceneMusicVolume:
    case XN_SceneMusicBalance:
        // A volume or balance change adjusts the music already under the scene's path rather than
        // playing it again.
        if (sound)
            sound->SetVolumeAndPan(fScene.GetPath(XN_SceneBackgroundMusic).GetFullPath(),
                                   fScene.GetInt(XN_SceneMusicVolume), fScene.GetInt(XN_SceneMusicBalance));
        break;
    default:
        break;
    }
}
