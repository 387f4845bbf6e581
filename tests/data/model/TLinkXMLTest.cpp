// Tests of the XML forms of links and link lists: attribute order, stored ids of unresolved
// links, any-object links, and how the reader moves over link elements.
#include "data/model/DocumentTestDatabase.h"

#include "data/model/TLink.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace docdb;

// Writes one link as an element named Link and returns the written bytes, tab and CR LF included,
// as a string.
std::string WrittenLink(const TLink& link)
{
    TXMLWriter writer;
    writer.Begin(wxFileName());
    link.WriteXML(writer, XN_Link);
    writer.Finish(false);
    const TMemoryBuffer& buffer = writer.GetBuffer();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
}

// An empty link writes parentLink, id and tableId of -1. Stored ids add version="-2" and put
// tableId before id. An any-object link adds LinkAny="T". An owning link writes parentLink="T" and
// the ids of the scene made here, 0 and 0.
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
    // The cases cover a leading plus sign and zeros, INT_MIN and INT_MAX, attributes in the
    // written order, an any-object link, and a table without an object.
    const Case cases[] = {
        {"<Link parentLink=\"T\" id=\"4\" tableId=\"2\"/>", 4, 2, true, false},
        {"<Link id=\"+4\" tableId=\"002\"/>", 4, 2, false, false},
        {"<Link id=\"-2147483648\" tableId=\"2147483647\"/>", INT_MIN, INT_MAX, false, false},
        {"<Link parentLink=\"F\" version=\"-2\" tableId=\"3\" id=\"7\"/>", 7, 3, false, false},
        {"<Link parentLink=\"F\" LinkAny=\"T\" id=\"-1\" tableId=\"-1\"/>", -1, -1, false, true},
        {"<Link parentLink=\"F\" id=\"-1\" tableId=\"18\"/>", -1, 18, false, false},
        {"<Link parentLink=\"F\" version=\"-2\" tableId=\"5\" id=\"-1\"/>", -1, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TXMLReader reader;
        ASSERT_TRUE(reader.LoadFromString(c.text));
        // Starts as an any-object link, so the read must also clear the any flag when the element
        // has no LinkAny.
        TLink single = TLink::AnyObject();
        single.ReadXML(reader);
        // The same element is read as the second entry of a list, after the link to object 1. This
        // shows the list reads each entry as the single read does.
        ASSERT_TRUE(reader.LoadFromString(wxString("<GameSceneLinks><Link id=\"1\" tableId=\"0\"/>") + c.text +
                                          "</GameSceneLinks>"));
        TLinkList links;
        ASSERT_TRUE(TLink::ReadLinkList(reader, XN_GameSceneLinks, links));
        ASSERT_EQ(2u, links.size());
        for (const TLink* link : {&single, &links[1]}) {
            SCOPED_TRACE(link == &single ? "on its own" : "in a list");
            // The object's own any flag and the link's IsAny must both match the case.
            EXPECT_TRUE(link->GetObject().IsAny() == c.any);
            EXPECT_EQ(c.objectId, link->GetUnresolvedId().fObjectId);
            EXPECT_EQ(c.tableId, link->GetUnresolvedId().fTableId);
            EXPECT_EQ(c.parentLink, link->IsParentLink());
            EXPECT_EQ(c.any, link->IsAny());
        }
    }
}

// A link element whose id or table id is missing or no whole number names no object: it reads as
// an empty link, is left out of a list, and says which attribute is at fault.
TEST(LinkXML, AMalformedElementNamesNoObject)
{
    RegisterGameNames();
    // The text is 39 ones, a two-byte UTF-8 character, then 30 twos. The description keeps the 39
    // ones and adds "...", so the cut falls before the two-byte character rather than inside it.
    const std::string longText = std::string(39, '1') + "\xC3\xBC" + std::string(30, '2');
    struct Case { std::string text; std::string description; bool owning; };
    const Case cases[] = {
        {"<Link/>", "it has no id", false},
        {"<Link parentLink=\"T\" tableId=\"3\"/>", "it has no id", true},
        {"<Link id=\"4\"/>", "it has no tableId", false},
        {"<Link parentLink=\"F\" LinkAny=\"T\" id=\"-1\"/>", "it has no tableId", false},
        {"<Link parentLink=\"F\" id=\"0\" tableId=\"18abc\"/>", "its tableId \"18abc\" is not a whole number",
         false},
        {"<Link parentLink=\"T\" id=\"abc\" tableId=\"10\"/>", "its id \"abc\" is not a whole number", true},
        {"<Link id=\"\" tableId=\"1\"/>", "its id \"\" is not a whole number", false},
        {"<Link id=\" 4\" tableId=\"1\"/>", "its id \" 4\" is not a whole number", false},
        {"<Link id=\"4.0\" tableId=\"1\"/>", "its id \"4.0\" is not a whole number", false},
        {"<Link id=\"2147483648\" tableId=\"1\"/>", "its id \"2147483648\" is not a whole number", false},
        {"<Link version=\"-2\" tableId=\"x\" id=\"7\"/>", "its tableId \"x\" is not a whole number", false},
        {"<Link id=\"abc\" tableId=\"x\"/>", "its id \"abc\" is not a whole number", false},
        // A long text is shown by its start, cut between characters.
        {"<Link id=\"" + longText + "\" tableId=\"1\"/>",
         "its id \"" + std::string(39, '1') + "...\" is not a whole number", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TXMLReader reader;
        ASSERT_TRUE(reader.LoadFromString(wxString::FromUTF8(c.text)));
        // The link starts owning, with stored ids 5 and 2, so the checks below show the failed
        // read clearing all of these.
        TLink single(TObjectId(5, -1, 2, -1), XN_GameFirstScene, true);
        TLink::TFault fault;
        // fault.owning follows the element's own parentLink, not the link's earlier owning state,
        // as the cases with owning false show.
        EXPECT_FALSE(single.ReadXML(reader, &fault));
        EXPECT_TRUE(single == TLink());
        EXPECT_EQ(-1, single.GetUnresolvedId().fObjectId);
        EXPECT_EQ(-1, single.GetUnresolvedId().fTableId);
        EXPECT_EQ(wxString::FromUTF8(c.description), fault.Describe());
        EXPECT_EQ(c.owning, fault.owning);

        // substr(5) drops "<Link", so the same attributes go on a GameFirstScene element, followed
        // by a sibling Next that the reader must reach.
        const std::string element = "<R><GameFirstScene" + c.text.substr(5) + "<Next/></R>";
        ASSERT_TRUE(reader.LoadFromString(wxString::FromUTF8(element)));
        ASSERT_TRUE(reader.FirstChild());
        std::vector<TLink::TFault> faults;
        // A malformed element of the right name still returns true. Its fault goes into the
        // vector, and the reader moves on to Next.
        EXPECT_TRUE(single.ReadXMLElement(reader, XN_GameFirstScene, &faults));
        EXPECT_TRUE(single == TLink());
        ASSERT_EQ(1u, faults.size());
        EXPECT_EQ(wxString::FromUTF8(c.description), faults[0].Describe());
        EXPECT_EQ("Next", reader.GetName());

        // In a list, the entries around it are read and it adds none.
        faults.clear();
        const std::string list =
            "<GameSceneLinks><Link id=\"1\" tableId=\"0\"/>" + c.text + "<Link id=\"2\" tableId=\"0\"/></GameSceneLinks>";
        ASSERT_TRUE(reader.LoadFromString(wxString::FromUTF8(list)));
        // The list starts with three entries that the read replaces. It ends with two, since the
        // malformed entry adds none.
        TLinkList links(3);
        ASSERT_TRUE(TLink::ReadLinkList(reader, XN_GameSceneLinks, links, &faults));
        ASSERT_EQ(2u, links.size());
        EXPECT_EQ(1, links[0].GetUnresolvedId().fObjectId);
        EXPECT_EQ(2, links[1].GetUnresolvedId().fObjectId);
        ASSERT_EQ(1u, faults.size());
        EXPECT_EQ(wxString::FromUTF8(c.description), faults[0].Describe());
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
    // Asked for GameCurrentScene while on GameFirstScene, the read fails and leaves the link
    // empty, yet the reader still moves on to the next sibling.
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

// Two lists are written one after the other. Entries are indented by one tab inside their list
// element, and an empty list still writes an open and a close tag on lines of their own.
TEST(LinkXML, LinkListForm)
{
    RegisterGameNames();
    TXMLWriter writer;
    writer.Begin(wxFileName());
    // The first link is owning with stored ids 1 and 0, so it is written with parentLink="T",
    // version="-2" and tableId before id.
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
