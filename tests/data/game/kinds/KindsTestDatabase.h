// KindsTestDatabase: a game database for the object-kind tests with the table classes of every kind
// that the kinds' logic reaches (no savegame text or action records, no clipboard root).
#pragma once

#include "data/model/FieldRegistry.h"
#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/game/kinds/story/TAction.h"
#include "data/game/kinds/world/TActionArea.h"
#include "data/game/kinds/story/TActionPart.h"
#include "data/game/kinds/world/TActiveAnimationObject.h"
#include "data/game/kinds/display/TAnimation.h"
#include "data/game/kinds/display/TAnimationFrame.h"
#include "data/game/kinds/world/TAreaAction.h"
#include "data/model/TBrelloquin.h"
#include "data/game/kinds/display/TButton.h"
#include "data/game/kinds/world/TCharacter.h"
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

namespace kindsdb {

// One row per object kind: the XML id of its plural name, its table id, its singular name, and
// functions that return its table class and register its fields.
struct TKind
{
    int pluralXmlId;
    int tableId;
    const char* name;
    TTableClass* (*getTableClass)();
    // Called with the low and high schema versions that RegisterSchema receives.
    void (*registerFields)(int, int);
};

// This single list drives both the table creation in the constructor and the field registration in
// RegisterSchema, so a kind added here gets both. Being inline const, it can be defined in a
// header without duplicate definitions across translation units.
inline const TKind kKinds[] = {
    {XN_Loadings, eLoadings, "Loading", TLoading::GetTableClass, TLoading::RegisterFields},
    {XN_Characters, eCharacters, "Character", TCharacter::GetTableClass, TCharacter::RegisterFields},
    {XN_Interfaces, eInterfaces, "Interface", TInterface::GetTableClass, TInterface::RegisterFields},
    {XN_Buttons, eButtons, "Button", TButton::GetTableClass, TButton::RegisterFields},
    {XN_Fonts, eFonts, "Font", TFont::GetTableClass, TFont::RegisterFields},
    {XN_Scenes, eScenes, "Scene", TScene::GetTableClass, TScene::RegisterFields},
    {XN_Points, ePoints, "Point", TPointObject::GetTableClass, TPointObject::RegisterFields},
    {XN_Objects, eObjects, "Object", TObject::GetTableClass, TObject::RegisterFields},
    {XN_Actions, eActions, "Action", TAction::GetTableClass, TAction::RegisterFields},
    {XN_ActionParts, eActionParts, "ActionPart", TActionPart::GetTableClass, TActionPart::RegisterFields},
    {XN_Animations, eAnimations, "Animation", TAnimation::GetTableClass, TAnimation::RegisterFields},
    {XN_Conditions, eConditions, "Condition", TCondition::GetTableClass, TCondition::RegisterFields},
    {XN_Dialogs, eDialogs, "Dialog", TDialog::GetTableClass, TDialog::RegisterFields},
    {XN_DialogParts, eDialogParts, "DialogPart", TDialogPart::GetTableClass, TDialogPart::RegisterFields},
    {XN_Sprites, eSprites, "Sprite", TSpriteObject::GetTableClass, TSpriteObject::RegisterFields},
    {XN_Texts, eTexts, "Text", TText::GetTableClass, TText::RegisterFields},
    {XN_Cursors, eCursors, "Cursor", TCursor::GetTableClass, TCursor::RegisterFields},
    {XN_CommentSets, eCommentSets, "CommentSet", TCommentSet::GetTableClass, TCommentSet::RegisterFields},
    {XN_Outfits, eOutfits, "Outfit", TOutfit::GetTableClass, TOutfit::RegisterFields},
    {XN_Languages, eLanguages, "Language", TLanguage::GetTableClass, TLanguage::RegisterFields},
    {XN_TextLanguages, eTextLanguages, "TextLanguage", TTextLanguage::GetTableClass, TTextLanguage::RegisterFields},
    {XN_Values, eValues, "Value", TValue::GetTableClass, TValue::RegisterFields},
    {XN_Particles, eParticles, "Particle", TParticle::GetTableClass, TParticle::RegisterFields},
    {XN_ParticleContainers, eParticleContainers, "ParticleContainer", TParticleContainer::GetTableClass,
     TParticleContainer::RegisterFields},
    {XN_AnimationsSave, eActiveAnimations, "ActiveAnimation", TActiveAnimationObject::GetTableClass,
     TActiveAnimationObject::RegisterFields},
    {XN_CommentSetEntries, eCommentSetEntries, "CommentSetEntry", TCommentSetEntry::GetTableClass,
     TCommentSetEntry::RegisterFields},
    {XN_AnimationFrames, eAnimationFrames, "AnimationFrame", TAnimationFrame::GetTableClass,
     TAnimationFrame::RegisterFields},
    {XN_WaySystems, eWaySystems, "WaySystem", TWaySystem::GetTableClass, TWaySystem::RegisterFields},
    {XN_Scripts, eScripts, "Script", TScript::GetTableClass, TScript::RegisterFields},
    {XN_InterfaceClasses, eInterfaceClasses, "InterfaceClass", TInterfaceClass::GetTableClass,
     TInterfaceClass::RegisterFields},
    {XN_ActionAreas, eActionAreas, "ActionArea", TActionArea::GetTableClass, TActionArea::RegisterFields},
    {XN_AreaActions, eAreaActions, "AreaAction", TAreaAction::GetTableClass, TAreaAction::RegisterFields},
};

// A TBrelloquin game database at version 121 whose tables are the kinds in kKinds, plus helpers to
// create objects and reach the game object.
class TKindsDatabase : public TBrelloquin
{
public:
    // Construction order: XML names, then the field schema for version 121 only, then room for
    // kGameTableCount tables, then one table per kind, and finally Reset once every table exists.
    TKindsDatabase() : TBrelloquin(TGame::GetTableClass(), 121)
    {
        CreateXMLNames();
        RegisterSchema(121, 121);
        ReserveTables(kGameTableCount);
        for (const TKind& kind : kKinds)
            AddKindTable(kind.pluralXmlId, kind.tableId, kind.name, kind.getTableClass(),
                         kind.tableId == eActiveAnimations ? XN_AnimationSavedObject : -1);
        Reset();
    }

    // Always reports true, so saving never stops at this step.
    bool BeforeSave() override { return true; }
    void RegisterSchema(int low, int high) override
    {
        // The registry is cleared first, then the game's fields and every kind's fields are
        // registered for the same version range.
        ResetFieldRegistry();
        TGame::RegisterFields(low, high);
        for (const TKind& kind : kKinds)
            kind.registerFields(low, high);
    }

    // Returns a fresh handle filled by GetGameObject.
    TBrelloquinObject Game() const
    {
        TBrelloquinObject game;
        GetGameObject(game);
        return game;
    }

    // A new object without a parent.
    TBrelloquinObject New(int tableId)
    {
        TBrelloquinObject object;
        CreateObject(object, tableId, TBrelloquinObject(), -1);
        return object;
    }

    // A new object owned by parent through fieldId.
    TBrelloquinObject NewChild(const TBrelloquinObject& parent, int tableId, int fieldId)
    {
        TBrelloquinObject object;
        CreateObject(object, tableId, parent, fieldId);
        return object;
    }

    // A language of the game, made the current one.
    TBrelloquinObject NewCurrentLanguage()
    {
        // The language is owned by the game through XN_GameLanguages and then handed to
        // TText::SetCurrentLanguage.
        const TBrelloquinObject language = NewChild(Game(), eLanguages, XN_GameLanguages);
        TText::SetCurrentLanguage(language);
        return language;
    }

private:
    // Derives the table names from the singular name: "Scene" gives "eScenes", "Scene" and
    // "Scenes". The last argument is true only for the loadings table.
    void AddKindTable(int pluralXmlId, int tableId, const wxString& name, TTableClass* tableClass, int savedField)
    {
        AddTable(pluralXmlId, tableId, "e" + name + "s", name, name + "s", tableClass, savedField,
                 tableId == eLoadings);
    }
};

} // namespace kindsdb
