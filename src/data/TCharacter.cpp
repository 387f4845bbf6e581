// TCharacter: schema of the Characters table, the defaults of a new character and of a character
// read from a game document, the inventory and the console listing.
#include "data/TCharacter.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

// The Characters table class lives at namespace scope. GetTableClass hands out its address, so
// every caller shares this one instance and the hooks that RegisterFields stores on it.
TTableClass gTableClass(XN_Character, eCharacters, -1, -1);

// Columns follow the order stated in TGame.cpp: field, type, link table, versions from and to,
// storage, then savegame versions from and to; trailing columns left out take TFieldRow's
// defaults. Texts is the only row here with an upper game version (23 to 32). Most rows from
// Active on use kStoreSaveGame, and some have only a savegame range, such as InterfaceWithItems
// from savegame version 100 to 114. ScaleFactor is the exception: kStoreBoth, from 52 in both
// ranges.
constexpr TFieldRow kFields[] = {
    {XN_CharacterName, ftLink, kAnyTable, 23},
    {XN_CharacterWalkingSound, ftPath, kAnyTable, 23, -1, kStoreBoth},
    {XN_CharacterInterfaces, ftLinkList, eInterfaces, 2},
    {XN_CharacterFont, ftLink, kAnyTable, 23},
    {XN_CharacterCurrentOutfit, ftLink, kAnyTable, 23, -1, kStoreBoth},
    {XN_CharacterCurrentCommentSet, ftLink, kAnyTable, 23, -1, kStoreBoth},
    {XN_CharacterDialogCursor, ftLink, kAnyTable, 23},
    {XN_CharacterDialogs, ftLinkList, eDialogs, 23},
    {XN_CharacterTexts, ftLinkList, eTexts, 23, 32},
    {XN_CharacterActions, ftLinkList, eActions, 23},
    {XN_CharacterOutfits, ftLinkList, eOutfits, 23},
    {XN_CharacterCommentSets, ftLinkList, eCommentSets, 23},
    {XN_CharacterStartObject, ftLink, kAnyTable, 23},
    {XN_CharacterValues, ftLinkList, eValues, 24},
    {XN_CharacterConditions, ftLinkList, eConditions, 24},
    {XN_CharacterScale, ftBool, kAnyTable, 41},
    {XN_CharacterActiveDialogFont, ftLink, kAnyTable, 41},
    {XN_CharacterInactiveDialogFont, ftLink, kAnyTable, 57},
    {XN_CharacterDialogArea, ftRect, kAnyTable, 41},
    {XN_CharacterDialogActiveScrollUp, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogInactiveScrollUp, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogActiveScrollDown, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogInactiveScrollDown, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogSprite, ftSprite, kAnyTable, 41},
    {XN_CharacterDialogVerticalSpace, ftInt, kAnyTable, 41},
    {XN_CharacterActive, ftBool, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterScene, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterFollowCharacter, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterActionCharacter, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterFollowAction, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterFollowReachDistance, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterAnimState, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterDirection, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterState, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterPosition, ftPoint, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterDestination, ftPoint, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterDestinationObject, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterActiveCommand, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_CharacterInterfaceWithItems, ftLink, kAnyTable, -1, -1, kStoreSaveGame, 100, 114},
    {XN_CharacterAlpha, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 47, 100},
    {XN_CharacterDestAlpha, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 47, 100},
    {XN_CharacterTimeToDestAlpha, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 47, 100},
    {XN_CharacterAnimIndex, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 51, -1},
    {XN_CharacterScaleFactor, ftInt, kAnyTable, 52, -1, kStoreBoth, 52, -1},
    {XN_CharacterVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_CharacterDestVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_CharacterTimeToDestVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_CharacterItems, ftLinkList, kAnyTable, -1, -1, kStoreSaveGame, 114, -1},
    {XN_CharacterTint, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 115, -1},
};

} // namespace

// Hands out the shared namespace-scope instance, so schema and hooks set through it are seen by
// all callers.
TTableClass* TCharacter::GetTableClass()
{
    return &gTableClass;
}

// Registers only the rows whose version ranges fall within versionLow..versionHigh, as
// RegisterFieldRows decides, then installs both hooks on the shared table class.
void TCharacter::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead(OnAfterRead);
}

// The order matters here: the outfit must exist in the Outfits list before CurrentOutfit can link
// to it.
void TCharacter::OnCreate(const TBrelloquinObject& character)
{
    // The name is an owned Texts object reached through the Name link, not a string value.
    CreateOwnedObject(character, eTexts, XN_CharacterName);
    const TBrelloquinObject outfit = CreateOwnedObject(character, eOutfits, XN_CharacterOutfits);
    // This link is the only value in OnCreate written with true as the last argument; the plain
    // defaults below pass false.
    character.SetLink(XN_CharacterCurrentOutfit, outfit, true);
    // A new character starts with scaling on at factor 100 and a dialog vertical space of 10.
    character.SetBool(XN_CharacterScale, true, false);
    character.SetInt(XN_CharacterScaleFactor, 100, false);
    character.SetInt(XN_CharacterDialogVerticalSpace, 10, false);
}

// All eight fields set here have kStoreSaveGame storage in kFields. Their starting values
// therefore come from this hook rather than from a stored game value.
void TCharacter::OnAfterRead(const TBrelloquinObject& character)
{
    character.SetBool(XN_CharacterActive, true, false);
    character.SetInt(XN_CharacterAnimIndex, 0, false);
    character.SetInt(XN_CharacterVisibility, 100, false);
    character.SetInt(XN_CharacterDestVisibility, 100, false);
    character.SetInt(XN_CharacterTimeToDestVisibility, 0, false);
    character.SetInt(XN_CharacterDirection, 0, false);
    // FollowReachDistance and Tint both start at -1, while the visibility pair starts at 100 and
    // its timer at 0.
    character.SetInt(XN_CharacterFollowReachDistance, -1, false);
    character.SetInt(XN_CharacterTint, -1, false);
}
