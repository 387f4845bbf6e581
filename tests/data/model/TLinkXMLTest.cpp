// Tests of the XML forms of links and link lists: attribute order, stored ids of unresolved
// links, any-object links, and how the reader moves over link elements.
#include "data/model/DocumentTestDatabase.h"

#include "data/model/TLink.h"

#include <gtest/gtest.h>

namespace {

using namespace docdb;

std::string WrittenLink(const TLink& link)
{
    TXMLWriter writer;
    writer.Begin(wxFileName());
    link.WriteXML(writer, XN_Link);
    writer.Finish(false);
    const TMemoryBuffer& buffer = writer.GetBuffer();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
}

TEST(LinkXML, WrittenForms)
{
    RegisterGameNames();
    TDocumentDatabase db;
    const TBrelloquinObject scene = db.NewScene("s");
    struct Case { const char* what; TLink link; const char* text; };
    const Case cases[] = {
        {"empty", TLink(), "<Link parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\r\n"},
        {"stored ids", TLink(TObjectId(7, -1, 3, -1), XN_SceneObjects, false),
         "<Link parentLink=\"F\" version=\"-2\" tableId=\"3\" id=\"7\"/>\r\n"},
        {"any", TLink::AnyObject(), "<Link parentLink=\"F\" LinkAny=\"T\" id=\"-1\" tableId=\"-1\"/>\r\n"},
        {"owning", TLink(scene, XN_GameSceneLinks, true), "<Link parentLink=\"T\" id=\"0\" tableId=\"0\"/>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text, WrittenLink(c.link));
    }
}

// A link is read alike on its own and as an entry of a link list (after another entry).
TEST(LinkXML, ReadLinksAreUnresolved)
{
    RegisterGameNames();
    struct Case { const char* text; int objectId, tableId; bool parentLink, any; };
    const Case cases[] = {
        {"<Link/>", -1, -1, false, false},
        {"<Link parentLink=\"T\" id=\"4\" tableId=\"2\"/>", 4, 2, true, false},
        {"<Link parentLink=\"F\" version=\"-2\" tableId=\"3\" id=\"7\"/>", 7, 3, false, false},
        {"<Link parentLink=\"F\" LinkAny=\"T\" id=\"-1\" tableId=\"-1\"/>", -1, -1, false, true},
        {"<Link parentLink=\"F\" id=\"-1\" tableId=\"18\"/>", -1, 18, false, false},
        {"<Link parentLink=\"F\" version=\"-2\" tableId=\"5\" id=\"-1\"/>", -1, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TXMLReader reader;
        ASSERT_TRUE(reader.LoadFromString(c.text));
        TLink single = TLink::AnyObject();
        single.ReadXML(reader);
        ASSERT_TRUE(reader.LoadFromString(wxString("<GameSceneLinks><Link id=\"1\" tableId=\"0\"/>") + c.text +
                                          "</GameSceneLinks>"));
        TLinkList links;
        ASSERT_TRUE(TLink::ReadLinkList(reader, XN_GameSceneLinks, links));
        ASSERT_EQ(2u, links.size());
        for (const TLink* link : {&single, &links[1]}) {
            SCOPED_TRACE(link == &single ? "on its own" : "in a list");
            EXPECT_TRUE(link->GetObject().IsAny() == c.any);
            EXPECT_EQ(c.objectId, link->GetUnresolvedId().fObjectId);
            EXPECT_EQ(c.tableId, link->GetUnresolvedId().fTableId);
            EXPECT_EQ(c.parentLink, link->IsParentLink());
            EXPECT_EQ(c.any, link->IsAny());
        }
    }
}

TEST(LinkXML, ElementReadersAlwaysMoveOn)
{
    RegisterGameNames();
    TXMLReader reader;
    ASSERT_TRUE(reader.LoadFromString("<R><GameFirstScene id=\"1\" tableId=\"0\"/>"
                                      "<GameSceneLinks><Link id=\"1\" tableId=\"0\"/><Other id=\"2\" tableId=\"0\"/>"
                                      "</GameSceneLinks><GameLoading/></R>"));
    ASSERT_TRUE(reader.FirstChild());
    TLink link;
    EXPECT_FALSE(link.ReadXMLElement(reader, XN_GameCurrentScene));
    EXPECT_EQ(-1, link.GetUnresolvedId().fObjectId);
    EXPECT_TRUE(reader.IsName(XN_GameSceneLinks));

    // Every child is a link whatever its name; the old entries go first.
    TLinkList links(3);
    EXPECT_TRUE(TLink::ReadLinkList(reader, XN_GameSceneLinks, links));
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ(1, links[0].GetUnresolvedId().fObjectId);
    EXPECT_EQ(2, links[1].GetUnresolvedId().fObjectId);
    EXPECT_TRUE(reader.IsName(XN_GameLoading));

    // Another name leaves the list as it is.
    EXPECT_FALSE(TLink::ReadLinkList(reader, XN_GameSceneLinks, links));
    EXPECT_EQ(2u, links.size());
    // An empty list element reads as an empty list.
    EXPECT_TRUE(TLink::ReadLinkList(reader, XN_GameLoading, links));
    EXPECT_TRUE(links.empty());
}

TEST(LinkXML, LinkListForm)
{
    RegisterGameNames();
    TXMLWriter writer;
    writer.Begin(wxFileName());
    const TLinkList links = {TLink(TObjectId(1, -1, 0, -1), XN_GameSceneLinks, true), TLink::AnyObject()};
    EXPECT_TRUE(TLink::WriteLinkList(writer, XN_GameSceneLinks, links));
    EXPECT_TRUE(TLink::WriteLinkList(writer, XN_GameLoading, TLinkList()));
    writer.Finish(false);
    const TMemoryBuffer& buffer = writer.GetBuffer();
    EXPECT_EQ("<GameSceneLinks>\r\n"
              "\t<Link parentLink=\"T\" version=\"-2\" tableId=\"0\" id=\"1\"/>\r\n"
              "\t<Link parentLink=\"F\" LinkAny=\"T\" id=\"-1\" tableId=\"-1\"/>\r\n"
              "</GameSceneLinks>\r\n"
              "<GameLoading>\r\n"
              "</GameLoading>\r\n",
              std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength())));
}

} // namespace
