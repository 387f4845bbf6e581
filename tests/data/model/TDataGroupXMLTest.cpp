// Tests of one object's element in a document: attribute and element order, defaults of missing
// attributes, a missing element field, and the games that lack the interfaces list.
#include "data/model/DocumentTestDatabase.h"

#include "ScopedLogCapture.h"

#include "data/model/TDataGroup.h"

#include <gtest/gtest.h>

namespace {

using namespace docdb;

// Writes an object of the Objects table and checks the exact text. Name, id and order come first,
// then the field attributes. Element fields follow as children, indented by tabs, with each line
// ending in CR LF.
TEST(DataGroupXML, ObjectElementForm)
{
    TDocumentDatabase db;
    TBrelloquinObject door;
    // The TObjectId(7, 2, ...) passed here is what appears as id="7" order="2" in the written
    // element.
    db.CreateObjectWithId(door, kObjects, TBrelloquinObject(), -1, TObjectId(7, 2, kObjects, -1), false, false);
    door.SetName("Door");
    door.SetInt(XN_ObjectVisibility, 5, false);
    // Chooses which fields of the Objects class take part before the write. The read fixture makes
    // its own call with other flags.
    ObjectClass().SelectFields(false, false, true);
    TXMLWriter writer;
    writer.Begin(wxFileName());
    EXPECT_TRUE(door.GetDataGroup()->WriteXML(writer));
    writer.Finish(false);
    // The buffer is compared as exactly GetLength bytes, built into a string from its data
    // pointer.
    const TMemoryBuffer& buffer = writer.GetBuffer();
    EXPECT_EQ("<Object name=\"Door\" id=\"7\" order=\"2\" ObjectVisibility=\"5\">\r\n"
              "\t<ObjectPosition x=\"0\" y=\"0\"/>\r\n"
              "\t<ObjectCondition parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\r\n"
              "\t<ObjectTexts>\r\n"
              "\t</ObjectTexts>\r\n"
              "</Object>\r\n",
              std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength())));
}

// Each test builds one object and sets its ObjectVisibility to 9, so a read that leaves the field
// alone can be told apart. The log is captured to check which warnings a read raises.
class DataGroupRead : public testing::Test
{
protected:
    // Reads the element into a fresh object of the Objects table.
    bool Read(const std::string& element)
    {
        db.CreateObject(object, kObjects, TBrelloquinObject(), -1);
        // The read outcome shows in this field: a read that skips the element leaves 9, while one
        // that reads the element without the attribute gives 0.
        object.SetInt(XN_ObjectVisibility, 9, false);
        ObjectClass().SelectFields(false, false, false);
        EXPECT_TRUE(reader.LoadFromString(element));
        // The read goes into the object's data group with the Objects table id and the database
        // instance. Its return says whether the element was taken.
        return object.GetDataGroup()->ReadXML(reader, kObjects, db.GetInstance());
    }

    TDocumentDatabase db;
    TBrelloquinObject object;
    TXMLReader reader;
    ScopedLogCapture log;
};

TEST_F(DataGroupRead, MissingAttributesGiveTheReadDefaults)
{
    // The element has no attribute at all, yet the read succeeds and logs nothing.
    EXPECT_TRUE(Read("<Object/>"));
    EXPECT_EQ(-1, object.GetId().fObjectId);
    EXPECT_EQ(-1, object.GetOrder());
    EXPECT_EQ("", object.GetName());
    // Not the made value -1: a missing int attribute reads as 0. (An object without id reads as
    // empty through handles, so look at the value itself.)
    EXPECT_EQ(0, AsInt(object.GetDataGroup()->GetValue(XN_ObjectVisibility, ftInt)));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(DataGroupRead, AnElementOfAnotherNameIsNotRead)
{
    // A Scene element is refused, so neither the name x nor ObjectVisibility 4 reaches the object.
    EXPECT_FALSE(Read("<Scene name=\"x\" id=\"3\" ObjectVisibility=\"4\"/>"));
    EXPECT_EQ(9, object.GetInt(XN_ObjectVisibility));
    EXPECT_NE("x", object.GetName());
}

// ObjectCondition is missing between ObjectPosition and ObjectTexts. The position is read, but
// reading stops at the missing field, so the link inside ObjectTexts is dropped. One warning is
// logged and the database counts one read problem.
TEST_F(DataGroupRead, AMissingElementFieldStopsTheFieldsAfterIt)
{
    EXPECT_TRUE(Read("<Object name=\"x\" id=\"3\" order=\"4\"><ObjectPosition x=\"4\" y=\"5\"/>"
                     "<ObjectTexts><Link id=\"1\" tableId=\"1\"/></ObjectTexts></Object>"));
    EXPECT_EQ(wxPoint(4, 5), object.GetPoint(XN_ObjectPosition));
    EXPECT_EQ(0, object.GetListLength(XN_ObjectTexts));
    EXPECT_TRUE(log.Contains("Problem reading from field ObjectCondition", wxLOG_Warning));
    EXPECT_EQ(1, db.GetReadProblemCount());
    // The reader is back on the object element.
    EXPECT_TRUE(reader.IsName(XN_Object));
}

// The same Game element is read with and without GameInterfaces between GameFirstScene and
// GameLoading. Both times GameLoading is read as the one link to object 5, with no warning. So,
// unlike ObjectCondition above, a missing interfaces list does not stop the fields after it.
TEST(DataGroupXML, GamesWithoutTheInterfacesListReadOn)
{
    TDocumentDatabase db;
    struct Case { const char* what; const char* interfaces; };
    const Case cases[] = {
        {"missing", ""},
        {"present", "<GameInterfaces><Link id=\"1\" tableId=\"1\"/></GameInterfaces>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogCapture log;
        TXMLReader reader;
        ASSERT_TRUE(reader.LoadFromString(wxString("<Game name=\"g\" id=\"1\" order=\"1\"><GameSceneLinks/>"
                                                   "<GameFirstScene id=\"2\" tableId=\"0\"/>") +
                                          c.interfaces +
                                          "<GameLoading><Link id=\"5\" tableId=\"3\"/></GameLoading></Game>"));
        GameClass().SelectFields(false, false, false);
        // The game is read with table id -1 rather than a table constant.
        EXPECT_TRUE(db.Game().GetDataGroup()->ReadXML(reader, -1, db.GetInstance()));
        EXPECT_TRUE(log.Entries().empty());
        // The loading link is still unresolved after the read, so its id comes from
        // GetUnresolvedId.
        const TLinkList& loading = AsLinkList(db.Game().GetValue(XN_GameLoading, ftLinkList));
        ASSERT_EQ(1u, loading.size());
        EXPECT_EQ(5, loading[0].GetUnresolvedId().fObjectId);
    }
}

} // namespace
