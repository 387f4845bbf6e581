// Loads of very large hostile game documents: 100,000 attributes on one element and 100,000 copies
// of one owning link. Linear work loads each in about a second even in a sanitized build; the
// quadratic work these guard against takes minutes. No test times itself: the CTest timeout of
// this program (tests/CMakeLists.txt) is the guard.
#include "data/DocumentTestDatabase.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace docdb;

std::string ObjectsDocument(const std::string& objects, int newId)
{
    return GameDocument("<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"" + std::to_string(newId) +
                        "\" tableId=\"1\">" + objects + "</Objects><Loadings newId=\"0\" tableId=\"3\"/>");
}

TEST(LargeDocument, AHundredThousandAttributesOnOneElementAreRefused)
{
    std::string attributes;
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    const std::string document = "<BrelloquinAdventure version=\"121\"><Game name=\"g\" id=\"1\" order=\"1\"" +
                                 attributes + "/></BrelloquinAdventure>";
    TDocumentDatabase db;
    ScopedLogCapture log;
    EXPECT_FALSE(ReadDocument(db, document, TBrelloquin::kGameDocument));
    EXPECT_TRUE(log.Contains("has more than 1000 attributes; the document is refused", wxLOG_Error));
}

TEST(LargeDocument, AHundredThousandCopiesOfOneOwningLinkAreRepaired)
{
    std::string links;
    for (int i = 0; i < 100000; ++i)
        links += "<Link parentLink=\"T\" id=\"0\" tableId=\"1\"/>";
    const std::string objects = "<Object name=\"child\" id=\"0\" order=\"0\"/>"
                                "<Object name=\"holder\" id=\"1\" order=\"1\"><ObjectPosition x=\"0\" y=\"0\"/>"
                                "<ObjectCondition parentLink=\"F\" id=\"-1\" tableId=\"-1\"/><ObjectTexts>" +
                                links + "</ObjectTexts></Object>";
    TDocumentDatabase db;
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(db, ObjectsDocument(objects, 2), TBrelloquin::kGameDocument));
    const TBrelloquinObject holder = db.Find(kObjects, 1);
    EXPECT_EQ(1, holder.GetListLength(XN_ObjectTexts));
    EXPECT_TRUE(holder.HasLinkTo(XN_ObjectTexts, db.Find(kObjects, 0)));
    EXPECT_TRUE(log.Contains("99999 owning links in field ObjectTexts", wxLOG_Warning));
}

} // namespace
