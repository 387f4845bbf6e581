// TGame: schema, new-game defaults and after-read resets of the game object.
#include "data/TGame.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/TBrelloquin.h"

#include <random>

namespace {

// Short names for the storage column of kGameFields. In that table, the kGame rows leave both
// savegame columns at -1. The kBoth rows also give a savegame range: FadeDelay, for example, runs
// from game version 17 and savegame version 47, and CommandBehaviour from 21 and 100. The
// kSaveGame rows that have a game-version from of -1 exist only in the savegame range, such as
// BackgroundTexts from savegame version 1 to 99.
constexpr int kGame = TFieldDefinition::eStorageGame;
constexpr int kSaveGame = TFieldDefinition::eStorageSaveGame;
constexpr int kBoth = TFieldDefinition::eStorageBoth;

// Field, type, link table, versions from and to, storage, savegame versions from and to.
constexpr TFieldRow kGameFields[] = {
    {XN_GameId, ftString, -2, 35, -1, kGame, -1, -1},
    {XN_GameSaveGameName, ftString, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameSceneLinks, ftLinkList, eScenes, 1, -1, kGame, -1, -1},
    {XN_GameCharacterLinks, ftLinkList, eCharacters, 1, -1, kGame, -1, -1},
    {XN_GameInterfaces, ftLinkList, eInterfaces, 99, -1, kGame, -1, -1},
    {XN_GameFontLinks, ftLinkList, eFonts, 1, -1, kGame, -1, -1},
    {XN_GameLanguages, ftLinkList, eLanguages, 23, -1, kGame, -1, -1},
    {XN_GameFirstScene, ftLink, -2, 1, -1, kGame, -1, -1},
    {XN_GameItems, ftLinkList, eObjects, 26, -1, kGame, -1, -1},
    {XN_GameLoading, ftLink, -2, 26, -1, kGame, -1, -1},
    {XN_GameDescription, ftString, -2, 1, -1, kGame, -1, -1},
    {XN_GameAbout, ftString, -2, 1, -1, kGame, -1, -1},
    {XN_GameWindowResolution, ftPoint, -2, 1, -1, kGame, -1, -1},
    {XN_GameCursors, ftLinkList, eCursors, 8, -1, kGame, -1, -1},
    {XN_GameIntro, ftPath, -2, 15, -1, kGame, -1, -1},
    {XN_GameCommandBehaviour, ftInt, -2, 21, -1, kBoth, 100, -1},
    {XN_GameFadeDelay, ftInt, -2, 17, -1, kBoth, 47, -1},
    {XN_GameScrollSpeed, ftInt, -2, 22, -1, kBoth, 100, -1},
    {XN_GameFullScreenIntro, ftBool, -2, 22, -1, kGame, -1, -1},
    {XN_GameFirstCharacter, ftLink, -2, 23, -1, kGame, -1, -1},
    {XN_GameRightMouseClick, ftInt, -2, 23, -1, kBoth, 100, -1},
    {XN_GameDraggableItems, ftBool, -2, 23, -1, kBoth, 100, -1},
    {XN_GameStandardLanguage, ftLink, -2, 23, -1, kBoth, 100, -1},
    {XN_GameActions, ftLinkList, eActions, 23, -1, kGame, -1, -1},
    {XN_GameStartAction, ftLink, -2, 34, -1, kGame, -1, -1},
    {XN_GameRightClickAction, ftLink, -2, 24, -1, kGame, -1, -1},
    {XN_GameReserved, ftString, -2, 35, -1, kGame, -1, -1},
    {XN_GameHoldTime, ftInt, -2, 37, -1, kBoth, 100, -1},
    {XN_GameLeftMouseDblClick, ftInt, -2, 37, -1, kBoth, 100, -1},
    {XN_GameLeftDblClickAction, ftLink, -2, 37, -1, kGame, -1, -1},
    {XN_GameLeftMouseHold, ftInt, -2, 37, -1, kBoth, 100, -1},
    {XN_GameLeftHoldAction, ftLink, -2, 37, -1, kGame, -1, -1},
    {XN_GameLeftMouseHolding, ftInt, -2, 39, -1, kBoth, 100, -1},
    {XN_GameLeftHoldingAction, ftLink, -2, 39, -1, kGame, -1, -1},
    {XN_GameParticleContainerLinks, ftLinkList, eParticleContainers, 41, -1, kGame, -1, -1},
    {XN_GameFadeEffect, ftInt, -2, 44, -1, kBoth, 47, -1},
    {XN_GameMinificationFilter, ftInt, -2, 45, -1, kGame, -1, -1},
    {XN_GameMagnificationFilter, ftInt, -2, 45, -1, kGame, -1, -1},
    {XN_GameCurrentCharacter, ftLink, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameCurrentScene, ftLink, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameScrollPosition, ftPoint, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameScrollToPoint, ftPoint, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameScrollTo, ftBool, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameScrollDirectionHorizontal, ftInt, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameScrollDirectionVertical, ftInt, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameWaitForDialogSelection, ftBool, -2, -1, -1, kSaveGame, -1, 99},
    {XN_GameDialog, ftLink, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameCurrentText, ftLink, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameBackgroundTexts, ftLinkList, -2, -1, -1, kSaveGame, 1, 99},
    {XN_GameAutoHideInterfacesInMenu, ftBool, -2, 100, -1, kBoth, 100, -1},
    {XN_GameHideInterfaces, ftBool, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameHideCursor, ftBool, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameDialogAction, ftLink, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameCurrentDialogAction, ftLink, -2, -1, -1, kSaveGame, 99, -1},
    {XN_GameDestinationCommand, ftLink, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameDestinationItem, ftLink, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameDestinationItemPicked, ftBool, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameDestinationEvent, ftInt, -2, -1, -1, kSaveGame, 100, -1},
    {XN_GameSavedObject, ftLink, -2, 1, -1, kSaveGame, -1, -1},
    {XN_GameSceneBrightness, ftInt, -2, -1, -1, kSaveGame, 47, 99},
    {XN_GameObjectSaved, ftBool, -2, -1, -1, kSaveGame, -1, 47},
    {XN_GameScrollCenterCharacter, ftBool, -2, -1, -1, kSaveGame, 50, -1},
    {XN_GameScrollCharacter, ftLink, -2, -1, -1, kSaveGame, 100, -1},
    {XN_GameLeftMouseClick, ftInt, -2, 51, -1, kGame, -1, -1},
    {XN_GameLeftClickAction, ftLink, -2, 51, -1, kGame, -1, -1},
    {XN_GameAlwaysAllowSkipText, ftBool, -2, 52, -1, kBoth, 100, -1},
    {XN_GameExecuteActionsDuringDialog, ftBool, -2, 55, -1, kBoth, 100, -1},
    {XN_GameHiddenDialog, ftLink, -2, -1, -1, kSaveGame, 56, -1},
    {XN_GameAlignCharacterOnImExecution, ftBool, -2, 58, -1, kGame, -1, -1},
    {XN_GameTextOutput, ftInt, -2, -1, -1, kSaveGame, 59, -1},
    {XN_GameComposedFile, ftPath, -2, 99, -1, kGame, -1, -1},
    {XN_GameSceneComposedFiles, ftInt, -2, 99, -1, kGame, -1, -1},
    {XN_GameSceneComposedFile, ftPath, -2, 99, -1, kGame, -1, -1},
    {XN_GameCharacterComposedFiles, ftInt, -2, 100, -1, kGame, -1, -1},
    {XN_GameCharacterComposedFile, ftPath, -2, 100, -1, kGame, -1, -1},
    {XN_GameMovieComposedFiles, ftInt, -2, 100, -1, kGame, -1, -1},
    {XN_GameMovieComposedFile, ftPath, -2, 100, -1, kGame, -1, -1},
    {XN_GameVersion, ftString, -2, 100, -1, kGame, -1, -1},
    {XN_GameActiveCommand, ftLink, -2, -1, -1, kSaveGame, 100, -1},
    {XN_GameDrawActionText, ftInt, -2, 99, -1, kBoth, 116, -1},
    {XN_GameActionTextFont, ftLink, -2, 99, -1, kGame, -1, -1},
    {XN_GameActionTextRect, ftRect, -2, 99, -1, kGame, -1, -1},
    {XN_GameQuake, ftBool, -2, 99, -1, kGame, -1, -1},
    {XN_GameQuakeForce, ftInt, -2, -1, -1, kSaveGame, 99, -1},
    {XN_GameQuakeSpeed, ftInt, -2, -1, -1, kSaveGame, 99, -1},
    {XN_GameSpeakerTextAlignment, ftInt, -2, 99, -1, kBoth, 99, -1},
    {XN_GameTextAlignment, ftInt, -2, 99, -1, kBoth, 99, -1},
    {XN_GameCutsceneAction, ftLink, -2, -1, -1, kSaveGame, 99, -1},
    {XN_GameKeepCharacterSpritesDuringMenus, ftBool, -2, 99, -1, kGame, -1, -1},
    {XN_GameDisableInteractionDuringAnim, ftInt, -2, 99, -1, kGame, -1, -1},
    {XN_GameTextSpeed, ftInt, -2, -1, -1, kSaveGame, 99, -1},
    {XN_GameScriptLinks, ftLinkList, eScripts, 100, -1, kGame, -1, -1},
    {XN_GameInterfaceClasses, ftLinkList, eInterfaceClasses, 114, -1, kGame, -1, -1},
    {XN_GameHorizontalScrollDistance, ftInt, -2, -1, -1, kSaveGame, 119, -1},
    {XN_GameVerticalScrollDistance, ftInt, -2, -1, -1, kSaveGame, 119, -1},
    {XN_GamePictureCacheSize, ftInt, -2, 118, -1, kGame, -1, -1},
    {XN_GameInterfaceComposedFiles, ftInt, -2, 119, -1, kGame, -1, -1},
    {XN_GameInterfaceComposedFile, ftPath, -2, 119, -1, kGame, -1, -1},
    {XN_GameGameComposedFiles, ftInt, -2, 121, -1, kGame, -1, -1},
    {XN_GameGameComposedFile, ftPath, -2, 121, -1, kGame, -1, -1},
};

// SetNewGameDefaults creates one InterfaceClasses object per name, in this order, so a new game
// has exactly these five classes.
constexpr const char* kInterfaceClassNames[] = {"MainInterface", "Inventory", "SecondaryInterface",
                                                "OptionsInterface", "Miscellaneous"};

// A game id in the range of the game's generator, drawn apart from it: making a new game must
// not change the sequence the game data's random choices see.
int DrawGameId()
{
    // std::random_device is used instead of a seeded engine; how random it is depends on the
    // platform's implementation.
    std::random_device device;
    // Both ends are included: ids run from 0 to 32767.
    std::uniform_int_distribution<int> distribution(0, 32767);
    return distribution(device);
}

} // namespace

// A function-local static built on the first call; RegisterFields and every caller work on this
// one object.
TTableClass* TGame::GetTableClass()
{
    static TTableClass tableClass(XN_Game, eGameObjectTable, -1, -1);
    return &tableClass;
}

// The game object's table class gets the new-game defaults as its create hook and the resets below
// as its after-read hook.
void TGame::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    // Only the rows whose version ranges fit versionLow..versionHigh, as RegisterFieldRows judges
    // them, become fields.
    RegisterFieldRows(tableClass, versionLow, versionHigh, kGameFields);
    tableClass.SetOnCreate(&TGame::SetNewGameDefaults);
    tableClass.SetOnAfterRead(&TGame::OnAfterRead);
}

// Runs as the create hook of the game object and builds owned objects through the game's database;
// with no database it returns and leaves every field unset.
void TGame::SetNewGameDefaults(const TBrelloquinObject& game)
{
    TBrelloquin* database = game.GetDatabase();
    if (!database)
        return;
    // A Loading object owned by the game, reached through GameLoading; it is created before any
    // field default is written.
    TBrelloquinObject loading;
    database->CreateObject(loading, eLoadings, game, XN_GameLoading);

    // Plain numeric defaults: fade delay 600, fade effect 3, a 640 by 480 window, scroll speed 300
    // and hold time 600. Both texture filters start at 0.
    game.SetInt(XN_GameFadeDelay, 600, false);
    game.SetInt(XN_GameFadeEffect, 3, false);
    game.SetPoint(XN_GameWindowResolution, wxPoint(640, 480), false);
    game.SetInt(XN_GameScrollSpeed, 300, false);
    game.SetInt(XN_GameHoldTime, 600, false);
    game.SetInt(XN_GameMinificationFilter, 0, false);
    game.SetInt(XN_GameMagnificationFilter, 0, false);

    // The single language created here also becomes the standard language. TLanguage's delete
    // check refuses to remove it while the game lists fewer than two languages.
    TBrelloquinObject language;
    database->CreateObject(language, eLanguages, game, XN_GameLanguages);
    game.SetLink(XN_GameStandardLanguage, language, false);

    // Command behaviour starts at 2. All five mouse-action selectors (right click, double click,
    // hold, holding and left click) start at 0.
    game.SetInt(XN_GameCommandBehaviour, 2, false);
    game.SetInt(XN_GameRightMouseClick, 0, false);
    game.SetInt(XN_GameLeftMouseDblClick, 0, false);
    game.SetInt(XN_GameLeftMouseHold, 0, false);
    game.SetInt(XN_GameLeftMouseHolding, 0, false);
    game.SetInt(XN_GameLeftMouseClick, 0, false);
    game.SetBool(XN_GameAlwaysAllowSkipText, false, false);
    // Action text drawing starts at 1; every composed-file count starts at 0 because a new game
    // has no composed files.
    game.SetInt(XN_GameDrawActionText, 1, false);
    game.SetInt(XN_GameSceneComposedFiles, 0, false);
    game.SetInt(XN_GameCharacterComposedFiles, 0, false);
    game.SetInt(XN_GameInterfaceComposedFiles, 0, false);
    game.SetInt(XN_GameGameComposedFiles, 0, false);
    game.SetInt(XN_GameMovieComposedFiles, 0, false);
    game.SetInt(XN_GameSpeakerTextAlignment, 0, false);
    // Speaker text alignment is 0 and general text alignment is 2; these differ from each other in
    // a new game.
    game.SetInt(XN_GameTextAlignment, 2, false);
    game.SetBool(XN_GameKeepCharacterSpritesDuringMenus, true, false);
    game.SetInt(XN_GameDisableInteractionDuringAnim, 0, false);
    // New games keep character sprites during menus and auto-hide interfaces in menus, while
    // interaction during animations starts at 0.
    game.SetBool(XN_GameAutoHideInterfacesInMenu, true, false);

    // Each pass creates one InterfaceClasses object attached to GameInterfaceClasses and names it;
    // the names come from kInterfaceClassNames in order.
    for (const char* name : kInterfaceClassNames) {
        TBrelloquinObject interfaceClass;
        database->CreateObject(interfaceClass, eInterfaceClasses, game, XN_GameInterfaceClasses);
        // The class name is written with true as the last argument, unlike the game's own
        // defaults, which pass false.
        interfaceClass.SetString(XN_InterfaceClassName, name, true);
    }

    // The picture cache size starts at 40.
    game.SetInt(XN_GamePictureCacheSize, 40, false);
    // The id is written last, as a plain decimal string with no padding, for example 12345 or 7.
    game.SetString(XN_GameId, wxString::Format("%d", DrawGameId()), false);
}

// Runs after a game is read. It sets text output to 0, shows cursor and interfaces, turns quake
// off and sets text speed to 100, whatever was read for these fields.
void TGame::OnAfterRead(const TBrelloquinObject& game)
{
    game.SetInt(XN_GameTextOutput, 0, false);
    game.SetBool(XN_GameHideCursor, false, false);
    game.SetBool(XN_GameHideInterfaces, false, false);
    game.SetBool(XN_GameQuake, false, false);
    game.SetInt(XN_GameTextSpeed, 100, false);
}
