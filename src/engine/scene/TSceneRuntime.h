// TSceneRuntime: the scene the player sees and the view it is scrolled through: the background
// with its brightness and light map, one display object per scene object, the characters in the
// scene, the draw order of both, the scene's particle effect and music, and the snoop fade that
// highlights the objects' hotspot animations. Entering a scene captures the old picture for a
// transition, tears the old objects down (except those kept), builds the new ones, places the
// characters, pauses or resumes the game around menu scenes, restores the scroll position,
// starts the music and plays the transition.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "data/model/TFieldListener.h"
#include "data/files/TPerfTimer.h"
#include "engine/scene/TKeptObjects.h"
#include "engine/scene/TSceneLightMap.h"
#include "engine/scene/TSceneScrolling.h"
#include "engine/scene/TSnoopFade.h"
#include "render/gl/TGameParticleSystem.h"
#include "render/picture/TScrollView.h"
#include "render/gl/TTextureSprite.h"

#include <vector>

class TAnimationInstanceBase;
class TDisplayObject;
class TParticleSystem;
class TRuntimeCharacterBase;
class TRuntimeFontList;
class TSaveGameSlot;
class TSavegameArea;
class TSceneEngine;

class TSceneRuntime : public TScrollView
{
public:
    // Fade effects of GameFadeEffect.
    enum
    {
        eFadeNo = 0,
        eFadeIn = 1,
        eFadeOut = 2,
        eFadeInAndOut = 3,
        eFadeToNew = 4,
        eShiftLeft = 5,
        eShiftRight = 6,
        eTunnelEffect = 7,
    };
    // Snoop fade states.
    using enum TSnoopFade::EState;
    // A particle step, and the most steps one frame catches up.
    static constexpr int kParticleStepMs = 25;
    static constexpr int kMaxParticleSteps = 40;

    // Starts as if a menu were shown, so the first game scene resumes the (unpaused) game once.
    explicit TSceneRuntime(TSceneEngine& engine);
    virtual ~TSceneRuntime();
    TSceneRuntime(const TSceneRuntime&) = delete;
    TSceneRuntime& operator=(const TSceneRuntime&) = delete;

    // The scene shown (an empty handle before the first entry).
    const TBrelloquinObject& GetSceneObject() const { return fScene; }
    // Makes the scene the one shown without entering it (a new game before its first entry).
    void SetSceneObject(const TBrelloquinObject& scene);
    TSceneScrolling& GetScrolling() { return fScrolling; }

    void Draw() override;
    virtual void EnterScene(const TBrelloquinObject& scene, bool fade);
    virtual void EnterSceneWithCharacter(const TBrelloquinObject& character, const TBrelloquinObject& scene, bool fade,
                                         const wxPoint& point, int direction);
    // The scene the object lies in; an empty handle when its parent is not a scene (an inventory
    // item belongs to the game object).
    static TBrelloquinObject GetObjectScene(const TBrelloquinObject& object);
    // direction -1 turns the character away from the object; an object without a scene does nothing.
    virtual void EnterSceneAtObject(const TBrelloquinObject& character, const TBrelloquinObject& object, bool fade,
                                    int direction);

    void UpdateDrawList();
    // The object under the window point, tried front to back; null when none or the view is hidden.
    TDisplayObject* FindObjectAt(const wxPoint& point);
    // The first draw-list entry showing the object.
    TDisplayObject* FindDisplayObject(const TBrelloquinObject& object) const;
    const std::vector<TRuntimeCharacterBase*>& GetSceneCharacters() const { return fCharacters; }
    const std::vector<TDisplayObject*>& GetDrawList() const { return fDrawList; }
    const std::vector<TDisplayObject*>& GetSceneObjects() const { return fSceneObjects; }
    bool IsMenuActive() const { return fMenuActive; }
    void SetMenuScrollPosition(const wxPoint& point) { fMenuScrollPosition = point; }
    // The last game scene and its scroll position (at menu entry while a menu is shown).
    void GetSavePosition(TBrelloquinObject& scene, wxPoint& point) const;
    // Moves a character without changing the scene shown.
    void PlaceCharacterAtObject(const TBrelloquinObject& character, const TBrelloquinObject& object, int direction);
    void PlaceCharacter(const TBrelloquinObject& character, const TBrelloquinObject& scene, const wxPoint& point);
    // which 0: objects and characters, 1: objects, 2: characters survive count scene changes.
    void SetSceneCountdown(int which, int count);
    // After a savegame was restored.
    void ResetKeptObjects();
    void SetSnoopMode(bool on, int milliseconds);
    void UpdateSnoopFade();
    float GetSnoopAlpha() const { return fSnoop.GetAlpha(); }
    int GetSnoopState() const { return fSnoop.GetState(); }
    void NotifyAnimationRemoved(TAnimationInstanceBase* instance);
    // Colour 0xFFBBGGRR of the light at a scene point, scaled by the brightness.
    int GetLightColour(const wxPoint& point) const;
    float GetBrightness() const { return fBrightness; }

    // Fills the character vector anew from the engine's characters in the scene.
    void RefreshCharacters();

    // The tint of a brightness: -1 (none) at full brightness.
    static int BrightnessTint(float brightness) { return TSceneLightMap::BrightnessTint(brightness); }

    // Steps the particle effect by the time gone in whole 25 ms steps, keeping the remainder.
    static void StepParticles(TParticleSystem& particles, TPerfTimer& timer);
    // The particle camera follows the scroll position.
    void PlaceParticleCamera(TParticleSystem& particles) const;

    // Savegame slots of a menu scene (TSceneRuntimeSaveSlots.cpp): one slot per savegame file,
    // shown page by page in the scene's savegame areas.
    // The fonts the slots' titles are drawn with (not owned; null: no titles).
    void SetFontList(TRuntimeFontList* fontList) { fFontList = fontList; }
    // The area under the window point selects the slot it shows (or would show on its page).
    void SelectSlotAt(const wxPoint& point);
    // The selected slot, or null; with create a selection past the last slot makes a new slot
    // numbered one above the last (none above the highest savegame number).
    TSaveGameSlot* GetSelectedSlot(bool create);
    // One page up or down by the scene's scroll step; a page past the slots is refused.
    void ScrollSavegames(bool up);
    // Lists the savegames again and shows the last page.
    void RefreshSaveSlots();
    const std::vector<TSaveGameSlot*>& GetSaveSlots() const { return fSaveSlots; }
    const std::vector<TSavegameArea*>& GetSaveAreas() const { return fSaveAreas; }
    int GetFirstShownSlot() const { return fFirstShownSlot; }
    int GetSelectedSlotIndex() const { return fSelectedSlot; }

private:
    class TListener : public TFieldListener
    {
    public:
        explicit TListener(TSceneRuntime& owner)
            : fOwner(owner)
        {
        }
        void OnFieldChanged(int eventKind, int fieldId, const TBrelloquinObject* extra) override;

    private:
        TSceneRuntime& fOwner;
    };

    void OnFieldChanged(int fieldId);
    // Moves the listener to the new scene; with fade, draws the old scene's last frame for the
    // transition to start from.
    void BeginEntry(const TBrelloquinObject& scene, bool fade);
    void SwitchScene(const TBrelloquinObject& scene);
    void PutCharacterInScene(const TBrelloquinObject& character, wxPoint point, int direction,
                             const TBrelloquinObject& scene);
    void DrawOutgoingFrame();
    void ShowScene(bool fade);
    void SetupScene();
    // Leaving a menu resumes what it paused and shows the dialog it hid again.
    void ResumeAfterMenu(const TBrelloquinObject& game);
    // Entering a menu from a game scene pauses actions, animations and texts and hides the dialog.
    void PauseForMenu(const TBrelloquinObject& game);
    void SelectCursor(const TBrelloquinObject& game);
    void BuildSceneObjects();
    void ClearSceneObjects();
    // The scene's light map, stretched over its background.
    void LoadLightMap();
    void PlaySceneMusic(int volume, int pan);
    TRuntimeCharacterBase* FindCharacter(const TBrelloquinObject& character) const;

    TSceneEngine& fEngine;
    TBrelloquinObject fScene;
    TListener fListener;
    TSceneScrolling fScrolling;
    float fBrightness = 1.0f;
    TTextureSprite fBackground;
    TSceneLightMap fLightMap;
    wxPoint fMenuScrollPosition{-1, -1};
    bool fParticlesOn = false;
    TGameParticleSystem fParticles;
    TPerfTimer fParticleTimer;
    bool fMenuActive = true;
    TBrelloquinObject fLastGameScene;
    wxPoint fEntryScrollPosition{0, 0};
    std::vector<TDisplayObject*> fSceneObjects;
    std::vector<TRuntimeCharacterBase*> fCharacters;
    std::vector<TDisplayObject*> fDrawList;
    TKeptObjects fKeptObjects;
    TSnoopFade fSnoop;

    // Savegame slots of a menu scene.
    // The areas of a menu scene and its slots (after the scene's objects are built).
    void BuildSaveAreas();
    void ClearSaveSlots();
    // Activates the slots from the first shown one on, deactivates those before it.
    void LayoutSaveSlots();
    void DrawSaveSlots();
    TSaveGameSlot* MakeSaveSlot(int number);

    TRuntimeFontList* fFontList = nullptr;
    std::vector<TSaveGameSlot*> fSaveSlots;
    std::vector<TSavegameArea*> fSaveAreas;
    wxPoint fSlotSize{0, 0};
    int fSelectedSlot = -1;
    int fFirstShownSlot = 0;
    TBrelloquinObject fSavegameFont;
};
