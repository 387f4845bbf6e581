// Tests of the attribute and element dispatch of field values: defaults of missing attributes,
// answers of the element readers and the replacement of links read from savegames.
#include "data/model/DocumentTestDatabase.h"

#include "data/model/FieldValue.h"
#include "data/model/TDataGroup.h"
#include "data/model/TLink.h"

#include <gtest/gtest.h>

namespace {

using namespace docdb;

// Each variable is preset to a non-empty value, so each check shows that the read overwrote it.
// The empty SceneIsMenu attribute reads as false, and the absent attributes read as 0, 0.0, an
// empty text and a path that is not ok.
TEST(FieldValueXML, MissingAttributesReadAsEmptyValues)
{
    RegisterGameNames();
    TXMLReader reader;
    ASSERT_TRUE(reader.LoadFromString("<Scene SceneIsMenu=\"\"/>"));
    bool flag = true;
    int number = -1;
    float real = -1.0f;
    wxString text = "x";
    wxFileName path("a/b.png");
    ReadFieldAttribute(reader, ftBool, XN_SceneIsMenu, &flag);
    ReadFieldAttribute(reader, ftInt, XN_SceneMusicVolume, &number);
    ReadFieldAttribute(reader, ftFloat, XN_SceneBrightness, &real);
    ReadFieldAttribute(reader, ftString, XN_SceneName, &text);
    ReadFieldAttribute(reader, ftPath, XN_SceneKey, &path);
    EXPECT_FALSE(flag);
    EXPECT_EQ(0, number);
    EXPECT_EQ(0.0f, real);
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(path.IsOk());
}

TEST(FieldValueXML, ElementReadersAnswerWhetherTheNameMatched)
{
    RegisterGameNames();
    TDocumentDatabase db;
    TBrelloquinObject scene = db.NewScene("s");
    TDataGroup& group = *scene.GetDataGroup();
    TXMLReader reader;
    ASSERT_TRUE(reader.LoadFromString("<Scene><SceneBorders top=\"1\" left=\"2\" bottom=\"10\" right=\"20\"/>"
                                      "<SceneValues><int int=\"4\"/></SceneValues></Scene>"));
    // FirstChild puts the reader on SceneBorders, the first element inside Scene.
    ASSERT_TRUE(reader.FirstChild());
    // Attribute types answer true without reading or moving.
    EXPECT_TRUE(
        ReadFieldElement(reader, group, ftInt, XN_SceneMusicVolume, scene.GetValue(XN_SceneMusicVolume, ftInt)));
    // SceneBorders does not match SceneSavegameScrollStep, so the point reader answers false, yet
    // the list reader after it still matches SceneValues.
    EXPECT_FALSE(ReadFieldElement(reader, group, ftPoint, XN_SceneSavegameScrollStep,
                                  scene.GetValue(XN_SceneSavegameScrollStep, ftPoint)));
    EXPECT_TRUE(ReadFieldElement(reader, group, ftIntList, XN_SceneValues, scene.GetValue(XN_SceneValues, ftIntList)));
    TIntList values;
    scene.GetInts(XN_SceneValues, values);
    EXPECT_EQ(TIntList{4}, values);
    // The rect was passed over by the failed point reader.
    EXPECT_EQ(wxRect(0, 0, 0, 0), scene.GetRect(XN_SceneBorders));
}

TEST(FieldValueXML, ASavegameLinkReplacesAndDeletesWhatTheOldLinkOwned)
{
    RegisterGameNames();
    TDocumentDatabase db;
    TBrelloquinObject scene = db.NewScene("s");
    TBrelloquinObject owned;
    // owned is made with no owner and then linked from SceneCharacter, which makes it the only
    // object of table Objects.
    db.CreateObject(owned, kObjects, TBrelloquinObject(), -1);
    ASSERT_TRUE(scene.AddLink(XN_SceneCharacter, &owned, false));
    ASSERT_EQ(1, db.GetObjectCount(kObjects));

    TXMLReader reader;
    ASSERT_TRUE(reader.LoadFromString("<SceneCharacter parentLink=\"F\" id=\"4\" tableId=\"1\"/>"));
    // In savegame mode, the link that is read replaces the one already in the slot.
    reader.SetSaveGame(true);
    void* slot = scene.GetValue(XN_SceneCharacter, ftLink);
    EXPECT_TRUE(ReadFieldElement(reader, *scene.GetDataGroup(), ftLink, XN_SceneCharacter, slot));
    // The object that the old link owned is deleted along with that link, so the handle is empty
    // and table Objects has no objects left.
    EXPECT_TRUE(owned.IsEmpty());
    EXPECT_EQ(0, db.GetObjectCount(kObjects));
    // The store has no object 4, so the slot keeps the id that was read as an unresolved id.
    EXPECT_EQ(4, AsLink(slot).GetUnresolvedId().fObjectId);
}

} // namespace
