// TGame: schema, new-game defaults and after-read resets of the game object.
#include "data/game/kinds/core/TGame.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

#include <random>

namespace {

// Field, type, link table, versions from and to, storage, savegame versions from and to.
constexpr TFieldRow kGameFields[] = {
    {XN_GameId, ftString, kAnyTable, 35, -1, kStoreGame, -1, -1},
    {XN_GameSaveGameName, ftString, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    // A texts game (its game object named "##TEXTS") lists its texts here.
    {XN_GameSceneLinks, ftLinkList, eScenes, 1, -1, kStoreGame, -1, -1, eTexts},
    {XN_GameCharacterLinks, ftLinkList, eCharacters, 1, -1, kStoreGame, -1, -1},
    {XN_GameInterfaces, ftLinkList, eInterfaces, 99, -1, kStoreGame, -1, -1},
    {XN_GameFontLinks, ftLinkList, eFonts, 1, -1, kStoreGame, -1, -1},
    {XN_GameLanguages, ftLinkList, eLanguages, 23, -1, kStoreGame, -1, -1},
    {XN_GameFirstScene, ftLink, eScenes, 1, -1, kStoreGame, -1, -1},
    {XN_GameItems, ftLinkList, eObjects, 26, -1, kStoreGame, -1, -1},
    {XN_GameLoading, ftLink, eLoadings, 26, -1, kStoreGame, -1, -1},
    {XN_GameDescription, ftString, kAnyTable, 1, -1, kStoreGame, -1, -1},
    {XN_GameAbout, ftString, kAnyTable, 1, -1, kStoreGame, -1, -1},
    {XN_GameWindowResolution, ftPoint, kAnyTable, 1, -1, kStoreGame, -1, -1},
    {XN_GameCursors, ftLinkList, eCursors, 8, -1, kStoreGame, -1, -1},
    {XN_GameIntro, ftPath, kAnyTable, 15, -1, kStoreGame, -1, -1},
    {XN_GameCommandBehaviour, ftInt, kAnyTable, 21, -1, kStoreBoth, 100, -1},
    {XN_GameFadeDelay, ftInt, kAnyTable, 17, -1, kStoreBoth, 47, -1},
    {XN_GameScrollSpeed, ftInt, kAnyTable, 22, -1, kStoreBoth, 100, -1},
    {XN_GameFullScreenIntro, ftBool, kAnyTable, 22, -1, kStoreGame, -1, -1},
    {XN_GameFirstCharacter, ftLink, eCharacters, 23, -1, kStoreGame, -1, -1},
    {XN_GameRightMouseClick, ftInt, kAnyTable, 23, -1, kStoreBoth, 100, -1},
    {XN_GameDraggableItems, ftBool, kAnyTable, 23, -1, kStoreBoth, 100, -1},
    {XN_GameStandardLanguage, ftLink, eLanguages, 23, -1, kStoreBoth, 100, -1},
    {XN_GameActions, ftLinkList, eActions, 23, -1, kStoreGame, -1, -1},
    {XN_GameStartAction, ftLink, kAnyTable, 34, -1, kStoreGame, -1, -1},
    {XN_GameRightClickAction, ftLink, kAnyTable, 24, -1, kStoreGame, -1, -1},
    {XN_GameReserved, ftString, kAnyTable, 35, -1, kStoreGame, -1, -1},
    {XN_GameHoldTime, ftInt, kAnyTable, 37, -1, kStoreBoth, 100, -1},
    {XN_GameLeftMouseDblClick, ftInt, kAnyTable, 37, -1, kStoreBoth, 100, -1},
    {XN_GameLeftDblClickAction, ftLink, kAnyTable, 37, -1, kStoreGame, -1, -1},
    {XN_GameLeftMouseHold, ftInt, kAnyTable, 37, -1, kStoreBoth, 100, -1},
    {XN_GameLeftHoldAction, ftLink, kAnyTable, 37, -1, kStoreGame, -1, -1},
    {XN_GameLeftMouseHolding, ftInt, kAnyTable, 39, -1, kStoreBoth, 100, -1},
    {XN_GameLeftHoldingAction, ftLink, kAnyTable, 39, -1, kStoreGame, -1, -1},
    {XN_GameParticleContainerLinks, ftLinkList, eParticleContainers, 41, -1, kStoreGame, -1, -1},
    {XN_GameFadeEffect, ftInt, kAnyTable, 44, -1, kStoreBoth, 47, -1},
    {XN_GameMinificationFilter, ftInt, kAnyTable, 45, -1, kStoreGame, -1, -1},
    {XN_GameMagnificationFilter, ftInt, kAnyTable, 45, -1, kStoreGame, -1, -1},
    {XN_GameCurrentCharacter, ftLink, eCharacters, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameCurrentScene, ftLink, eScenes, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameScrollPosition, ftPoint, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameScrollToPoint, ftPoint, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameScrollTo, ftBool, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameScrollDirectionHorizontal, ftInt, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameScrollDirectionVertical, ftInt, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameWaitForDialogSelection, ftBool, kAnyTable, -1, -1, kStoreSaveGame, -1, 99},
    {XN_GameDialog, ftLink, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameCurrentText, ftLink, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameBackgroundTexts, ftLinkList, kAnyTable, -1, -1, kStoreSaveGame, 1, 99},
    {XN_GameAutoHideInterfacesInMenu, ftBool, kAnyTable, 100, -1, kStoreBoth, 100, -1},
    {XN_GameHideInterfaces, ftBool, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameHideCursor, ftBool, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameDialogAction, ftLink, eActions, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameCurrentDialogAction, ftLink, kAnyTable, -1, -1, kStoreSaveGame, 99, -1},
    {XN_GameDestinationCommand, ftLink, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameDestinationItem, ftLink, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameDestinationItemPicked, ftBool, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameDestinationEvent, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_GameSavedObject, ftLink, kAnyTable, 1, -1, kStoreSaveGame, -1, -1},
    {XN_GameSceneBrightness, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 47, 99},
    {XN_GameObjectSaved, ftBool, kAnyTable, -1, -1, kStoreSaveGame, -1, 47},
    {XN_GameScrollCenterCharacter, ftBool, kAnyTable, -1, -1, kStoreSaveGame, 50, -1},
    {XN_GameScrollCharacter, ftLink, eCharacters, -1, -1, kStoreSaveGame, 100, -1},
    {XN_GameLeftMouseClick, ftInt, kAnyTable, 51, -1, kStoreGame, -1, -1},
    {XN_GameLeftClickAction, ftLink, kAnyTable, 51, -1, kStoreGame, -1, -1},
    {XN_GameAlwaysAllowSkipText, ftBool, kAnyTable, 52, -1, kStoreBoth, 100, -1},
    {XN_GameExecuteActionsDuringDialog, ftBool, kAnyTable, 55, -1, kStoreBoth, 100, -1},
    {XN_GameHiddenDialog, ftLink, kAnyTable, -1, -1, kStoreSaveGame, 56, -1},
    {XN_GameAlignCharacterOnImExecution, ftBool, kAnyTable, 58, -1, kStoreGame, -1, -1},
    {XN_GameTextOutput, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 59, -1},
    {XN_GameComposedFile, ftPath, kAnyTable, 99, -1, kStoreGame, -1, -1},
    {XN_GameSceneComposedFiles, ftInt, kAnyTable, 99, -1, kStoreGame, -1, -1},
    {XN_GameSceneComposedFile, ftPath, kAnyTable, 99, -1, kStoreGame, -1, -1},
    {XN_GameCharacterComposedFiles, ftInt, kAnyTable, 100, -1, kStoreGame, -1, -1},
    {XN_GameCharacterComposedFile, ftPath, kAnyTable, 100, -1, kStoreGame, -1, -1},
    {XN_GameMovieComposedFiles, ftInt, kAnyTable, 100, -1, kStoreGame, -1, -1},
    {XN_GameMovieComposedFile, ftPath, kAnyTable, 100, -1, kStoreGame, -1, -1},
    {XN_GameVersion, ftString, kAnyTable, 100, -1, kStoreGame, -1, -1},
    {XN_GameActiveCommand, ftLink, eButtons, -1, -1, kStoreSaveGame, 100, -1},
    {XN_GameDrawActionText, ftInt, kAnyTable, 99, -1, kStoreBoth, 116, -1},
    {XN_GameActionTextFont, ftLink, eFonts, 99, -1, kStoreGame, -1, -1},
    {XN_GameActionTextRect, ftRect, kAnyTable, 99, -1, kStoreGame, -1, -1},
    {XN_GameQuake, ftBool, kAnyTable, 99, -1, kStoreGame, -1, -1},
    {XN_GameQuakeForce, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 99, -1},
    {XN_GameQuakeSpeed, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 99, -1},
    {XN_GameSpeakerTextAlignment, ftInt, kAnyTable, 99, -1, kStoreBoth, 99, -1},
    {XN_GameTextAlignment, ftInt, kAnyTable, 99, -1, kStoreBoth, 99, -1},
    {XN_GameCutsceneAction, ftLink, kAnyTable, -1, -1, kStoreSaveGame, 99, -1},
    {XN_GameKeepCharacterSpritesDuringMenus, ftBool, kAnyTable, 99, -1, kStoreGame, -1, -1},
    {XN_GameDisableInteractionDuringAnim, ftInt, kAnyTable, 99, -1, kStoreGame, -1, -1},
    {XN_GameTextSpeed, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 99, -1},
    {XN_GameScriptLinks, ftLinkList, eScripts, 100, -1, kStoreGame, -1, -1},
    {XN_GameInterfaceClasses, ftLinkList, eInterfaceClasses, 114, -1, kStoreGame, -1, -1},
    {XN_GameHorizontalScrollDistance, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 119, -1},
    {XN_GameVerticalScrollDistance, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 119, -1},
    {XN_GamePictureCacheSize, ftInt, kAnyTable, 118, -1, kStoreGame, -1, -1},
    {XN_GameInterfaceComposedFiles, ftInt, kAnyTable, 119, -1, kStoreGame, -1, -1},
    {XN_GameInterfaceComposedFile, ftPath, kAnyTable, 119, -1, kStoreGame, -1, -1},
    {XN_GameGameComposedFiles, ftInt, kAnyTable, 121, -1, kStoreGame, -1, -1},
    {XN_GameGameComposedFile, ftPath, kAnyTable, 121, -1, kStoreGame, -1, -1},
};

// Names of the interface classes every new game gets: SetNewGameDefaults creates one interface
// class per entry, in this order, so there are five, and adding a name here adds a class to each
// new game.
constexpr const char* kInterfaceClassNames[] = {"MainInterface", "Inventory", "SecondaryInterface",
                                                "OptionsInterface", "Miscellaneous"};

// A game id in the range of the game's generator, drawn apart from it: making a new game must
// not change the sequence the game data's random choices see.
int DrawGameId()
{
    // A new std::random_device is made on each call and nothing is kept between calls, so the id
    // depends on no state held in this file.
    std::random_device device;
    // Both bounds are inclusive, so there are 32768 possible ids from 0 to 32767, and two new
    // games can draw the same id.
    std::uniform_int_distribution<int> distribution(0, 32767);
    // Each call makes one draw; SetNewGameDefaults turns the result into decimal text, so a draw
    // of 4093 is stored as the string "4093".
    return distribution(device);
}

} // namespace

// Every call returns the same descriptor, built on the first call, so the schema rows and the
// callbacks that RegisterFields installs live on one object for the whole process.
TTableClass* TGame::GetTableClass()
{
    static TTableClass tableClass(XN_Game, eGameObjectTable, -1, -1);
    return &tableClass;
}

// Hands the whole kGameFields table and the version pair to RegisterFieldRows, then installs both
// callbacks on the same descriptor; calling it again sets the same two callbacks again.
void TGame::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    RegisterFieldRows(tableClass, versionLow, versionHigh, kGameFields);
    // Runs when a game object is created through the database, which is where the game's owned
    // loading, language and interface classes come from.
    tableClass.SetOnCreate(&TGame::SetNewGameDefaults);
    // Runs after a game has been read, so the fields that OnAfterRead resets never keep the values
    // the document held.
    tableClass.SetOnAfterRead(&TGame::OnAfterRead);
}

// The owned objects are made through CreateOwnedObject, so when the game belongs to no database no
// loading or language is made and the standard language link is given the empty handle, while the
// plain settings are still written.
void TGame::SetNewGameDefaults(const TBrelloquinObject& game)
{
    // The returned handle is not kept, since the new loading is already owned by the game through
    // XN_GameLoading.
    CreateOwnedObject(game, eLoadings, XN_GameLoading);

    // Fade delay, scroll speed and hold time are kStoreBoth in kGameFields, so these defaults
    // cover fields that savegames hold as well.
    game.SetInt(XN_GameFadeDelay, 600, false);
    game.SetInt(XN_GameFadeEffect, 3, false);
    // A new game starts with one window resolution point, x 640 and y 480.
    game.SetPoint(XN_GameWindowResolution, wxPoint(640, 480), false);
    game.SetInt(XN_GameScrollSpeed, 300, false);
    game.SetInt(XN_GameHoldTime, 600, false);
    game.SetInt(XN_GameMinificationFilter, 0, false);
    game.SetInt(XN_GameMagnificationFilter, 0, false);

    // The language is created inside XN_GameLanguages and then linked as the standard language, so
    // a new game starts with one language, which TLanguage::IsDeleteForbidden keeps from deletion
    // because a list length of 1 is below 2.
    const TBrelloquinObject language = CreateOwnedObject(game, eLanguages, XN_GameLanguages);
    game.SetLink(XN_GameStandardLanguage, language, false);

    // Command behaviour 2 and all five mouse settings at 0 are the new-game values; the matching
    // action links of the mouse settings are not set here.
    game.SetInt(XN_GameCommandBehaviour, 2, false);
    game.SetInt(XN_GameRightMouseClick, 0, false);
    game.SetInt(XN_GameLeftMouseDblClick, 0, false);
    game.SetInt(XN_GameLeftMouseHold, 0, false);
    game.SetInt(XN_GameLeftMouseHolding, 0, false);
    game.SetInt(XN_GameLeftMouseClick, 0, false);
    game.SetBool(XN_GameAlwaysAllowSkipText, false, false);
    // Action text drawing starts at 1 and each of the five composed-file counts at 0.
    game.SetInt(XN_GameDrawActionText, 1, false);
    game.SetInt(XN_GameSceneComposedFiles, 0, false);
    game.SetInt(XN_GameCharacterComposedFiles, 0, false);
    game.SetInt(XN_GameInterfaceComposedFiles, 0, false);
    game.SetInt(XN_GameGameComposedFiles, 0, false);
    game.SetInt(XN_GameMovieComposedFiles, 0, false);
    game.SetInt(XN_GameSpeakerTextAlignment, 0, false);
    game.SetInt(XN_GameTextAlignment, 2, false);
    game.SetBool(XN_GameKeepCharacterSpritesDuringMenus, true, false);
    game.SetInt(XN_GameDisableInteractionDuringAnim, 0, false);
    game.SetBool(XN_GameAutoHideInterfacesInMenu, true, false);

    // One interface class per name, each owned by the game through XN_GameInterfaceClasses; the
    // five names give five classes.
    for (const char* name : kInterfaceClassNames) {
        const TBrelloquinObject interfaceClass = CreateOwnedObject(game, eInterfaceClasses, XN_GameInterfaceClasses);
        // The name is written after CreateOwnedObject returns, so the interface class's own
        // on-create callback runs while the class is still unnamed.
        interfaceClass.SetString(XN_InterfaceClassName, name, true);
    }

    // The picture cache size starts at 40; kGameFields stores it in the game only, from version
    // 118.
    game.SetInt(XN_GamePictureCacheSize, 40, false);
    // The game id is drawn last, from DrawGameId, and kept as decimal text in the string field
    // XN_GameId.
    game.SetString(XN_GameId, wxString::Format("%d", DrawGameId()), false);
}

// TextOutput, HideCursor, HideInterfaces and TextSpeed are savegame-only in kGameFields, while
// Quake is stored in the game, so a quake flag read from a game document does not survive the read
// either.
void TGame::OnAfterRead(const TBrelloquinObject& game)
{
    game.SetInt(XN_GameTextOutput, 0, false);
    game.SetBool(XN_GameHideCursor, false, false);
    game.SetBool(XN_GameHideInterfaces, false, false);
    game.SetBool(XN_GameQuake, false, false);
    game.SetInt(XN_GameTextSpeed, 100, false);
}
