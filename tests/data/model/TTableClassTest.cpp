/*
 * Checks how TTableClass lays out registered fields for a span of file versions, selects fields by
 * document kind and version, and answers for fields it does not hold. Register resets the shared
 * field registry, then registers four fields whose version ranges make one field current, one new,
 * one obsolete and one dropped, plus a savegame-only link. Each test therefore starts from the
 * same registration. A range reads as "from" inclusive and "to" exclusive, with -1 meaning no end.
 */
#include "data/model/TTableClass.h"

#include "data/model/FieldRegistry.h"
#include "data/model/FieldValue.h"
#include "data/model/TBrelloquinObject.h"
#include "data/files/TDocumentFile.h"
#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace {

// Field ids for these tests, counting up one by one from 300.
enum { kA = 300, kB, kC, kD, kSaveOnly };

// The four fields of the layout example, plus a savegame-only field.
void Register(TTableClass& tableClass, int low, int high)
{
    // The registry is shared by every class, so it is cleared before each registration.
    ResetFieldRegistry();
    tableClass.BeginRegistration(low, high);
    // A exists in every version, B from 110 on, and C only before 110.
    tableClass.AddField(TFieldDefinition(kA, ftInt, 1, -1));
    tableClass.AddField(TFieldDefinition(kB, ftBool, 110, -1));
    tableClass.AddField(TFieldDefinition(kC, ftInt, 1, 110));
    // D spans 50 up to 99, outside both 100 and 121, so it is dropped at every registration used
    // here.
    tableClass.AddField(TFieldDefinition(kD, ftInt, 50, 99));
    tableClass.AddField(TFieldDefinition(kSaveOnly, ftLink, TFieldDefinition::eStorageSaveGame, 1, -1, -1, -1));
}

std::vector<int> SelectedIds(const TTableClass& tableClass)
{
    std::vector<int> ids;
    for (const TFieldDefinition* field : tableClass.GetSelectedFields())
        ids.push_back(field->GetFieldId());
    return ids;
}

} // namespace

TEST(TTableClass, LaysOutCurrentAndObsoleteBlocks)
{
    TTableClass tableClass(54, 7, 0, -1);
    Register(tableClass, 100, 121);
    // With versions 100 to 121, A and B sit in the current block at offsets 0 and 4. C, which ends
    // at 110, sits at offset 0 of the obsolete block. B is absent from the version-100 file.
    const struct { int id; int offset; bool obsolete; bool present; } expected[] = {
        {kA, 0, false, true}, {kB, 4, false, false}, {kC, 0, true, true},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        const TFieldDefinition& field = tableClass.GetFieldDefinition(e.id);
        EXPECT_EQ(e.offset, field.GetOffset());
        EXPECT_EQ(e.obsolete, field.IsObsolete());
        EXPECT_EQ(e.present, field.IsPresentInFile());
    }
    // A's 4 bytes and B's 1 byte give 5. The savegame link adds its value size, and 3 bytes of
    // padding align the link slot.
    EXPECT_EQ(5 + GetFieldValueSize(ftLink) + 3, tableClass.GetCurrentBlockSize()) << "the link slot is aligned";
    // The obsolete block holds only C's int.
    EXPECT_EQ(4, tableClass.GetObsoleteBlockSize());
    {
        ScopedLogCapture log;
        EXPECT_EQ(-1, tableClass.GetFieldType(kD)) << "dropped: present in neither version";
        EXPECT_TRUE(log.Contains("Tried to access invalid field", wxLOG_Warning));
    }

    // Registering again for 121 alone: C has ended and D is dropped, so A, B and the savegame link
    // remain and nothing is obsolete.
    Register(tableClass, 121, 121);
    EXPECT_EQ(3u, tableClass.GetFields().size());
    EXPECT_TRUE(tableClass.GetFieldDefinition(kB).IsPresentInFile());
    EXPECT_EQ(0, tableClass.GetObsoleteBlockSize());
}

TEST(TTableClass, VersionToIsExclusive)
{
    TTableClass tableClass(54, 7, 0, -1);
    Register(tableClass, 110, 110);
    ScopedLogCapture log;
    // C runs up to 110, so a registration for 110 leaves it out.
    EXPECT_EQ(-1, tableClass.GetFieldType(kC));
    EXPECT_TRUE(log.Contains("Tried to access invalid field", wxLOG_Warning));
}

TEST(TTableClass, SelectsFieldsByDocumentKindAndVersion)
{
    TTableClass tableClass(54, 7, 0, -1);
    Register(tableClass, 100, 121);

    // Each call replaces the selection. With the first argument false, only game fields are
    // picked: A and C, or A alone when the third argument is true. With it true, only the savegame
    // field is picked, whatever the second argument.
    tableClass.SelectFields(false, false, false);
    EXPECT_EQ((std::vector<int>{kA, kC}), SelectedIds(tableClass)) << "B is new, C only in the old version";
    tableClass.SelectFields(false, false, true);
    EXPECT_EQ((std::vector<int>{kA}), SelectedIds(tableClass));
    tableClass.SelectFields(true, false, false);
    EXPECT_EQ((std::vector<int>{kSaveOnly}), SelectedIds(tableClass));
    tableClass.SelectFields(true, true, false);
    EXPECT_EQ((std::vector<int>{kSaveOnly}), SelectedIds(tableClass));

    // A class stored in games only has nothing to select for a savegame.
    TTableClass gameOnly(54, 8, TFieldDefinition::eStorageGame, 0, -1, -1, -1);
    Register(gameOnly, 121, 121);
    gameOnly.SelectFields(true, false, false);
    EXPECT_TRUE(gameOnly.GetSelectedFields().empty());
}

TEST(TTableClass, ForeignAndUnknownFieldsWarnAndAnswerNeutrally)
{
    TTableClass mine(54, 7, 0, -1), other(56, 8, 0, -1);
    Register(mine, 121, 121);
    ScopedLogCapture log;
    // other never registered kA, so it answers -1 and warns.
    EXPECT_EQ(-1, other.GetFieldType(kA));
    EXPECT_TRUE(log.Contains("Tried to access invalid field.", wxLOG_Warning));
    // Ids that were never registered each answer a definition of type -1.
    const int outside[] = {-5, 636, 637, 100000};
    for (int id : outside) {
        SCOPED_TRACE(id);
        EXPECT_EQ(-1, mine.GetFieldDefinition(id).GetType());
    }
    // A field that does not exist answers -2 as its link table.
    EXPECT_EQ(-2, mine.GetLinkTableId(9999));
}

TEST(TTableClass, IsInDocumentUsesTheDocumentsKindAndVersion)
{
    // Per the cases below: game documents from 100 up to but not including 110, and savegames from
    // 105 on.
    TTableClass tableClass(54, 7, TFieldDefinition::eStorageBoth, 100, 110, 105, -1);
    TDocumentFile document;
    const struct { bool saveGame; int version; bool expected; } cases[] = {
        {false, 100, true}, {false, 110, false}, {false, 99, false}, {true, 104, false}, {true, 121, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        document.SetSaveGame(c.saveGame);
        document.SetVersions(c.version, -1);
        EXPECT_EQ(c.expected, tableClass.IsInDocument(document));
    }
}

TEST(TTableClass, CallbacksAnswerFalseWhenUnset)
{
    TTableClass tableClass(54, 7, 0, -1);
    wxString text;
    TBrelloquinObject none;
    // With no callback set, both calls answer false and leave text untouched.
    EXPECT_FALSE(tableClass.CallDeleteForbidden(none, text));
    EXPECT_FALSE(tableClass.CallGetDisplayName(none, text));
    tableClass.SetDeleteForbidden([](const TBrelloquinObject&, wxString& key) {
        key = "MFORBLAN";
        return true;
    });
    // Once set, the call returns the callback's result and passes on the key it wrote.
    EXPECT_TRUE(tableClass.CallDeleteForbidden(none, text));
    EXPECT_EQ("MFORBLAN", text);
}

TEST(TTableClass, ALinkFieldTakesItsTablesOrAnyWhenItNamesNone)
{
    // one links into table 3 only. two is a list into 3 that also takes 5 through its other link
    // table. any names no table and takes every id, -1 included.
    TFieldDefinition one(kA, ftLink, 3, 1, -1);
    TFieldDefinition two(kB, ftLinkList, 3, 1, -1);
    two.SetOtherLinkTableId(5);
    const TFieldDefinition any(kC, ftLink, 1, -1);
    const struct { const TFieldDefinition* field; int tableId; bool taken; } cases[] = {
        {&one, 3, true}, {&one, 5, false}, {&one, -1, false}, {&two, 3, true}, {&two, 5, true},
        {&two, 4, false}, {&any, 3, true}, {&any, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field->GetFieldId() << " into " << c.tableId);
        EXPECT_EQ(c.taken, c.field->TakesLinkInto(c.tableId));
    }
    // The class keeps both tables of a field it lays out.
    TTableClass tableClass(54, 7, 0, -1);
    tableClass.BeginRegistration(121, 121);
    tableClass.AddField(two);
    // AddField keeps the other link table of the definition it is given.
    EXPECT_TRUE(tableClass.GetFieldDefinition(kB).TakesLinkInto(5));
}
