// GameTestDatabase: a database with every table of the game on its real object kind, in the
// game's registration order, for the loading and upgrade tests.
#pragma once

#include "data/FieldRegistry.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/TAction.h"
#include "data/TActionArea.h"
#include "data/TActionPart.h"
#include "data/TActiveActionObject.h"
#include "data/TActiveAnimationObject.h"
#include "data/TActiveText.h"
#include "data/TAnimation.h"
#include "data/TAnimationFrame.h"
#include "data/TAreaAction.h"
#include "data/TBrelloquin.h"
#include "data/TButton.h"
#include "data/TCharacter.h"
#include "data/TClipboardRoot.h"
#include "data/TCommentSet.h"
#include "data/TCommentSetEntry.h"
#include "data/TCondition.h"
#include "data/TCursor.h"
#include "data/TDialog.h"
#include "data/TDialogPart.h"
#include "data/TFont.h"
#include "data/TGame.h"
#include "data/TInterface.h"
#include "data/TInterfaceClass.h"
#include "data/TLanguage.h"
#include "data/TLoading.h"
#include "data/TObject.h"
#include "data/TObjectList.h"
#include "data/TOutfit.h"
#include "data/TParticle.h"
#include "data/TParticleContainer.h"
#include "data/TPointObject.h"
#include "data/TScene.h"
#include "data/TScript.h"
#include "data/TSpriteObject.h"
#include "data/TText.h"
#include "data/TTextLanguage.h"
#include "data/TValue.h"
#include "data/TWaySystem.h"

namespace gametest {

struct TTableRow
{
    int tableId;
    int pluralXmlId;
    const char* name;
    TTableClass* (*tableClass)();
    void (*registerFields)(int, int);
    int savedObjectField;
    bool preload;
};

#define BRQ_KIND_ROW(id, plural, name, Kind, saved, preload) \
    {id, plural, name, &Kind::GetTableClass, &Kind::RegisterFields, saved, preload}

inline const std::vector<TTableRow>& Tables()
{
    static const std::vector<TTableRow> rows = {
        BRQ_KIND_ROW(eLoadings, XN_Loadings, "Loading", TLoading, -1, true),
        BRQ_KIND_ROW(eCharacters, XN_Characters, "Character", TCharacter, -1, false),
        BRQ_KIND_ROW(eInterfaces, XN_Interfaces, "Interface", TInterface, -1, false),
        BRQ_KIND_ROW(eButtons, XN_Buttons, "Button", TButton, -1, false),
        BRQ_KIND_ROW(eFonts, XN_Fonts, "Font", TFont, -1, false),
        BRQ_KIND_ROW(eScenes, XN_Scenes, "Scene", TScene, -1, false),
        BRQ_KIND_ROW(ePoints, XN_Points, "Point", TPointObject, -1, false),
        BRQ_KIND_ROW(eObjects, XN_Objects, "Object", TObject, -1, false),
        BRQ_KIND_ROW(eActions, XN_Actions, "Action", TAction, -1, false),
        BRQ_KIND_ROW(eActionParts, XN_ActionParts, "ActionPart", TActionPart, -1, false),
        BRQ_KIND_ROW(eAnimations, XN_Animations, "Animation", TAnimation, -1, false),
        BRQ_KIND_ROW(eConditions, XN_Conditions, "Condition", TCondition, -1, false),
        BRQ_KIND_ROW(eDialogs, XN_Dialogs, "Dialog", TDialog, -1, false),
        BRQ_KIND_ROW(eDialogParts, XN_DialogParts, "DialogPart", TDialogPart, -1, false),
        BRQ_KIND_ROW(eSprites, XN_Sprites, "Sprite", TSpriteObject, -1, false),
        BRQ_KIND_ROW(eTexts, XN_Texts, "Text", TText, -1, false),
        BRQ_KIND_ROW(eCursors, XN_Cursors, "Cursor", TCursor, -1, false),
        BRQ_KIND_ROW(eCommentSets, XN_CommentSets, "CommentSet", TCommentSet, -1, false),
        BRQ_KIND_ROW(eOutfits, XN_Outfits, "Outfit", TOutfit, -1, false),
        BRQ_KIND_ROW(eLanguages, XN_Languages, "Language", TLanguage, -1, true),
        BRQ_KIND_ROW(eTextLanguages, XN_TextLanguages, "TextLanguage", TTextLanguage, -1, false),
        BRQ_KIND_ROW(eValues, XN_Values, "Value", TValue, -1, false),
        BRQ_KIND_ROW(eParticles, XN_Particles, "Particle", TParticle, -1, false),
        BRQ_KIND_ROW(eParticleContainers, XN_ParticleContainers, "ParticleContainer", TParticleContainer, -1, false),
        BRQ_KIND_ROW(eActiveTexts, XN_TextsSave, "ActiveText", TActiveText, XN_TextSavedObject, false),
        BRQ_KIND_ROW(eActiveActions, XN_ActionsSave, "ActiveAction", TActiveActionObject, XN_ActionSavedObject,
                     false),
        BRQ_KIND_ROW(eActiveAnimations, XN_AnimationsSave, "ActiveAnimation", TActiveAnimationObject,
                     XN_AnimationSavedObject, false),
        BRQ_KIND_ROW(eCommentSetEntries, XN_CommentSetEntries, "CommentSetEntry", TCommentSetEntry, -1, false),
        BRQ_KIND_ROW(eAnimationFrames, XN_AnimationFrames, "AnimationFrame", TAnimationFrame, -1, false),
        BRQ_KIND_ROW(eWaySystems, XN_WaySystems, "WaySystem", TWaySystem, -1, false),
        BRQ_KIND_ROW(eScripts, XN_Scripts, "Script", TScript, -1, false),
        BRQ_KIND_ROW(eInterfaceClasses, XN_InterfaceClasses, "InterfaceClass", TInterfaceClass, -1, false),
        BRQ_KIND_ROW(eActionAreas, XN_ActionAreas, "ActionArea", TActionArea, -1, false),
        BRQ_KIND_ROW(eAreaActions, XN_AreaActions, "AreaAction", TAreaAction, -1, false),
    };
    return rows;
}

#undef BRQ_KIND_ROW

inline void RegisterGameSchema(int low, int high)
{
    ResetFieldRegistry();
    TGame::RegisterFields(low, high);
    for (const TTableRow& row : Tables())
        row.registerFields(low, high);
    TClipboardRoot::RegisterFields(low, high);
}

class TGameTestDatabase : public TBrelloquin
{
public:
    TGameTestDatabase() : TBrelloquin(TGame::GetTableClass(), 121)
    {
        CreateXMLNames();
        RegisterSchema(121, 121);
        ReserveTables(kGameTableCount);
        for (const TTableRow& row : Tables()) {
            const wxString name(row.name);
            AddTable(row.pluralXmlId, row.tableId, "e" + name + "s", name, name + "s", row.tableClass(),
                     row.savedObjectField, row.preload);
        }
        Reset();
        TGame::SetNewGameDefaults(Game());
        ClearModified();
    }

    bool BeforeSave() override { return true; }
    void RegisterSchema(int low, int high) override
    {
        ++fRegistrations;
        RegisterGameSchema(low, high);
    }

    TBrelloquinObject Game() const
    {
        TBrelloquinObject game;
        GetGameObject(game);
        return game;
    }
    // A new object of the table owned by parent's field, named when a name is given.
    TBrelloquinObject Create(int tableId, const TBrelloquinObject& parent, int fieldId, const wxString& name = {})
    {
        TBrelloquinObject object;
        CreateObject(object, tableId, parent, fieldId);
        if (!name.empty())
            object.SetName(name);
        return object;
    }

    int fRegistrations = 0;
};

} // namespace gametest
