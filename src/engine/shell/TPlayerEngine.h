// TPlayerEngine: the engine proper. Creates the game database, brings a game from its file into
// a playable state (opening its containers, reading its game object, then all tables behind the
// loading screen), and is the engine global from construction to destruction. It is also the
// engine as the scene's run-time objects see it: game, command state and current character.
#pragma once

#include "engine/character/TCharacterTextService.h"
#include "engine/interface/TDialogDisplay.h"
#include "engine/character/TCharacterInterfaceService.h"
#include "engine/interface/TInterfaceHost.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/shell/TKeyBinding.h"
#include "engine/shell/TPlayerEngineBase.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <memory>
#include <optional>
#include <vector>

class TSaveGameSlot;
class TSceneRuntime;
class TTextDisplay;
class TXMLReader;

class TPlayerEngine : public TPlayerEngineBase,
                      public TSceneEngine,
                      public TCharacterTextService,
                      public TCharacterInterfaceService,
                      public TInterfaceHost
{
public:
    TPlayerEngine();
    ~TPlayerEngine() override;

    // The engine global; null before start-up and after shutdown.
    static TPlayerEngine* GetEngine();

    // Opens the game's containers, reads its game object and loading settings and derives the hold
    // time; false when the file is missing or cannot be read.
    bool LoadGameFile(const wxString& path, TXMLReader& reader);
    // Reads every table behind the loading screen, then sets the renderer, the language and the
    // cursors up and builds the run-time state of a new game. False, logged, when the tables
    // cannot be read.
    bool InitGame(TXMLReader& reader, const wxString& language);
    // A game without cursors keeps the system pointer: otherwise nothing would show the mouse.
    bool ShowsSystemPointer() const;
    // The absolute path of the game file.
    const wxFileName& GetGameFileName() const { return fGameFileName; }

    TBrelloquinGame* GetGameDatabase() const override { return fGame; }
    TCommandState* GetCommandState() override { return &fCommandState; }
    TRuntimeCharacterBase* GetCurrentCharacter() const override { return fCurrentCharacter; }
    // The display object of a data object in the scene shown, else the runtime character of it, or
    // null (the interfaces' buttons join it when interfaces are built).
    TDisplayObject* FindDisplayObject(const TBrelloquinObject& object) override;
    TSoundSystem* GetSoundSystem() const override { return TPlayerEngineBase::GetSoundSystem(); }
    void SetCursor(int id, bool byCursorId) override;
    void Quit() override { TPlayerEngineBase::Quit(); }
    // A picked item hangs at the cursor.
    void ShowItemAtCursor(const TBrelloquinObject& item) override;
    void ClearItemAtCursor() override;
    bool PlayVideo(const wxFileName& path, bool fullScreen, int kind) override
    {
        return TPlayerEngineBase::PlayVideo(path, fullScreen, kind);
    }

    // The scene shown; the engine's current view once the game is initialised.
    TSceneRuntime* GetScene() override { return fScene.get(); }
    const std::vector<TRuntimeCharacterBase*>& GetCharacters() const override { return fCharacters; }
    TRuntimeCharacterBase* GetScrollCharacter() const override { return fScrollCharacter; }
    wxSize GetGameWindowSize() const override { return wxSize(fWindowSize.x, fWindowSize.y); }
    TMessageReceiver* GetRedrawReceiver() override { return this; }
    void DropNextMouseEvent() override { TPlayerEngineBase::DropNextMouseEvent(); }
    bool IsMouseAtEdge() const override { return TPlayerEngineBase::IsMouseAtEdge(); }
    float GetScrollSpeed() const override { return fScrollSpeed; }

    // Scrolling of the scene view (first in every frame update; on entry; on a skipped cutscene).
    bool UpdateScrolling();
    void KeepCharacterInView(const TBrelloquinObject& character);
    void CenterOnCharacter();
    void ScrollToPoint();

    // Resets the command after a change of character or a cutscene: a fresh event with the
    // game's active command, no saved object, no item at the pointer, no object under it.
    void ResetCommand() override;

    // Input: clicks, the pointer, holds and keys as the main loop delivers them.
    void OnButtonDown(const wxPoint& point, int button) override;
    void OnMouseMove(const wxPoint& point) override;
    void OnClick(const wxPoint& point, int kind) override;
    void OnHold(const wxPoint& point) override;
    void OnKey(uint16_t character, int keyCode, int modifiers) override;
    // The game's right-click handling; true when the normal handling must not follow.
    bool HandleRightClick();
    // Starts the action bound to the key in the normal state (only the first binding of a key counts).
    void RunKeyBinding(uint16_t character, int keyCode, int modifiers);
    // One binding per action of GameActions, once per game start.
    void BuildKeyBindings();
    const std::vector<TKeyBinding>& GetKeyBindings() const { return fKeyBindings; }
    // Handles the last hovered point again after the scene, the character or the interfaces changed.
    void RefreshHover() override;
    wxPoint GetLastHoveredPoint() const { return fLastHoveredPoint; }

    // The frame: the update in its fixed order, and its steps.
    void Update() override;
    void DrawConsole() override;
    void UpdateWalkingSounds();
    void UpdateIdleAnimations();
    void UpdateCharacters();
    // Every character ends its walk at once (a skipped cutscene).
    void FinishAllWalks();

    // Game start: the run-time state of a new game, and its steps.
    void InitRuntime();
    void CreateCharacters();
    void BuildFonts();
    void RunDefinitionScripts();
    // Stops every sound and enters the current scene.
    void RestartScene();
    // Starts GameStartAction and runs every action once, before the first frame.
    void RunStartAction();

    // Characters: the current one and look-ups by data object.
    void SetCurrentCharacter(const TBrelloquinObject& character, bool fade, const TBrelloquinObject& scene);
    // The runtime character of the object; the current character when there is none.
    TRuntimeCharacterBase* GetCharacter(const TBrelloquinObject& character) const;
    TRuntimeCharacterBase* GetCharacterOrCurrent(const TBrelloquinObject& character) const;
    // The runtime character of the object, or null.
    TRuntimeCharacterBase* FindCharacter(const TBrelloquinObject& character) const;

    // Savegames (TPlayerEngineSavegames.cpp). slot -1 is the slot selected in the menu scene, 0 to
    // 99 that bookmark; any other number is refused (logged) before a file is touched.
    // False when nothing was restored; the running game is then unchanged.
    bool LoadSaveGame(int slot);
    // True when the file was written whole (an old file stays as it was otherwise).
    bool WriteSaveGame(int slot);
    bool SaveGameExists(int slot);
    // True when a file was deleted.
    bool DeleteSaveGame(int slot);
    // Reads the slot's file into the game and applies it. A file that cannot be read whole, or
    // whose game goes on in no scene of this game, is refused before anything changes: false.
    bool RestoreSaveGame(TSaveGameSlot* slot);
    // The running state into the game object and the run-time objects, before writing.
    void StoreSaveGameState();
    // The game object as read back into the engine, the scene, actions, animations and characters.
    void ApplySaveGameState();
    // What the engine derives from a field of the game object (scroll speed, language, hold time,
    // character, scene, scrolling, cursor, saved object, command, quake): for a field that changed
    // (the game listener) or, restoring, as a savegame read brings it (the scene entered without
    // fade at its saved scroll position, the view left where it was).
    void DeriveFromGame(int fieldId, bool restoring);
    // A restore: every field the engine follows, derived from the game object as read.
    void DeriveRestoredGame();
    // A load asked for while actions run (an action part): carried out by RunRequestedSaveGameLoad
    // after the frame's action pass, since it replaces the running actions.
    void RequestSaveGameLoad(int slot) { fRequestedLoad = slot; }
    bool HasRequestedSaveGameLoad() const { return fRequestedLoad.has_value(); }
    void RunRequestedSaveGameLoad();
    // Start-up: savegame saveGame (0 to 99) when it can be restored, otherwise (or with a
    // negative number) a new game.
    void StartSavedOrNewGame(int saveGame);

    // Dialogs: the choices of one dialog at a time, in the current character's dialog area.
    // Shows the dialog with the current character's dialog cursor; ignored while one is shown.
    void ShowDialog(const TBrelloquinObject& dialog) override;
    // No dialog any more; the active command's cursor comes back in its inactive look.
    void EndDialog() override;
    // The dialog shown (an empty handle when none).
    void GetDialog(TBrelloquinObject& dialog) const override { dialog = fDialog; }
    TDialogDisplay& GetDialogDisplay() { return fDialog; }
    // Draws the choices with the cursor visible; false when no dialog is shown.
    bool DrawDialog() override;

    // Texts: one current text (the game waits for it) and any number of background texts.
    // speaker: the character who speaks (its font, placed beside it), or null for a text drawn
    // with font at point of the view.
    void ShowText(const TBrelloquinObject& text, TRuntimeCharacterBase* speaker, int alignment,
                  const TBrelloquinObject& font, const wxPoint& point);
    // Refused for a speaker who already speaks.
    void ShowBackgroundText(const TBrelloquinObject& text, TRuntimeCharacterBase* speaker, int alignment,
                            const TBrelloquinObject& font, const wxPoint& point);
    // Removes the first background text and the current text that show the text.
    void StopText(const TBrelloquinObject& text);
    bool IsTextActive(const TBrelloquinObject& text) const;
    void DeleteCurrentText();
    // Every text stops and goes (shutdown).
    void PurgeTexts();
    // The same after a savegame was read: GameCurrentText names the current text of the game read
    // and stays as it is.
    void DropTexts();
    // Ended background texts go; all texts are drawn through the scene view. True when an active
    // current text was drawn.
    bool DrawTexts() override;
    // Once per frame: the texts' segments move on with time and speech.
    void UpdateTexts();
    // The current text moves on when the player may skip it.
    void SkipText();
    TTextDisplay* GetCurrentText() const { return fCurrentText.get(); }
    const std::vector<std::unique_ptr<TTextDisplay>>& GetBackgroundTexts() const { return fBackgroundTexts; }
    // Savegames: every text stores its segment's time shown; texts come back from the
    // ActiveTexts records read (the one of GameCurrentText as the current text).
    void SaveTextTimes();
    void RestoreTexts();

    // The characters' view of the texts.
    bool IsSpeaking(const TBrelloquinObject& character) override;
    bool IsIdle() override;
    void ShowText(const TBrelloquinObject& text, TRuntimeCharacterBase& speaker, int alignment) override;

    // Interfaces: one runtime interface per Interfaces object of the game, the current character's
    // ones active, placed around the scene view and drawn over it.
    void BuildInterfaces();
    void RebuildActiveInterfaces() override;
    // Places the visible active interfaces by their InterfaceDisplacement; the scene view gets the
    // rest of the window (all of it while a menu is active). With placeAtMouse an interface placed
    // relative to the pointer that is which goes to the pointer.
    void LayoutInterfaces(bool placeAtMouse, TInterfaceBase* which) override;
    void LayoutInterfaces() override;
    // Every character's interfaces follow its CharacterInterfaces.
    void UpdateAllCharacterInterfaces();
    // The current character takes the active command of the first of its interfaces that has one.
    void AdoptInterfaceCommand();
    TRuntimeInterface* FindActiveInterface(const TBrelloquinObject& object) const;
    void GetAllInterfaces(std::vector<TRuntimeInterface*>& interfaces) override;
    void GetActiveInterfaces(std::vector<TRuntimeInterface*>& interfaces) const;
    const TBrelloquinObject& GetInterfaceObject(TRuntimeInterface& runtimeInterface) override;
    void DeactivateButtons(TRuntimeInterface& runtimeInterface) override;
    void UpdateItems(TRuntimeInterface& runtimeInterface, const TObjectList& items) override;
    TRuntimeFontList* GetInterfaceFontList() override;
    // The data objects of the interfaces under the pointer at the last move.
    const std::vector<TBrelloquinObject>& GetHoveredInterfaces() const { return fHoveredInterfaces; }

protected:
    void SetScrollCharacter(TRuntimeCharacterBase* character) { fScrollCharacter = character; }

private:
    // The language asked for at start-up (empty: none) is the chosen one: the first language of
    // that name, else the game's first language.
    void SelectLanguage(const wxString& language);
    // The language texts are shown in: the one chosen, at start-up or since by the game writing
    // GameStandardLanguage; else the game object's GameStandardLanguage (the savegame's after a
    // restore); else the first language. Deriving the language sets GameStandardLanguage to it.
    TBrelloquinObject LanguageShown() const;
    void DeleteInterfaces();
    // The button or item display of the object in an active interface, or null.
    TDisplayObject* FindInterfaceButton(const TBrelloquinObject& object) const;
    // The interfaces under the point and the object under the pointer follow it; interfaces left
    // start their leave actions. True when an interface is under the point.
    bool UpdateInterfaceHover(const wxPoint& point);
    // The buttons of the active interfaces that belong to a character stop reacting.
    void DeactivateOwnedInterfaces();

    // The character the player controls; null until one is set.
    TRuntimeCharacterBase* fCurrentCharacter = nullptr;
    // The character the view follows; null until one is set.
    TRuntimeCharacterBase* fScrollCharacter = nullptr;
    // Every runtime character of the game (owned).
    std::vector<TRuntimeCharacterBase*> fCharacters;
    std::unique_ptr<TSceneRuntime> fScene;
    // Where the pointer last hovered; (-1, -1) until the first move after game start.
    wxPoint fLastHoveredPoint{-1, -1};
    std::vector<TKeyBinding> fKeyBindings;
    // Time since the walking sounds were last placed.
    TPerfTimer fWalkingSoundTimer;
    wxFileName fGameFileName;
    // The language chosen (LanguageShown); empty while none was.
    TBrelloquinObject fChosenLanguage;

    // Texts and the dialog choices.
    std::unique_ptr<TTextDisplay> fCurrentText;
    std::vector<std::unique_ptr<TTextDisplay>> fBackgroundTexts;
    TDialogDisplay fDialog{*fFontList};
    // The savegame slot of a load asked for by an action part, until the action pass is over.
    std::optional<int> fRequestedLoad;
    // The interfaces under the pointer at the last move (their data objects).
    std::vector<TBrelloquinObject> fHoveredInterfaces;
};
