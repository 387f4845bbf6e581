// TBrelloquinGame: the table catalogue, schema registration, new games and the save hook.
#include "data/game/TBrelloquinGame.h"

#include "data/model/FieldRegistry.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/story/TAction.h"
#include "data/game/kinds/world/TActionArea.h"
#include "data/game/kinds/story/TActionPart.h"
#include "data/game/kinds/world/TActiveActionObject.h"
#include "data/game/kinds/world/TActiveAnimationObject.h"
#include "data/game/kinds/world/TActiveText.h"
#include "data/game/kinds/display/TAnimation.h"
#include "data/game/kinds/display/TAnimationFrame.h"
#include "data/game/kinds/world/TAreaAction.h"
#include "data/game/kinds/display/TButton.h"
#include "data/game/kinds/world/TCharacter.h"
#include "data/game/kinds/core/TClipboardRoot.h"
#include "data/game/kinds/story/TCommentSet.h"
#include "data/game/kinds/story/TCommentSetEntry.h"
#include "data/game/kinds/story/TCondition.h"
#include "data/game/kinds/display/TCursor.h"
#include "data/game/kinds/story/TDialog.h"
#include "data/game/kinds/story/TDialogPart.h"
#include "data/game/kinds/display/TFont.h"
#include "data/game/kinds/core/TGame.h"
#include "data/game/kinds/display/TInterface.h"
#include "data/game/kinds/display/TInterfaceClass.h"
#include "data/game/kinds/core/TLanguage.h"
#include "data/game/kinds/display/TLoading.h"
#include "data/game/kinds/world/TObject.h"
#include "data/model/TObjectList.h"
#include "data/game/kinds/world/TOutfit.h"
#include "data/game/kinds/world/TParticle.h"
#include "data/game/kinds/world/TParticleContainer.h"
#include "data/game/kinds/world/TPointObject.h"
#include "data/game/kinds/world/TScene.h"
#include "data/game/kinds/story/TScript.h"
#include "data/game/kinds/world/TSpriteObject.h"
#include "data/game/kinds/core/TText.h"
#include "data/game/kinds/core/TTextLanguage.h"
#include "data/game/kinds/core/TValue.h"
#include "data/game/kinds/world/TWaySystem.h"

#include <iterator>

namespace {

// One row of the table catalogue. It holds everything AddTable needs plus the kind's field
// registration, so the constructor and RegisterGameSchema walk the same list in the same order.
struct TTableRow
{
    // XML name id of the table's list element; AddTable's first argument.
    int pluralXmlId;
    int tableId;
    const char* enumName;
    const char* singularName;
    const char* pluralName;
    // Called on each construction to get the kind's table class for AddTable.
    TTableClass* (*tableClass)();
    // Called by RegisterGameSchema with the version pair it was given.
    void (*registerFields)(int versionLow, int versionHigh);
    // -1 in every row except the three active tables (texts, actions, animations), which give
    // their saved-object field id.
    int savedObjectFieldId;
    // True only for Loadings and Languages, the two tables the header describes as part of the
    // preliminary read.
    bool preload;
};

// Takes both function pointers from the same Kind, so a row cannot pair one kind's table class
// with another kind's field registration. The defaults -1 and false match the rows that give
// neither.
template <typename Kind>
constexpr TTableRow Row(int pluralXmlId, int tableId, const char* enumName, const char* singularName,
                        const char* pluralName, int savedObjectFieldId = -1, bool preload = false)
{
    return {pluralXmlId, tableId, enumName, singularName, pluralName, &Kind::GetTableClass, &Kind::RegisterFields,
            savedObjectFieldId, preload};
}

// The tables in registration order: the order of every document and of every walk over all tables.
constexpr TTableRow kTables[] = {
    Row<TLoading>(XN_Loadings, eLoadings, "eLoadings", "Loading", "Loadings", -1, true),
    Row<TCharacter>(XN_Characters, eCharacters, "eCharacters", "Character", "Characters"),
    Row<TInterface>(XN_Interfaces, eInterfaces, "eInterfaces", "Interface", "Interfaces"),
    Row<TButton>(XN_Buttons, eButtons, "eButtons", "Button", "Buttons"),
    Row<TFont>(XN_Fonts, eFonts, "eFonts", "Font", "Fonts"),
    Row<TScene>(XN_Scenes, eScenes, "eScenes", "Scene", "Scenes"),
    Row<TPointObject>(XN_Points, ePoints, "ePoints", "Point", "Points"),
    Row<TObject>(XN_Objects, eObjects, "eObjects", "Object", "Objects"),
    Row<TAction>(XN_Actions, eActions, "eActions", "Action", "Actions"),
    Row<TActionPart>(XN_ActionParts, eActionParts, "eActionParts", "ActionPart", "ActionParts"),
    Row<TAnimation>(XN_Animations, eAnimations, "eAnimations", "Animation", "Animations"),
    Row<TCondition>(XN_Conditions, eConditions, "eConditions", "Condition", "Conditions"),
    Row<TDialog>(XN_Dialogs, eDialogs, "eDialogs", "Dialog", "Dialogs"),
    Row<TDialogPart>(XN_DialogParts, eDialogParts, "eDialogParts", "DialogPart", "DialogParts"),
    Row<TSpriteObject>(XN_Sprites, eSprites, "eSprites", "Sprite", "Sprites"),
    Row<TText>(XN_Texts, eTexts, "eTexts", "Text", "Texts"),
    Row<TCursor>(XN_Cursors, eCursors, "eCursors", "Cursor", "Cursors"),
    Row<TCommentSet>(XN_CommentSets, eCommentSets, "eCommentSets", "CommentSet", "CommentSets"),
    Row<TOutfit>(XN_Outfits, eOutfits, "eOutfits", "Outfit", "Outfits"),
    // Read by the preliminary read too, though it comes after the bulk of the game: the language
    // is chosen before the whole game is read.
    Row<TLanguage>(XN_Languages, eLanguages, "eLanguages", "Language", "Languages", -1, true),
    Row<TTextLanguage>(XN_TextLanguages, eTextLanguages, "eTextLanguages", "TextLanguage", "TextLanguages"),
    Row<TValue>(XN_Values, eValues, "eValues", "Value", "Values"),
    Row<TParticle>(XN_Particles, eParticles, "eParticles", "Particle", "Particles"),
    Row<TParticleContainer>(XN_ParticleContainers, eParticleContainers, "eParticleContainers", "ParticleContainer",
                            "ParticleContainers"),
    Row<TActiveText>(XN_TextsSave, eActiveTexts, "eActiveTexts", "ActiveText", "ActiveTexts", XN_TextSavedObject),
    Row<TActiveActionObject>(XN_ActionsSave, eActiveActions, "eActiveActions", "ActiveAction", "ActiveActions",
                             XN_ActionSavedObject),
    Row<TActiveAnimationObject>(XN_AnimationsSave, eActiveAnimations, "eActiveAnimations", "ActiveAnimation",
                                "ActiveAnimations", XN_AnimationSavedObject),
    Row<TCommentSetEntry>(XN_CommentSetEntries, eCommentSetEntries, "eCommentSetEntries", "CommentSetEntry",
                          "CommentSetEntries"),
    Row<TAnimationFrame>(XN_AnimationFrames, eAnimationFrames, "eAnimationFrames", "AnimationFrame",
                         "AnimationFrames"),
    Row<TWaySystem>(XN_WaySystems, eWaySystems, "eWaySystems", "WaySystem", "WaySystems"),
    Row<TScript>(XN_Scripts, eScripts, "eScripts", "Script", "Scripts"),
    Row<TInterfaceClass>(XN_InterfaceClasses, eInterfaceClasses, "eInterfaceClasses", "InterfaceClass",
                         "InterfaceClasses"),
    Row<TActionArea>(XN_ActionAreas, eActionAreas, "eActionAreas", "ActionArea", "ActionAreas"),
    Row<TAreaAction>(XN_AreaActions, eAreaActions, "eAreaActions", "AreaAction", "AreaActions"),
};
// The catalogue and kGameTableCount must agree, so adding or removing a row without changing the
// count fails to compile.
static_assert(std::size(kTables) == kGameTableCount);

// The three outfit link lists whose animations BeforeSave orders by direction.
constexpr int kOutfitDirectionLists[] = {XN_OutfitWalkAnimations, XN_OutfitTalkAnimations,
                                         XN_OutfitStandingAnimations};

// Set once the first instance has registered the schema for the current version.
bool gSchemaRegistered = false;

} // namespace

// The base gets the game object's table class and the version this system writes.
TBrelloquinGame::TBrelloquinGame() : TBrelloquin(TGame::GetTableClass(), kCurrentVersion)
{
    CreateXMLNames();
    // Reserves room for exactly the rows added next.
    ReserveTables(kGameTableCount);
    // Tables are added in kTables order, so each table's place in the database follows its place
    // in the array.
    for (const TTableRow& row : kTables)
        AddTable(row.pluralXmlId, row.tableId, row.enumName, row.singularName, row.pluralName, row.tableClass(),
                 row.savedObjectFieldId, row.preload);
    // The schema is registered only by the first instance in the process. Every later instance,
    // such as the game a TGameClipboard owns, reuses that registration rather than resetting it
    // again.
    if (!gSchemaRegistered) {
        RegisterSchema(kCurrentVersion, kCurrentVersion);
        gSchemaRegistered = true;
    }
    // Each instance therefore starts as an empty new game that is not marked modified.
    InitNewGame();
}

void TBrelloquinGame::RegisterSchema(int versionLow, int versionHigh)
{
    RegisterGameSchema(versionLow, versionHigh);
}

// Field registration runs in a fixed order: the registry reset, the game object, each table kind
// in kTables order, then the clipboard root last.
void TBrelloquinGame::RegisterGameSchema(int versionLow, int versionHigh)
{
    ResetFieldRegistry();
    TGame::RegisterFields(versionLow, versionHigh);
    for (const TTableRow& row : kTables)
        row.registerFields(versionLow, versionHigh);
    TClipboardRoot::RegisterFields(versionLow, versionHigh);
}

// Each animation in an outfit's walk, talk and standing lists gets its direction as its order; for
// example, an animation of direction 3 gets order 3. Because it always returns true, it never
// stops a save.
bool TBrelloquinGame::BeforeSave()
{
    TObjectList outfits;
    GetObjects(eOutfits, outfits, false);
    for (const auto& outfit : outfits) {
        for (int fieldId : kOutfitDirectionLists) {
            TObjectList animations;
            outfit->GetLinks(fieldId, false, animations);
            for (const auto& animation : animations)
                animation->SetOrder(animation->GetInt(XN_AnimationDirection));
        }
    }
    return true;
}

bool TBrelloquinGame::InitNewGame()
{
    // Reset first, so the defaults below land on a fresh game object.
    Reset();
    TBrelloquinObject game;
    GetGameObject(game);
    TGame::SetNewGameDefaults(game);
    // Cleared last, so the new-game defaults do not count as unsaved changes.
    ClearModified();
    return true;
}
