// KindsTestDatabase: a game database for the object-kind tests with the kinds' own table classes
// and small stand-in classes for the game object, texts, actions, action parts and conditions,
// whose kinds the kind tests do not exercise.
#pragma once

#include "data/FieldRegistry.h"
#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"
#include "data/TActionArea.h"
#include "data/TActiveAnimationObject.h"
#include "data/TAnimation.h"
#include "data/TAnimationFrame.h"
#include "data/TAreaAction.h"
#include "data/TBrelloquin.h"
#include "data/TButton.h"
#include "data/TCharacter.h"
#include "data/TCommentSet.h"
#include "data/TCommentSetEntry.h"
#include "data/TCursor.h"
#include "data/TDialog.h"
#include "data/TDialogPart.h"
#include "data/TFont.h"
#include "data/TInterface.h"
#include "data/TInterfaceClass.h"
#include "data/TLoading.h"
#include "data/TObject.h"
#include "data/TOutfit.h"
#include "data/TParticle.h"
#include "data/TParticleContainer.h"
#include "data/TPointObject.h"
#include "data/TScene.h"
#include "data/TScript.h"
#include "data/TSpriteObject.h"
#include "data/TWaySystem.h"

namespace kindsdb {

// A table class for a kind the tests do not exercise, together with the field rows registered for
// it in place of a RegisterFields of its own.
struct TStandIn
{
    TTableClass tableClass;
    std::span<const TFieldRow> rows;
};

// Each row gives an XML name, a field type and a target table, and kAnyTable stands where no
// single target table is named; the last column is passed to RegisterFieldRows as it stands.
inline constexpr TFieldRow kGameRows[] = {
    {XN_GameInterfaceClasses, ftLinkList, eInterfaceClasses, 114},
    {XN_GameItems, ftLinkList, eObjects, 25},
};
inline constexpr TFieldRow kTextRows[] = {
    {XN_TextAll, ftLinkList, kAnyTable, 1},
};
inline constexpr TFieldRow kActionRows[] = {
    {XN_ActionExecutionType, ftInt, kAnyTable, 1},
    {XN_ActionActionParts, ftLinkList, eActionParts, 1},
};
inline constexpr TFieldRow kActionPartRows[] = {
    {XN_ActionPartCommand, ftInt, kAnyTable, 1},
    {XN_ActionPartPath, ftPath, kAnyTable, 1},
};

// The function-local static is built on first use, and every call hands out the same object, so
// the constructor, AddKindTable and RegisterSchema all see one table class; the other three
// getters work the same way.
inline TStandIn& GameStandIn()
{
    static TStandIn standIn{{XN_Game, eGameObjectTable, -1, -1}, kGameRows};
    return standIn;
}
inline TStandIn& TextStandIn()
{
    static TStandIn standIn{{XN_Text, eTexts, kStoreGame, -1, -1, -1, -1}, kTextRows};
    return standIn;
}
inline TStandIn& ActionStandIn()
{
    static TStandIn standIn{{XN_Action, eActions, kStoreGame, -1, -1, -1, -1}, kActionRows};
    return standIn;
}
inline TStandIn& ActionPartStandIn()
{
    static TStandIn standIn{{XN_ActionPart, eActionParts, kStoreGame, -1, -1, -1, -1}, kActionPartRows};
    return standIn;
}

// The singular name is the one AddKindTable derives the table names from. The two function
// pointers are the kind class's static getter and field registration, the latter called with
// RegisterSchema's low and high.
struct TKind
{
    int pluralXmlId;
    int tableId;
    const char* name;
    TTableClass* (*getTableClass)();
    void (*registerFields)(int, int);
};

// Every kind whose own table class is tested; the constructor adds a table for each, in this
// order, and RegisterSchema calls each registerFields.
inline const TKind kKinds[] = {
    {XN_Loadings, eLoadings, "Loading", TLoading::GetTableClass, TLoading::RegisterFields},
    {XN_Characters, eCharacters, "Character", TCharacter::GetTableClass, TCharacter::RegisterFields},
    {XN_Interfaces, eInterfaces, "Interface", TInterface::GetTableClass, TInterface::RegisterFields},
    {XN_Buttons, eButtons, "Button", TButton::GetTableClass, TButton::RegisterFields},
    {XN_Fonts, eFonts, "Font", TFont::GetTableClass, TFont::RegisterFields},
    {XN_Scenes, eScenes, "Scene", TScene::GetTableClass, TScene::RegisterFields},
    {XN_Points, ePoints, "Point", TPointObject::GetTableClass, TPointObject::RegisterFields},
    {XN_Objects, eObjects, "Object", TObject::GetTableClass, TObject::RegisterFields},
    {XN_Animations, eAnimations, "Animation", TAnimation::GetTableClass, TAnimation::RegisterFields},
    {XN_Dialogs, eDialogs, "Dialog", TDialog::GetTableClass, TDialog::RegisterFields},
    {XN_DialogParts, eDialogParts, "DialogPart", TDialogPart::GetTableClass, TDialogPart::RegisterFields},
    {XN_Sprites, eSprites, "Sprite", TSpriteObject::GetTableClass, TSpriteObject::RegisterFields},
    {XN_Cursors, eCursors, "Cursor", TCursor::GetTableClass, TCursor::RegisterFields},
    {XN_CommentSets, eCommentSets, "CommentSet", TCommentSet::GetTableClass, TCommentSet::RegisterFields},
    {XN_Outfits, eOutfits, "Outfit", TOutfit::GetTableClass, TOutfit::RegisterFields},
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

class TKindsDatabase : public TBrelloquin
{
public:
    TKindsDatabase() : TBrelloquin(&GameStandIn().tableClass, 121)
    {
        CreateXMLNames();
        RegisterSchema(121, 121);
        ReserveTables(kGameTableCount);
        for (const TKind& kind : kKinds)
            AddKindTable(kind.pluralXmlId, kind.tableId, kind.name, kind.getTableClass(),
                         kind.tableId == eActiveAnimations ? XN_AnimationSavedObject : -1);
        AddKindTable(XN_Texts, eTexts, "Text", &TextStandIn().tableClass, -1);
        AddKindTable(XN_Actions, eActions, "Action", &ActionStandIn().tableClass, -1);
        AddKindTable(XN_ActionParts, eActionParts, "ActionPart", &ActionPartStandIn().tableClass, -1);
        // Reset runs only after every table has been added.
        Reset();
    }

    // Saving needs no preparation here, so this always reports success.
    bool BeforeSave() override { return true; }
    void RegisterSchema(int low, int high) override
    {
        // The test databases of the process share the field registry, so it is cleared before this
        // schema's rows are registered.
        ResetFieldRegistry();
        for (TStandIn* standIn : {&GameStandIn(), &TextStandIn(), &ActionStandIn(), &ActionPartStandIn()})
            RegisterFieldRows(standIn->tableClass, low, high, standIn->rows);
        for (const TKind& kind : kKinds)
            kind.registerFields(low, high);
    }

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
        // An empty parent object and field -1 give the object no owner.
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

private:
    void AddKindTable(int pluralXmlId, int tableId, const wxString& name, TTableClass* tableClass, int savedField)
    {
        // The table names come from the singular name: for "Scene" they are "eScenes" and
        // "Scenes". Only the loadings table gets true as the last argument.
        AddTable(pluralXmlId, tableId, "e" + name + "s", name, name + "s", tableClass, savedField,
                 tableId == eLoadings);
    }
};

} // namespace kindsdb
