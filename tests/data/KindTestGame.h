// KindTestGame: a game database for the object-kind tests: the kinds under test on their real
// table classes, and small stand-in table classes (with the real field ids) for the tables that
// only serve as owners of the objects under test.
#pragma once

#include "data/FieldRegistry.h"
#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/TActionPart.h"
#include "data/TAction.h"
#include "data/TActiveActionObject.h"
#include "data/TActiveText.h"
#include "data/TBrelloquin.h"
#include "data/TCondition.h"
#include "data/TGame.h"
#include "data/TLanguage.h"
#include "data/TObjectList.h"
#include "data/TText.h"
#include "data/TTextLanguage.h"
#include "data/TValue.h"

#include <span>

namespace kindtest {

struct TStandIn
{
    int tableId;
    int pluralXmlId;
    const char* enumName;
    TTableClass* tableClass;
    std::span<const TFieldRow> fields;
};

constexpr TFieldRow kCharacterFields[] = {
    {XN_CharacterActions, ftLinkList, eActions, 23},
    {XN_CharacterDialogs, ftLinkList, eDialogs, 23},
};
constexpr TFieldRow kSceneFields[] = {{XN_SceneObjects, ftLinkList, eObjects, 1}};
constexpr TFieldRow kObjectFields[] = {
    {XN_ObjectName, ftLink, -2, 23},
    {XN_ObjectActions, ftLinkList, eActions, 1},
    {XN_ObjectDialogs, ftLinkList, eDialogs, 1},
};
constexpr TFieldRow kDialogFields[] = {{XN_DialogDialogParts, ftLinkList, eDialogParts, 1}};
constexpr TFieldRow kDialogPartFields[] = {{XN_DialogPartText, ftLink, -2, 1}};
constexpr TFieldRow kCommentSetFields[] = {{XN_CommentSetEntries, ftLinkList, eCommentSetEntries, 48}};
constexpr TFieldRow kCommentSetEntryFields[] = {{XN_CommentSetEntryText, ftLink, -2, 1}};
constexpr TFieldRow kInterfaceClassFields[] = {{XN_InterfaceClassName, ftString, -2, 1}};

template <int TableId>
TTableClass* StandInClass(int singularXmlId)
{
    static TTableClass tableClass(singularXmlId, TableId, TFieldDefinition::eStorageGame, -1, -1, -1, -1);
    return &tableClass;
}

inline const std::vector<TStandIn>& StandIns()
{
    static const std::vector<TStandIn> standIns = {
        {eLoadings, XN_Loadings, "eLoadings", StandInClass<eLoadings>(XN_Loading), {}},
        {eCharacters, XN_Characters, "eCharacters", StandInClass<eCharacters>(XN_Character), kCharacterFields},
        {eScenes, XN_Scenes, "eScenes", StandInClass<eScenes>(XN_Scene), kSceneFields},
        {eObjects, XN_Objects, "eObjects", StandInClass<eObjects>(XN_Object), kObjectFields},
        {eDialogs, XN_Dialogs, "eDialogs", StandInClass<eDialogs>(XN_Dialog), kDialogFields},
        {eDialogParts, XN_DialogParts, "eDialogParts", StandInClass<eDialogParts>(XN_DialogPart), kDialogPartFields},
        {eCommentSets, XN_CommentSets, "eCommentSets", StandInClass<eCommentSets>(XN_CommentSet), kCommentSetFields},
        {eCommentSetEntries, XN_CommentSetEntries, "eCommentSetEntries",
         StandInClass<eCommentSetEntries>(XN_CommentSetEntry), kCommentSetEntryFields},
        {eInterfaceClasses, XN_InterfaceClasses, "eInterfaceClasses",
         StandInClass<eInterfaceClasses>(XN_InterfaceClass), kInterfaceClassFields},
    };
    return standIns;
}

class TKindTestGame : public TBrelloquin
{
public:
    TKindTestGame() : TBrelloquin(TGame::GetTableClass(), 121)
    {
        CreateXMLNames();
        RegisterSchema(121, 121);
        ReserveTables(kGameTableCount);
        for (const TStandIn& standIn : StandIns())
            AddTable(standIn.pluralXmlId, standIn.tableId, standIn.enumName, standIn.enumName, standIn.enumName,
                     standIn.tableClass, -1, false);
        AddTable(XN_Actions, eActions, "eActions", "Action", "Actions", TAction::GetTableClass(), -1, false);
        AddTable(XN_ActionParts, eActionParts, "eActionParts", "ActionPart", "ActionParts",
                 TActionPart::GetTableClass(), -1, false);
        AddTable(XN_Conditions, eConditions, "eConditions", "Condition", "Conditions", TCondition::GetTableClass(),
                 -1, false);
        AddTable(XN_Texts, eTexts, "eTexts", "Text", "Texts", TText::GetTableClass(), -1, false);
        AddTable(XN_Languages, eLanguages, "eLanguages", "Language", "Languages", TLanguage::GetTableClass(), -1,
                 false);
        AddTable(XN_TextLanguages, eTextLanguages, "eTextLanguages", "TextLanguage", "TextLanguages",
                 TTextLanguage::GetTableClass(), -1, false);
        AddTable(XN_Values, eValues, "eValues", "Value", "Values", TValue::GetTableClass(), -1, false);
        AddTable(XN_TextsSave, eActiveTexts, "eActiveTexts", "ActiveText", "ActiveTexts",
                 TActiveText::GetTableClass(), XN_TextSavedObject, false);
        AddTable(XN_ActionsSave, eActiveActions, "eActiveActions", "ActiveAction", "ActiveActions",
                 TActiveActionObject::GetTableClass(), XN_ActionSavedObject, false);
        Reset();
        TGame::SetNewGameDefaults(Game());
        ClearModified();
    }

    bool BeforeSave() override { return true; }
    void RegisterSchema(int low, int high) override
    {
        ResetFieldRegistry();
        TGame::RegisterFields(low, high);
        for (const TStandIn& standIn : StandIns())
            RegisterFieldRows(*standIn.tableClass, low, high, standIn.fields);
        TAction::RegisterFields(low, high);
        TActionPart::RegisterFields(low, high);
        TCondition::RegisterFields(low, high);
        TText::RegisterFields(low, high);
        TLanguage::RegisterFields(low, high);
        TTextLanguage::RegisterFields(low, high);
        TValue::RegisterFields(low, high);
        TActiveText::RegisterFields(low, high);
        TActiveActionObject::RegisterFields(low, high);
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
};

} // namespace kindtest
