// Tests of what new objects of each kind start with: their defaults and owned sub-objects.
#include "data/game/KindTestGame.h"
#include "ScopedLogCapture.h"

#include "data/model/TObjectId.h"

#include <gtest/gtest.h>

using namespace kindtest;

namespace {

// Owner markers are negative so the test can tell them from a real table id with its ">= 0" check.
constexpr int kOwnerGame = -1;
constexpr int kOwnerNone = -2;

// One expectation about a freshly created object: its owner, the field to read, how to read it,
// the expected value and the expected name.
struct DefaultCase
{
    const char* what;
    int tableId;
    int ownerTable;  // kOwnerGame, kOwnerNone or the table of a new owner
    int ownerField;
    int fieldId;
    // Chooses the getter the check uses: ftInt, ftBool, ftLinkList or ftString. Any other type
    // checks only the name and the log.
    int type;
    int expected;    // the int, the bool as 0/1, or the length of a list
    const char* name; // nullptr: the default object name
};

// An action's execution type depends on its owner: 6 under an object and -1 elsewhere. Actions
// under a character, or placed as the start or right-click action, are named "Action"; every other
// case keeps the default object name.
const DefaultCase kDefaults[] = {
    {"action of the game", eActions, kOwnerGame, XN_GameActions, XN_ActionExecutionType, ftInt, -1, nullptr},
    {"action of an object", eActions, eObjects, XN_ObjectActions, XN_ActionExecutionType, ftInt, 6, nullptr},
    {"action of a character", eActions, eCharacters, XN_CharacterActions, XN_ActionExecutionType, ftInt, -1,
     "Action"},
    {"start action", eActions, kOwnerGame, XN_GameStartAction, XN_ActionExecutionType, ftInt, -1, "Action"},
    {"right-click action", eActions, kOwnerGame, XN_GameRightClickAction, XN_ActionExecutionType, ftInt, -1,
     "Action"},
    {"part command", eActionParts, kOwnerNone, -1, XN_ActionPartCommand, ftInt, 0, nullptr},
    {"part int", eActionParts, kOwnerNone, -1, XN_ActionPartInt, ftInt, 0, nullptr},
    {"part alt int", eActionParts, kOwnerNone, -1, XN_ActionPartAltInt, ftInt, 0, nullptr},
    {"part alt int 2", eActionParts, kOwnerNone, -1, XN_ActionPartAltInt2, ftInt, 0, nullptr},
    {"running action index", eActiveActions, kOwnerNone, -1, XN_ActionActionPartIndex, ftInt, -1, nullptr},
    {"running action if depth", eActiveActions, kOwnerNone, -1, XN_ActionContinueWaitForEndIfElse, ftInt, 0,
     nullptr},
    {"running action timer", eActiveActions, kOwnerNone, -1, XN_ActionTimerStarted, ftBool, 0, nullptr},
    {"running action pause", eActiveActions, kOwnerNone, -1, XN_ActionPauseTime, ftInt, -1, nullptr},
    {"condition is a variable", eConditions, kOwnerNone, -1, XN_ConditionIsVariable, ftBool, 1, nullptr},
    {"condition value", eConditions, kOwnerNone, -1, XN_ConditionValue, ftBool, 0, nullptr},
    {"condition operator", eConditions, kOwnerNone, -1, XN_ConditionOperator, ftInt, 0, nullptr},
    {"value", eValues, kOwnerNone, -1, XN_ValueInt, ftInt, -1, nullptr},
    {"value random", eValues, kOwnerNone, -1, XN_ValueRandom, ftBool, 0, nullptr},
    {"text entries, one per language", eTexts, kOwnerNone, -1, XN_TextAll, ftLinkList, 1, nullptr},
    {"text language", eTextLanguages, kOwnerNone, -1, XN_TextLanguageText, ftString, 0, nullptr},
    {"displayed text", eActiveTexts, kOwnerNone, -1, XN_TextActive, ftBool, 0, nullptr},
};

// Each case gets a fresh database and log capture. It builds the owner (the game, none, or a new
// unowned object of ownerTable), creates the object through ownerField, reads the field by type,
// compares the name, and requires that no warning was logged.
TEST(ObjectKindDefaults, NewObjectsGetTheirKindsDefaults)
{
    for (const DefaultCase& c : kDefaults) {
        SCOPED_TRACE(c.what);
        TKindTestGame db;
        ScopedLogCapture log;
        TBrelloquinObject owner;
        if (c.ownerTable == kOwnerGame)
            owner = db.Game();
        else if (c.ownerTable >= 0)
            owner = db.Create(c.ownerTable, TBrelloquinObject(), -1);
        const TBrelloquinObject object = db.Create(c.tableId, owner, c.ownerField);
        ASSERT_FALSE(object.IsEmpty());
        switch (c.type) {
            case ftInt: EXPECT_EQ(c.expected, object.GetInt(c.fieldId)); break;
            case ftBool: EXPECT_EQ(c.expected != 0, object.GetBool(c.fieldId)); break;
            case ftLinkList: EXPECT_EQ(c.expected, object.GetListLength(c.fieldId)); break;
            case ftString: EXPECT_EQ(c.expected, static_cast<int>(object.GetString(c.fieldId).length())); break;
        }
        EXPECT_EQ(c.name ? wxString(c.name) : GetDefaultObjectName(), object.GetName());
        EXPECT_FALSE(log.Contains("", wxLOG_Warning));
    }
}

// After one language is added, a new text has two entries: the game starts with one language.
// Entry i links language i in GetObjects order, has empty wording, and has the text as its parent.
TEST(ObjectKindDefaults, NewTextGetsOneEmptyEntryPerLanguage)
{
    TKindTestGame db;
    const TBrelloquinObject second = db.Create(eLanguages, db.Game(), XN_GameLanguages, "second");
    const TBrelloquinObject text = db.Create(eTexts, TBrelloquinObject(), -1);

    TObjectList languages, entries;
    db.GetObjects(eLanguages, languages, false);
    text.GetLinks(XN_TextAll, true, entries);
    ASSERT_EQ(2u, entries.Size());
    for (size_t i = 0; i < entries.Size(); ++i) {
        EXPECT_EQ(eTextLanguages, entries.At(i)->GetId().fTableId);
        EXPECT_EQ(*languages.At(i), entries.At(i)->GetLink(XN_TextLanguageLanguage));
        EXPECT_TRUE(entries.At(i)->GetString(XN_TextLanguageText).empty());
        TBrelloquinObject parent;
        entries.At(i)->GetParent(parent);
        EXPECT_EQ(text, parent) << "the text owns its entries";
    }
}

// Kinds built on empty handles return fixed answers: Evaluate true, SetValue false, empty text and
// language, execution type -1, empty fixture, and deletion forbidden. SetRandomValue and
// UpdateActionPartNames are only called, with no result checked.
TEST(ObjectKindDefaults, KindsOfEmptyHandlesAnswerNeutrally)
{
    TKindTestGame db;
    EXPECT_TRUE(TCondition().Evaluate());
    EXPECT_FALSE(TCondition().SetValue(true));
    EXPECT_TRUE(TText().GetText().empty());
    EXPECT_TRUE(TText().GetTextLanguage().IsEmpty());
    TValue().SetRandomValue(1, 3);
    TAction().UpdateActionPartNames(true);
    EXPECT_EQ(-1, TAction().GetExecutionType());
    EXPECT_TRUE(TAction().GetFixture().IsEmpty());
    wxString key;
    EXPECT_TRUE(TLanguage::IsDeleteForbidden(TLanguage(), key));
}

// A kind wrapped around an object of another table (a value) reads defaults and logs a warning
// naming the missing field's table. The log capture starts after the value is created, so only the
// kind calls are captured.
TEST(ObjectKindDefaults, KindOfAnObjectOfAnotherTableReadsDefaultsWithWarnings)
{
    TKindTestGame db;
    const TBrelloquinObject value = db.Create(eValues, TBrelloquinObject(), -1, "v");
    ScopedLogCapture log;
    EXPECT_TRUE(TCondition(value).Evaluate()) << "no operands: the first, empty one counts as true";
    EXPECT_FALSE(TCondition(value).SetValue(true));
    EXPECT_TRUE(TText(value).GetText().empty());
    EXPECT_TRUE(log.Contains("does not exist in table Value", wxLOG_Warning));
}

// A kind and its copies are handles to the same object. A write through a copy remains after both
// handles go out of scope, and no extra condition object is created, so the count stays 1.
TEST(ObjectKindDefaults, KindsAreFurtherHandlesOfTheSameObject)
{
    TKindTestGame db;
    TBrelloquinObject condition = db.Create(eConditions, TBrelloquinObject(), -1, "c");
    {
        TCondition view(condition);
        TCondition copy = view;
        EXPECT_EQ(condition, copy);
        EXPECT_TRUE(copy.SetValue(true));
    }
    EXPECT_TRUE(condition.GetBool(XN_ConditionValue)) << "views write the object and leave it alone when they go";
    EXPECT_EQ(1, db.GetObjectCount(eConditions));
}

} // namespace
