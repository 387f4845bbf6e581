// Tests of the table classes of the object kinds: their descriptors, field counts and callbacks.
#include "data/game/KindTestGame.h"

#include "data/game/kinds/core/TClipboardRoot.h"
#include "data/files/XMLNames.h"

#include <gtest/gtest.h>

using namespace kindtest;

namespace {

// One row per object kind: the accessors to call and the descriptor values expected once the
// kind's fields are registered for data version 121 alone.
struct SchemaCase
{
    const char* kind;
    // tableClass returns the kind's shared descriptor, and registerFields rebuilds that
    // descriptor's field list for a (low, high) range of data versions, so the count checked below
    // depends on the last registration made.
    TTableClass* (*tableClass)();
    void (*registerFields)(int, int);
    // Expected table id; TClipboardRoot expects -1 here instead of a table of its own.
    int tableId;
    int singularXmlId;
    int storage;
    // Expected first data version of the kind, or -1 where none is expected; only TValue (24),
    // TLanguage (23) and TTextLanguage (23) expect one.
    int versionFrom;
    // Number of fields after registering for 121..121; TLanguage expects none at all.
    size_t fieldCount;
    // Expected results of the display-name and delete-forbidden callbacks when they are handed an
    // empty object.
    bool displayName;
    bool deleteForbidden;
};

// Short aliases for the field storage kinds so that each row of the table fits.
constexpr int kGameStorage = TFieldDefinition::eStorageGame;
constexpr int kSaveStorage = TFieldDefinition::eStorageSaveGame;
constexpr int kBothStorage = TFieldDefinition::eStorageBoth;

const SchemaCase kSchemas[] = {
    {"TAction", TAction::GetTableClass, TAction::RegisterFields, eActions, XN_Action, kGameStorage, -1, 4, false,
     false},
    {"TActionPart", TActionPart::GetTableClass, TActionPart::RegisterFields, eActionParts, XN_ActionPart,
     kGameStorage, -1, 8, true, false},
    {"TActiveActionObject", TActiveActionObject::GetTableClass, TActiveActionObject::RegisterFields, eActiveActions,
     XN_ActionSave, kSaveStorage, -1, 6, false, false},
    {"TCondition", TCondition::GetTableClass, TCondition::RegisterFields, eConditions, XN_Condition, kBothStorage,
     -1, 8, false, false},
    {"TValue", TValue::GetTableClass, TValue::RegisterFields, eValues, XN_Value, kBothStorage, 24, 6, false, false},
    {"TText", TText::GetTableClass, TText::RegisterFields, eTexts, XN_Text, kGameStorage, -1, 1, true, false},
    {"TLanguage", TLanguage::GetTableClass, TLanguage::RegisterFields, eLanguages, XN_Language, kGameStorage, 23, 0,
     false, true},
    {"TTextLanguage", TTextLanguage::GetTableClass, TTextLanguage::RegisterFields, eTextLanguages, XN_TextLanguage,
     kGameStorage, 23, 3, false, false},
    {"TActiveText", TActiveText::GetTableClass, TActiveText::RegisterFields, eActiveTexts, XN_TextSave, kSaveStorage,
     -1, 11, false, false},
    {"TGame", TGame::GetTableClass, TGame::RegisterFields, eGameObjectTable, XN_Game, kBothStorage, -1, 100, false,
     false},
    {"TClipboardRoot", TClipboardRoot::GetTableClass, TClipboardRoot::RegisterFields, -1, XN_Clipboard,
     kBothStorage, -1, 1, false, false},
};

// Runs every row through registration, descriptor getters and both callbacks; SCOPED_TRACE names
// the kind in any failure.
TEST(ObjectKindSchema, TableClassesAndCallbacks)
{
    // A default-constructed object with no table behind it; every kind's callbacks must cope with
    // it, and only TActionPart and TText report a name while only TLanguage forbids the deletion.
    const TBrelloquinObject empty;
    for (const SchemaCase& c : kSchemas) {
        SCOPED_TRACE(c.kind);
        // Registers for 121 only, before reading the descriptor, because other tests re-register
        // the same static descriptors with older ranges and the field count would otherwise depend
        // on test order.
        c.registerFields(121, 121);
        const TTableClass& tableClass = *c.tableClass();
        EXPECT_EQ(c.tableId, tableClass.GetTableId());
        EXPECT_EQ(c.singularXmlId, tableClass.GetSingularXmlId());
        EXPECT_EQ(c.storage, tableClass.GetStorage());
        EXPECT_EQ(c.versionFrom, tableClass.GetVersionFrom());
        // No kind in the table expects a starting version for save games.
        EXPECT_EQ(-1, tableClass.GetSaveGameVersionFrom());
        EXPECT_EQ(c.fieldCount, tableClass.GetFields().size());
        wxString name;
        EXPECT_EQ(c.displayName, tableClass.CallGetDisplayName(empty, name));
        wxString key;
        EXPECT_EQ(c.deleteForbidden, tableClass.CallDeleteForbidden(empty, key));
    }
}

// Registering older versions drops the fields they lack, and a range keeps such fields while
// marking them absent from the file.
TEST(ObjectKindSchema, OlderVersionsLeaveNewerFieldsOut)
{
    // Version 24 alone leaves TValue with 2 of the 6 fields it has at 121.
    TValue::RegisterFields(24, 24);
    EXPECT_EQ(2u, TValue::GetTableClass()->GetFields().size()) << "ValueInt and ValueCurrent";
    // Version 19 alone leaves TActionPart with 4 of its 8 fields.
    TActionPart::RegisterFields(19, 19);
    EXPECT_EQ(4u, TActionPart::GetTableClass()->GetFields().size());
    // The high end of 99..121 brings back all 8 fields, but the low end lacks the last one, so it
    // is registered without being present in the file.
    TActionPart::RegisterFields(99, 121);
    EXPECT_EQ(8u, TActionPart::GetTableClass()->GetFields().size());
    EXPECT_FALSE(TActionPart::GetTableClass()->GetFields().back()->IsPresentInFile()) << "ActionPartString is new";
    // Restores the current schema, because the descriptors are shared by every later test.
    TValue::RegisterFields(121, 121);
    TActionPart::RegisterFields(121, 121);
}

// The clipboard root has one link-list field whose link table id is -2 instead of a real table;
// the test's name reads this as holding objects of any table.
TEST(ObjectKindSchema, ClipboardRootHoldsAnyObjects)
{
    TClipboardRoot::RegisterFields(121, 121);
    const TTableClass& tableClass = *TClipboardRoot::GetTableClass();
    ASSERT_EQ(1u, tableClass.GetFields().size());
    EXPECT_EQ(XN_ClipboardObjects, tableClass.GetFields()[0]->GetFieldId());
    EXPECT_EQ(ftLinkList, tableClass.GetFields()[0]->GetType());
    EXPECT_EQ(-2, tableClass.GetFields()[0]->GetLinkTableId());
}

} // namespace
